#!/usr/bin/env python3
"""Generates every asset of the demo title from sources kept in this file.

Artwork is drawn procedurally (ffmpeg's lavfi sources and filters for the large
pictures and the lettering, plain arithmetic for pixel art); the image files are
written by the encoders below, byte for byte in the variants the player reads;
movies and sounds come from ffmpeg's sources and period codecs. The walkthrough
is worked out by replaying the games' rules and random generator.

Usage: scripts/make-demo-assets.py [--demo DIR] [--check] [--walkthrough-only]
           [--event-clock-offset N] [--resets-per-new-game N]
Running it twice gives identical files.
"""

import argparse
import collections
import math
import os
import struct
import subprocess
import sys
import tempfile

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONT = FONT_DIR + "/DejaVuSans.ttf"
FONT_BOLD = FONT_DIR + "/DejaVuSans-Bold.ttf"
KEY = (255, 0, 255)  # the colour key of every keyed bitmap
BITEXACT = ["-fflags", "+bitexact", "-flags", "+bitexact", "-map_metadata", "-1"]


# --------------------------------------------------------------------------
# Images in memory: RGBA, top row first.


class Image:
    def __init__(self, w, h, data=None, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        if data is None:
            data = bytearray(bytes(fill) * (w * h))
        assert len(data) == w * h * 4, (w, h, len(data))
        self.data = bytearray(data)

    def get(self, x, y):
        i = (y * self.w + x) * 4
        return tuple(self.data[i:i + 4])

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.data[i:i + 4] = bytes(c if len(c) == 4 else (*c, 255))

    def pixels(self):
        d = self.data
        return [tuple(d[i:i + 4]) for i in range(0, len(d), 4)]

    def crop(self, x0, y0, w, h):
        out = Image(w, h)
        for y in range(h):
            s = ((y0 + y) * self.w + x0) * 4
            out.data[y * w * 4:(y + 1) * w * 4] = self.data[s:s + w * 4]
        return out

    def paste(self, other, x0, y0):
        """Alpha-composites other over this image."""
        for y in range(other.h):
            ty = y0 + y
            if not 0 <= ty < self.h:
                continue
            for x in range(other.w):
                tx = x0 + x
                if not 0 <= tx < self.w:
                    continue
                i = (y * other.w + x) * 4
                r, g, b, a = other.data[i:i + 4]
                if a == 0:
                    continue
                j = (ty * self.w + tx) * 4
                if a == 255:
                    self.data[j:j + 4] = bytes((r, g, b, 255))
                    continue
                dr, dg, db, da = self.data[j:j + 4]
                oa = a + da * (255 - a) // 255
                if oa == 0:
                    continue

                def mix(s, d):
                    return (s * a + d * da * (255 - a) // 255) // oa

                self.data[j:j + 4] = bytes((mix(r, dr), mix(g, dg), mix(b, db), oa))

    def keyed(self, threshold=128):
        """Opaque copy in which pixels below the alpha threshold become the key colour."""
        out = Image(self.w, self.h)
        d, o = self.data, out.data
        for i in range(0, len(d), 4):
            if d[i + 3] < threshold:
                o[i:i + 4] = bytes((*KEY, 255))
            else:
                o[i:i + 3] = d[i:i + 3]
                o[i + 3] = 255
        return out


def run(cmd, data=None):
    result = subprocess.run(cmd, input=data, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(cmd), result.stderr.decode(errors="replace")))
    return result.stdout


def escape_filter(text):
    return text.replace("\\", "\\\\").replace("'", "\\'").replace(":", "\\:").replace(",", "\\,")


class TextFiles:
    """drawtext reads its texts from files, so no text needs filter escaping."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="demo-text-")
        self.count = 0

    def path(self, text):
        self.count += 1
        p = os.path.join(self.folder, "t%d.txt" % self.count)
        with open(p, "w", encoding="utf-8") as f:
            f.write(text)
        return p


TEXTS = TextFiles()


def text_filter(text, size, colour, x="(w-text_w)/2", y="(h-text_h)/2", bold=True, border=0,
                border_colour="black"):
    parts = [
        "fontfile=" + escape_filter(FONT_BOLD if bold else FONT),
        "textfile=" + escape_filter(TEXTS.path(text)),
        "fontsize=%d" % size,
        "fontcolor=" + colour,
        "x=" + escape_filter(x),
        "y=" + escape_filter(y),
    ]
    if border:
        parts += ["borderw=%d" % border, "bordercolor=" + border_colour]
    return "drawtext=" + ":".join(parts)


def render(w, h, chain, source=None):
    """One RGBA frame from a lavfi graph: a source (transparent by default) and filters."""
    if source is None:
        source = "color=c=black@0.0:s=%dx%d:d=1,format=rgba" % (w, h)
    graph = source + ("," + chain if chain else "")
    data = run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", graph, "-frames:v", "1",
                "-f", "rawvideo", "-pix_fmt", "rgba", "pipe:1"])
    return Image(w, h, data)


def text_image(w, h, text, size, colour, **kw):
    return render(w, h, text_filter(text, size, colour, **kw))


def clip(expression):
    # geq wraps values outside a byte instead of saturating them.
    return "clip(%s,0,255)" % expression


def pattern(w, h, r, g, b, extra=""):
    source = "color=c=black:s=%dx%d:d=1,format=rgba,geq=r='%s':g='%s':b='%s':a='255'" % (
        w, h, clip(r), clip(g), clip(b))
    return render(w, h, extra, source)


# --------------------------------------------------------------------------
# Palettes.


def exact_palette(img, limit):
    """The image's colours when there are at most limit of them, key colour first."""
    colours = sorted(set(p[:3] for p in img.pixels()), key=lambda c: (c != KEY, c))
    if len(colours) > limit:
        return None
    index = {c: i for i, c in enumerate(colours)}
    return colours, [index[p[:3]] for p in img.pixels()]


BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def cube_palette(img):
    """A 6 x 7 x 6 colour cube with ordered dithering; index 0 is the key colour."""
    levels = (6, 7, 6)
    colours = [KEY]
    for r in range(6):
        for g in range(7):
            for b in range(6):
                colours.append((r * 255 // 5, g * 255 // 6, b * 255 // 5))
    indices = []
    d = img.data
    for y in range(img.h):
        for x in range(img.w):
            i = (y * img.w + x) * 4
            if tuple(d[i:i + 3]) == KEY:
                indices.append(0)
                continue
            t = (BAYER[y & 3][x & 3] + 0.5) / 16.0
            q = []
            for c, n in zip(d[i:i + 3], levels):
                v = c * (n - 1) / 255.0
                f = math.floor(v)
                q.append(min(n - 1, f + (1 if v - f > t else 0)))
            indices.append(1 + (q[0] * 7 + q[1]) * 6 + q[2])
    return colours, indices


def nearest_palette(img, colours):
    cache = {}
    out = []
    for p in img.pixels():
        c = p[:3]
        if c not in cache:
            cache[c] = min(range(len(colours)),
                           key=lambda i: sum((a - b) ** 2 for a, b in zip(colours[i], c)))
        out.append(cache[c])
    return out


# --------------------------------------------------------------------------
# BMP in its variants.


def rle8_rows(rows):
    """RLE8 escapes: runs, absolute runs padded to 16 bits, end of line, end of bitmap."""
    out = bytearray()
    for row in rows:
        i, n = 0, len(row)
        while i < n:
            j = i
            while j < n and row[j] == row[i] and j - i < 255:
                j += 1
            if j - i >= 2:
                out += bytes((j - i, row[i]))
                i = j
                continue
            j = i
            while j < n and j - i < 255 and not (j + 1 < n and row[j] == row[j + 1]):
                j += 1
            lit = row[i:j]
            if len(lit) >= 3:
                out += bytes((0, len(lit))) + bytes(lit) + (b"\0" if len(lit) % 2 else b"")
            else:
                for v in lit:
                    out += bytes((1, v))
            i = j
        out += b"\0\0"
    out[-1] = 1  # the last row ends with the end of bitmap
    return bytes(out)


def rle4_rows(rows):
    out = bytearray()
    for row in rows:
        i, n = 0, len(row)
        while i < n:
            j = i
            while j < n and row[j] == row[i] and j - i < 255:
                j += 1
            if j - i >= 3:
                out += bytes((j - i, row[i] << 4 | row[i]))
                i = j
                continue
            j = i
            while j < n and j - i < 255 and not (j + 2 < n and row[j] == row[j + 1] == row[j + 2]):
                j += 1
            lit = row[i:j]
            if len(lit) >= 3:
                packed = bytearray()
                for k in range(0, len(lit), 2):
                    hi = lit[k]
                    lo = lit[k + 1] if k + 1 < len(lit) else 0
                    packed.append(hi << 4 | lo)
                if len(packed) % 2:
                    packed.append(0)
                out += bytes((0, len(lit))) + packed
            else:
                for v in lit:
                    out += bytes((1, v << 4))
            i = j
        out += b"\0\0"
    out[-1] = 1  # the last row ends with the end of bitmap
    return bytes(out)


def pad4(row):
    return bytes(row) + b"\0" * (-len(row) % 4)


def pack_bits(indices, bits):
    out = bytearray()
    per = 8 // bits
    for k in range(0, len(indices), per):
        v = 0
        for m in range(per):
            idx = indices[k + m] if k + m < len(indices) else 0
            v |= idx << (8 - bits * (m + 1))
        out.append(v)
    return bytes(out)


def write_bmp(path, img, kind, palette_colours=None):
    """kind: bgr24, bgr24-topdown, bgra32, rgb555, rgb565-v4, pal8, pal8-rle, pal4,
    pal4-rle, pal1, os2-pal8. Palette kinds take an exact palette when the image has few
    enough colours, else a dithered colour cube (8 bits) or the given colours."""
    w, h = img.w, img.h
    pix = img.pixels()
    palette = None
    compression = 0
    header_size = 40
    masks = None
    top_down = kind == "bgr24-topdown"
    if kind.startswith("pal") or kind == "os2-pal8":
        bits = 1 if kind == "pal1" else 4 if kind.startswith("pal4") else 8
        if palette_colours:
            palette, indices = palette_colours, nearest_palette(img, palette_colours)
        else:
            found = exact_palette(img, 1 << bits)
            if found is None:
                if bits != 8:
                    sys.exit("%s: too many colours for %d bits" % (path, bits))
                found = cube_palette(img)
            palette, indices = found
        rows = [indices[y * w:(y + 1) * w] for y in range(h)]
        if kind == "pal8-rle":
            compression, data = 1, rle8_rows(rows[::-1])
        elif kind == "pal4-rle":
            compression, data = 2, rle4_rows(rows[::-1])
        else:
            data = b"".join(pad4(pack_bits(r, bits) if bits < 8 else bytes(r)) for r in rows[::-1])
        if kind == "os2-pal8":
            header_size = 12
        expect(path, [palette[i] for i in indices], 0)
        palette = list(palette) + [(0, 0, 0)] * ((1 << bits) - len(palette))
    else:
        rows = [pix[y * w:(y + 1) * w] for y in range(h)]
        ordered = rows if top_down else rows[::-1]
        expect(path, [p[:3] for p in pix], 8 if kind.startswith("rgb5") else 0)
        if kind in ("bgr24", "bgr24-topdown"):
            bits = 24
            data = b"".join(pad4(b"".join(bytes((b, g, r)) for r, g, b, a in row)) for row in ordered)
        elif kind == "bgra32":
            bits = 32
            data = b"".join(b"".join(bytes((b, g, r, a)) for r, g, b, a in row) for row in ordered)
        elif kind == "rgb555":
            bits = 16
            data = b"".join(pad4(b"".join(struct.pack("<H", (r >> 3) << 10 | (g >> 3) << 5 | b >> 3)
                                          for r, g, b, a in row)) for row in ordered)
        elif kind == "rgb565-v4":
            bits, compression, header_size = 16, 3, 108
            masks = (0xF800, 0x07E0, 0x001F, 0)
            data = b"".join(pad4(b"".join(struct.pack("<H", (r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
                                          for r, g, b, a in row)) for row in ordered)
        else:
            raise ValueError(kind)
    if header_size == 12:
        info = struct.pack("<IHHHH", 12, w, h, 1, bits)
        pal = b"".join(bytes((b, g, r)) for r, g, b in palette)
    else:
        used = len(palette) if palette else 0
        info = struct.pack("<IiiHHIIiiII", header_size, w, -h if top_down else h, 1, bits,
                           compression, len(data), 2835, 2835, used, 0)
        if header_size == 108:
            info += struct.pack("<IIII", *masks) + b"BGRs" + b"\0" * 48
        pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette) if palette else b""
    offset = 14 + len(info) + len(pal)
    head = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    save(path, head + info + pal + data)


def write_mask(path, w, h, value_at, palette=None):
    """A selection mask: an 8-bit RLE8 BMP whose palette indices are the mask values."""
    rows = [[value_at(x, y) for x in range(w)] for y in range(h)]
    data = rle8_rows(rows[::-1])
    palette = palette or [(0, 0, 0), (255, 255, 255), (230, 60, 60), (60, 200, 80), (60, 110, 230),
                          (240, 210, 60)]
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 1, len(data), 2835, 2835, len(palette), 0)
    offset = 14 + 40 + len(pal)
    head = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    save(path, head + info + pal + data)
    return rows


# --------------------------------------------------------------------------
# PCX and TGA.


def pcx_rle(line):
    out = bytearray()
    i = 0
    while i < len(line):
        j = i
        while j < len(line) and line[j] == line[i] and j - i < 63:
            j += 1
        if j - i > 1 or line[i] >= 0xC0:
            out += bytes((0xC0 | (j - i), line[i]))
        else:
            out.append(line[i])
        i = j
    return out


def write_pcx(path, img, kind):
    """kind: rgb24 (three planes), pal8 (palette at the end), mono (black and white)."""
    w, h = img.w, img.h
    pix = img.pixels()
    even = w + (w & 1)
    body = bytearray()
    if kind == "rgb24":
        bits, planes, per_line = 8, 3, even
        expect(path, [p[:3] for p in pix], 0)
        for y in range(h):
            row = pix[y * w:(y + 1) * w]
            for channel in range(3):
                line = bytes(p[channel] for p in row) + b"\0" * (even - w)
                body += pcx_rle(line)
    elif kind == "pal8":
        bits, planes, per_line = 8, 1, even
        found = exact_palette(img, 256) or cube_palette(img)
        colours, indices = found
        expect(path, [colours[i] for i in indices], 0)
        for y in range(h):
            body += pcx_rle(bytes(indices[y * w:(y + 1) * w]) + b"\0" * (even - w))
        body += b"\x0c" + b"".join(bytes(c) for c in colours) + b"\0" * (3 * (256 - len(colours)))
    elif kind == "mono":
        assert w % 16 == 0, "1-bit rows must need no padding"
        bits, planes, per_line = 1, 1, w // 8
        expect(path, [(255, 255, 255) if sum(p[:3]) > 382 else (0, 0, 0) for p in pix], 0)
        for y in range(h):
            ones = [1 if sum(p[:3]) > 382 else 0 for p in pix[y * w:(y + 1) * w]]
            body += pcx_rle(pack_bits(ones, 1))
    else:
        raise ValueError(kind)
    ega = bytes((0, 0, 0, 255, 255, 255)) + b"\0" * 42
    head = struct.pack("<BBBBHHHHHH", 10, 5, 1, bits, 0, 0, w - 1, h - 1, 72, 72) + ega
    head += struct.pack("<BBHHHH", 0, planes, per_line, 1, 0, 0) + b"\0" * 54
    assert len(head) == 128
    save(path, head + bytes(body))


def write_tga(path, img, alpha):
    expect(path, [p[:3] for p in img.pixels()], 0)
    head = bytes((0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0)) + struct.pack("<HHBB", img.w, img.h,
                                                                     32 if alpha else 24,
                                                                     8 if alpha else 0)
    rows = []
    for y in range(img.h - 1, -1, -1):
        row = bytearray()
        for x in range(img.w):
            r, g, b, a = img.get(x, y)
            row += bytes((b, g, r, a) if alpha else (b, g, r))
        rows.append(bytes(row))
    save(path, head + b"".join(rows))


def ppm(img):
    return b"P6\n%d %d\n255\n" % (img.w, img.h) + b"".join(
        bytes(img.data[i:i + 3]) for i in range(0, len(img.data), 4))


def write_jpeg(path, img, kind):
    """kind: baseline (ffmpeg), progressive or grey (the libjpeg tools)."""
    if kind == "baseline":
        data = run(["ffmpeg", "-v", "error", "-f", "rawvideo", "-pix_fmt", "rgba", "-s",
                    "%dx%d" % (img.w, img.h), "-i", "pipe:0", "-frames:v", "1", "-c:v", "mjpeg",
                    "-q:v", "3", "-pix_fmt", "yuvj420p"] + BITEXACT + ["-f", "image2pipe",
                                                                      "pipe:1"], bytes(img.data))
    elif kind == "progressive":
        data = run(["cjpeg", "-quality", "85", "-optimize", "-progressive"], ppm(img))
    elif kind == "grey":
        data = run(["cjpeg", "-quality", "85", "-grayscale"], ppm(img))
    else:
        raise ValueError(kind)
    save(path, data)


# --------------------------------------------------------------------------
# Output bookkeeping.

WRITTEN = []
EXPECTED = {}  # path -> (RGB pixels the file must decode to, tolerance), for --check


def expect(path, rgb, tolerance):
    EXPECTED[path] = (b"".join(bytes(c) for c in rgb), tolerance)


def save(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    WRITTEN.append(path)


# --------------------------------------------------------------------------
# Pixel art.


def rounded_inside(x, y, w, h, r):
    cx = min(max(x + 0.5, r), w - r)
    cy = min(max(y + 0.5, r), h - r)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def button_art(w, h, top, bottom, edge, radius=12, pressed=False):
    img = Image(w, h, fill=(*KEY, 255))
    for y in range(h):
        t = y / (h - 1)
        base = lerp(top, bottom, t) if not pressed else lerp(bottom, top, t)
        for x in range(w):
            if not rounded_inside(x, y, w, h, radius):
                continue
            inner = rounded_inside(x - 2, y - 2, w - 4, h - 4, radius - 2) and 2 <= x < w - 2 \
                and 2 <= y < h - 2
            c = base if inner else edge
            if inner and y == 3 and not pressed:
                c = lerp(c, (255, 255, 255), 0.5)
            img.put(x, y, (*c, 255))
    return img


def point_in_polygon(px, py, poly):
    inside = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def fill_polygon(img, poly, colour, ox=0, oy=0):
    xs = [p[0] for p in poly]
    ys = [p[1] for p in poly]
    for y in range(int(min(ys)), int(math.ceil(max(ys))) + 1):
        for x in range(int(min(xs)), int(math.ceil(max(xs))) + 1):
            if point_in_polygon(x + 0.5, y + 0.5, poly):
                img.put(ox + x, oy + y, colour)


ARROW = [(0, 0), (0, 17), (4, 13), (7, 20), (10, 19), (7, 12), (12, 12)]


def outlined(img, poly, fill, ox, oy, outline=(16, 16, 24, 255)):
    grown = []
    cx = sum(p[0] for p in poly) / len(poly)
    cy = sum(p[1] for p in poly) / len(poly)
    for x, y in poly:
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy) or 1
        grown.append((x + dx / d * 1.3, y + dy / d * 1.3))
    fill_polygon(img, grown, outline, ox, oy)
    fill_polygon(img, poly, fill, ox, oy)


def cursor_sheet():
    """24 columns by 6 rows of 26-pixel cells on the key colour."""
    cols, rows, cell = 24, 6, 26
    img = Image(cols * cell, rows * cell, fill=(*KEY, 255))
    for row in range(rows):
        for col in range(cols):
            ox, oy = col * cell, row * cell
            phase = col / cols
            if row == 0 and col < 10:  # resting pointer: a light sweeps along it
                shade = lerp((235, 235, 245), (255, 214, 90), 0.5 + 0.5 * math.sin(phase * 2 * math.pi * 2.4))
                outlined(img, [(x + 3, y + 2) for x, y in ARROW], (*shade, 255), ox, oy)
            elif row == 0 and col < 17:  # over something clickable: a pulsing ring
                outlined(img, [(x + 3, y + 2) for x, y in ARROW], (255, 214, 90, 255), ox, oy)
                r = 3 + (col - 10) % 4
                for a in range(0, 360, 8):
                    img.put(ox + 18 + int(r * math.cos(math.radians(a))),
                            oy + 18 + int(r * math.sin(math.radians(a))), (255, 140, 40, 255))
            elif row == 0:  # transitions: the pointer grows and shrinks
                s = 0.7 + 0.3 * abs(math.sin((col - 17) * 0.6))
                outlined(img, [(x * s + 3, y * s + 3) for x, y in ARROW], (200, 220, 255, 255), ox, oy)
            elif row == 1:  # pressed and released
                s = 0.8 + 0.2 * math.cos(phase * math.pi * 4)
                outlined(img, [(x * s + 3, y * s + 3) for x, y in ARROW], (255, 170, 60, 255), ox, oy)
            elif row == 2:  # grab, grabbed, drop
                r = 5 + 3 * abs(math.sin(phase * math.pi * 3))
                for y in range(cell):
                    for x in range(cell):
                        d = math.hypot(x - 12.5, y - 12.5)
                        if d <= r + 1.2:
                            img.put(ox + x, oy + y, (16, 16, 24, 255) if d > r else (140, 230, 160, 255))
            elif row == 3:  # directions: up, down, left, right, six frames each
                direction = col // 6
                bob = (col % 6) - 2.5
                tri = {0: [(12, 2), (22, 14), (2, 14)], 1: [(12, 23), (22, 11), (2, 11)],
                       2: [(2, 12), (14, 2), (14, 22)], 3: [(23, 12), (11, 2), (11, 22)]}[direction]
                dx, dy = {0: (0, -bob * 0.5), 1: (0, bob * 0.5), 2: (-bob * 0.5, 0), 3: (bob * 0.5, 0)}[direction]
                outlined(img, [(x + dx, y + dy) for x, y in tri], (120, 200, 255, 255), ox, oy)
            elif row == 4:  # busy: a turning spinner
                for k in range(8):
                    a = (k / 8 + phase) * 2 * math.pi
                    bright = 80 + 175 * k // 7
                    cx, cy = 12.5 + 8 * math.cos(a), 12.5 + 8 * math.sin(a)
                    for y in range(cell):
                        for x in range(cell):
                            if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= 2.2:
                                img.put(ox + x, oy + y, (bright, bright, 255, 255))
            else:  # good job: a twinkling star
                s = 0.6 + 0.4 * abs(math.sin(phase * math.pi * 4))
                star = []
                for k in range(10):
                    rr = (11 if k % 2 == 0 else 4.5) * s
                    a = -math.pi / 2 + k * math.pi / 5
                    star.append((12.5 + rr * math.cos(a), 12.5 + rr * math.sin(a)))
                outlined(img, star, (255, 220, 60, 255), ox, oy)
    return img


def star_strip():
    """Four frames of a turning star with soft, real alpha."""
    size = 48
    img = Image(size * 4, size)
    for f in range(4):
        rot = f * math.pi / 10
        for y in range(size):
            for x in range(size):
                dx, dy = x + 0.5 - 24, y + 0.5 - 24
                r = math.hypot(dx, dy)
                a = math.atan2(dy, dx) - rot
                edge = 9 + 11 * (0.5 + 0.5 * math.cos(5 * a)) ** 3
                alpha = max(0.0, min(1.0, (edge - r) / 2.0 + 0.5))
                glow = max(0.0, 1 - r / 24) ** 2 * 0.6
                total = max(alpha, glow)
                if total <= 0:
                    continue
                c = lerp((255, 150, 40), (255, 250, 200), max(0.0, 1 - r / edge) if alpha > 0 else 0)
                img.put(f * size + x, y, (*c, int(total * 255)))
    return img


def help_panel(w, h):
    """A rounded, half-transparent dark panel: drawn with the alpha channel."""
    img = Image(w, h)
    for y in range(h):
        for x in range(w):
            if not rounded_inside(x, y, w, h, 18):
                continue
            border = not rounded_inside(x - 3, y - 3, w - 6, h - 6, 15) or x < 3 or y < 3 \
                or x >= w - 3 or y >= h - 3
            if border:
                img.put(x, y, (255, 214, 90, 255))
            else:
                t = y / h
                img.put(x, y, (*lerp((20, 24, 60), (50, 20, 70), t), 200))
    return img


# The word on each language's logo; the texts of the languages are in
# examples/demo/tables, made into tables by scripts/make-demo-tables.sh.
LOGO_WORD = {"EN": "Welcome", "DA": "Velkommen"}


# --------------------------------------------------------------------------
# The assets.


def make_images(data):
    # Backgrounds.
    menu = pattern(640, 480, "20+50*Y/H+25*sin((X+Y)/47)", "12+28*sin(X/83)+20*Y/H",
                   "70+110*Y/H+30*sin((X-Y)/61)",
                   text_filter("KOLVO", 15, "white@0.35", x="w-text_w-12", y="h-text_h-8"))
    write_jpeg(data + "/Menu.jpg", menu, "baseline")
    media = pattern(640, 480, "10+30*sin(Y/37+X/150)", "60+60*Y/H+30*sin(X/53)",
                    "80+50*sin((X+2*Y)/71)+40*Y/H")
    write_jpeg(data + "/Media.jpg", media, "progressive")
    credits = pattern(640, 480, "40+60*Y/H+25*sin(X/29)*sin(Y/31)", "40+60*Y/H+25*sin(X/29)*sin(Y/31)",
                      "40+60*Y/H+25*sin(X/29)*sin(Y/31)")
    write_jpeg(data + "/Credits.jpg", credits, "grey")
    games = pattern(640, 480, "20+15*(mod(floor(X/40)+floor(Y/40),2))+10*Y/H",
                    "90+30*(mod(floor(X/40)+floor(Y/40),2))+40*Y/H", "50+20*Y/H")
    write_bmp(data + "/Games.bmp", games, "bgr24-topdown")
    vault = pattern(640, 480, "70+30*Y/H+12*sin(X*1.7+Y/9)", "78+30*Y/H+12*sin(X*1.7+Y/9)",
                    "95+30*Y/H+12*sin(X*1.7+Y/9)")
    write_bmp(data + "/Vault.bmp", vault, "os2-pal8")

    # Logo, one per language and the default; keyed on magenta.
    for folder, word in ((data, "Welcome"), (data + "/Text/EN", "Welcome"), (data + "/Text/DA", "Velkommen")):
        logo = text_image(400, 96, "KOLVO", 56, "0xffd75a", y="4", border=3, border_colour="0x301040")
        logo.paste(text_image(400, 96, word, 26, "white", y="66", border=2, border_colour="0x301040"), 0, 0)
        write_bmp(folder + "/Logo.bmp", logo.keyed(), "pal8-rle")

    # Menu buttons: three looks in three BMP variants, one mask.
    write_bmp(data + "/ButtonUp.bmp", button_art(200, 48, (90, 110, 200), (40, 50, 120), (20, 20, 50)), "bgr24")
    write_bmp(data + "/ButtonOver.bmp", button_art(200, 48, (130, 150, 240), (70, 80, 170), (255, 214, 90)),
              "pal8-rle")
    write_bmp(data + "/ButtonDown.bmp", button_art(200, 48, (90, 110, 200), (30, 40, 100), (255, 214, 90),
                                                   pressed=True), "rgb555")
    write_mask(data + "/ButtonMask.bmp", 200, 48, lambda x, y: 1 if rounded_inside(x, y, 200, 48, 12) else 0)

    # Small buttons: 4-bit, 4-bit RLE and 1-bit.
    small_palette = [KEY, (20, 20, 50), (60, 80, 150), (255, 214, 90), (255, 255, 255)]
    write_bmp(data + "/SmallUp.bmp", button_art(120, 40, (60, 80, 150), (60, 80, 150), (20, 20, 50), 10),
              "pal4", small_palette)
    write_bmp(data + "/SmallOver.bmp", button_art(120, 40, (60, 80, 150), (60, 80, 150), (255, 214, 90), 10),
              "pal4-rle", small_palette)
    pressed = button_art(120, 40, (20, 20, 50), (20, 20, 50), (20, 20, 50), 10)
    write_bmp(data + "/SmallDown.bmp", pressed, "pal1", [KEY, (20, 20, 50)])

    # Checkbox: unchecked, unchecked under the pointer, checked, checked under the pointer.
    box = Image(128, 32, fill=(*KEY, 255))
    for cell in range(4):
        hot = cell % 2 == 1
        for y in range(32):
            for x in range(32):
                on_edge = x < 3 or y < 3 or x > 28 or y > 28
                c = (255, 214, 90) if on_edge and hot else (230, 230, 240) if on_edge else (30, 34, 70)
                box.put(cell * 32 + x, y, (*c, 255))
        if cell >= 2:
            fill_polygon(box, [(6, 16), (10, 12), (14, 17), (24, 6), (27, 10), (14, 24)], (120, 230, 120, 255),
                         cell * 32, 0)
    write_bmp(data + "/Checkbox.bmp", box, "rgb565-v4")

    # Help panel with alpha; star frames with alpha; the cursor sheet on the key colour.
    write_bmp(data + "/Help.bmp", help_panel(360, 240), "bgra32")
    write_tga(data + "/Star.tga", star_strip(), alpha=True)
    write_bmp(data + "/Cursor.bmp", cursor_sheet(), "pal8")

    # Scramble picture: 24-bit, three-plane PCX.
    picture = pattern(240, 240, "128+120*sin(X/19)*cos(Y/23)", "128+100*sin((X+Y)/31)",
                      "160+90*cos(hypot(X-120,Y-120)/14)")
    for k, (x, y) in enumerate([(40, 40), (120, 40), (200, 40), (40, 120), (120, 120), (200, 120),
                                (40, 200), (120, 200)]):
        picture.paste(text_image(80, 80, str(k + 1), 44, "white", border=3), x - 40, y - 40)
    write_pcx(data + "/Scramble.pcx", picture, "rgb24")

    # Simon: board (24-bit TGA), button sheets (8-bit, RLE8, 24-bit), quarter mask.
    board = Image(280, 280, fill=(20, 20, 30, 255))
    for y in range(280):
        for x in range(280):
            d = math.hypot(x - 139.5, y - 139.5)
            if d < 138:
                board.put(x, y, (*lerp((70, 70, 90), (30, 30, 45), d / 138), 255))
    write_tga(data + "/SimonBoard.tga", board, alpha=False)
    colours = [(200, 40, 40), (40, 170, 60), (40, 80, 210), (220, 190, 40)]

    def simon_sheet(brightness, ring):
        img = Image(240, 240, fill=(*KEY, 255))
        for q, c in enumerate(colours):
            qx, qy = (q % 2) * 120, (q // 2) * 120
            for y in range(120):
                for x in range(120):
                    d = math.hypot(x - 59.5, y - 59.5)
                    if d <= 54:
                        shade = lerp(c, (255, 255, 255), brightness * (1 - d / 54))
                        if ring and d > 50:
                            shade = (255, 255, 255)
                        img.put(qx + x, qy + y, (*shade, 255))
        return img

    write_bmp(data + "/SimonUp.bmp", simon_sheet(0.1, False), "pal8")
    write_bmp(data + "/SimonOver.bmp", simon_sheet(0.3, True), "pal8-rle")
    write_bmp(data + "/SimonDown.bmp", simon_sheet(0.75, True), "bgr24")
    write_mask(data + "/SimonMask.bmp", 240, 240,
               lambda x, y: (1 + (x // 120) + 2 * (y // 120))
               if math.hypot(x % 120 - 59.5, y % 120 - 59.5) <= 54 else 0)

    # Padlock: a strip of six wheel positions (8-bit PCX), arrows (1-bit PCX).
    strip = Image(60, 360, fill=(0, 0, 0, 255))
    for p in range(6):
        cell = pattern(60, 60, "40+30*Y/H", "40+30*Y/H", "60+40*Y/H",
                       text_filter(str(p), 44, "0xffd75a", border=2))
        for y in range(60):
            for x in range(60):
                if x < 2 or x > 57 or y < 2 or y > 57:
                    cell.put(x, y, (200, 200, 220, 255))
        strip.paste(cell, 0, p * 60)
    write_pcx(data + "/Pads.pcx", strip, "pal8")
    arrows = Image(256, 32, fill=(0, 0, 0, 255))
    for cell in range(4):
        up = cell < 2
        lit = cell % 2 == 1
        ox = cell * 64
        if lit:
            for y in range(32):
                for x in range(64):
                    arrows.put(ox + x, y, (255, 255, 255, 255))
        tri = [(32, 4), (52, 27), (12, 27)] if up else [(32, 27), (52, 4), (12, 4)]
        fill_polygon(arrows, tri, (0, 0, 0, 255) if lit else (255, 255, 255, 255), ox, 0)
    write_pcx(data + "/Arrows.pcx", arrows, "mono")


def make_media(data):
    # The opening movie: 320 x 240 Cinepak with IMA4 sound, four seconds.
    intro_video = ("color=c=0x101830:s=320x240:r=10:d=4,format=rgb24,"
                   "geq=r='clip(40+40*sin(X/90+T)+60*T/4,0,255)':g='clip(20+30*sin(Y/70-T),0,255)':"
                   "b='clip(90+60*sin((X+Y)/120+T/2),0,255)',"
                   + text_filter("KOLVO", 48, "0xffd75a", y="(h-text_h)/2-20", border=3,
                                 border_colour="0x301040")
                   + ":alpha='min(1,t/1.5)',"
                   + text_filter("demo title", 20, "white", y="(h)/2+24", border=2,
                                 border_colour="0x301040") + ":alpha='min(1,max(0,t-1.5))'")
    intro_audio = ("aevalsrc='0.3*sin(2*PI*t*(220+110*floor(t*2)))*exp(-3*mod(t,0.5))"
                   "+0.15*sin(2*PI*t*55)':s=22050:d=4")
    movie(data + "/Intro.mov", intro_video, intro_audio, "cinepak")

    film_video = ("color=c=black:s=160x120:r=10:d=4,format=rgb24,"
                  "geq=r='128+120*sin(hypot(X-80-30*sin(T*2),Y-60)/16-T*4)':"
                  "g='128+100*sin(hypot(X-80+30*sin(T*2),Y-60)/18-T*3)':b='150+80*sin(X/40+T)',"
                  + text_filter("%{eif:floor(t)+1:d}", 28, "white", border=2))
    film_audio = "aevalsrc='0.25*sin(2*PI*t*(330+110*mod(floor(t*3),3)))*exp(-4*mod(t,1/3))':s=22050:d=4"
    movie(data + "/Film.mov", film_video, film_audio, "cinepak")

    amb1 = ("color=c=black:s=120x90:r=10:d=2,format=rgb24,"
            "geq=r='clip(60+50*sin(X/40+T*3),0,255)':g='clip(120+80*sin(Y/30+T*2),0,255)':b='200'")
    movie(data + "/Ambient1.mov", amb1, None, "rpza")
    amb2 = ("color=c=0x203050:s=120x90:r=10:d=2,format=rgb24,"
            "drawbox=x='40+35*sin(t*3.1)':y='30+25*cos(t*3.1)':w=30:h=24:color=0xffd75a:t=fill,"
            "drawbox=x='60-35*sin(t*3.1)':y='35':w=16:h=16:color=0xe05050:t=fill")
    movie(data + "/Ambient2.mov", amb2, None, "qtrle")

    # Sounds: a looping tune (WAV) and a chime (AIFF).
    tune = ("aevalsrc='0.35*sin(2*PI*t*261.63*pow(2,(if(lt(mod(floor(t*4),8),4),"
            "mod(floor(t*4),4)*3+mod(floor(t*4),4),12-mod(floor(t*4),4)*2))/12))"
            "*exp(-5*mod(t,0.25))+0.1*sin(2*PI*t*130.81)':s=22050:d=4")
    sound(data + "/Music.wav", tune, "pcm_s16le", "wav")
    chime = "aevalsrc='0.4*(sin(2*PI*880*t)+0.5*sin(2*PI*1320*t))*exp(-3*t)':s=22050:d=1.5"
    sound(data + "/Chime.aiff", chime, "pcm_s16be", "aiff")


def movie(path, video, audio, codec):
    cmd = ["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", video]
    if audio:
        cmd += ["-f", "lavfi", "-i", audio]
    if codec == "cinepak":
        cmd += ["-c:v", "cinepak", "-pix_fmt", "rgb24"]
    elif codec == "rpza":
        cmd += ["-c:v", "rpza", "-pix_fmt", "rgb555le"]
    elif codec == "qtrle":
        cmd += ["-c:v", "qtrle", "-pix_fmt", "rgb24"]
    if audio:
        cmd += ["-c:a", "adpcm_ima_qt", "-ar", "22050", "-ac", "1"]
    cmd += ["-threads", "1"] + BITEXACT + ["-f", "mov", path]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    run(cmd)
    WRITTEN.append(path)


def sound(path, source, codec, container):
    run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", source, "-c:a", codec, "-ac", "1"]
        + BITEXACT + ["-f", container, path])
    WRITTEN.append(path)


# --------------------------------------------------------------------------
# The walkthrough: the games replayed with the runtime's generator and rules.


class Generator:
    def __init__(self):
        self.state = 1

    def seed(self, value):
        self.state = value & 0xFFFFFFFF

    def draw(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF


def shuffle_scramble(rng, now, board, hole, cols, rows):
    opposite = {0: 1, 1: 0, 2: 3, 3: 2}
    for _attempt in range(2):
        rng.seed(now)
        forbidden = None
        moves = 0
        while moves < 500:
            d = rng.draw() % 4
            if d == forbidden:
                continue
            hc, hr = hole
            tc, tr = {0: (hc, hr - 1), 1: (hc, hr + 1), 2: (hc - 1, hr), 3: (hc + 1, hr)}[d]
            if not (0 <= tc < cols and 0 <= tr < rows):
                continue
            board[hr * cols + hc], board[tr * cols + tc] = board[tr * cols + tc], board[hr * cols + hc]
            hole = (tc, tr)
            moves += 1
            forbidden = opposite[d]
        if board != sorted(board):
            return hole
    sys.exit("the shuffle at %d ms ends solved; the runtime would never finish it" % now)


def solve_scramble(board, hole, cols, rows):
    """Shortest list of cells to click (each a tile next to the hole) that solves the board."""
    start = (tuple(board), hole)
    goal = tuple(sorted(board))
    seen = {start: None}
    queue = collections.deque([start])
    while queue:
        state = queue.popleft()
        tiles, (hc, hr) = state
        if tiles == goal:
            break
        for tc, tr in ((hc, hr - 1), (hc, hr + 1), (hc - 1, hr), (hc + 1, hr)):
            if 0 <= tc < cols and 0 <= tr < rows:
                t = list(tiles)
                t[hr * cols + hc], t[tr * cols + tc] = t[tr * cols + tc], t[hr * cols + hc]
                nxt = (tuple(t), (tc, tr))
                if nxt not in seen:
                    seen[nxt] = (state, (tc, tr))
                    queue.append(nxt)
    path = []
    state = next(s for s in seen if s[0] == goal)
    while seen[state] is not None:
        state, cell = seen[state]
        path.append(cell)
    return path[::-1]


class Walk:
    """Timed input, a line per event, with the screens to capture along the way."""

    def __init__(self, clock_offset):
        self.frame = 0
        self.lines = []
        self.marks = []
        self.clock_offset = clock_offset

    def event(self, text, at=None):
        self.lines.append("%d %s" % (self.frame if at is None else at, text))

    def wait(self, frames):
        self.frame += frames

    def click(self, x, y):
        """Move, press, release; returns the clock reading while the release is handled."""
        self.event("move %d %d" % (x, y))
        self.event("down %d %d" % (x, y), self.frame + 3)
        up = self.frame + 5
        self.event("up %d %d" % (x, y), up)
        self.frame += 10
        return (up + self.clock_offset) * 10

    def key(self, code):
        self.event("key %d" % code)
        self.frame += 10

    def mark(self, name):
        # The last frame before the next event: an event on the line of
        # frame N already shows in frame N.
        self.marks.append((self.frame - 1, name))


# Screen geometry, as the scripts place it.
MENU_X = 320
MENU_Y = {"Extras": 154, "Scramble": 209, "Simon": 264, "Padlock": 319, "Help": 374, "Quit": 429}
NEW_GAME = (100, 440)
BACK = (540, 440)
SECOND = (240, 440)
THIRD = (380, 440)
FILM_PLAY = (100, 365)
MUTE_BOX = (456, 276)
SCRAMBLE_ORIGIN = (340, 100)
SCRAMBLE_TILE = 80
SIMON_CENTRES = [(260, 180), (380, 180), (260, 300), (380, 300)]
PAD_UP = [(230 + 90 * k, 145) for k in range(3)]
PAD_DOWN = [(230 + 90 * k, 255) for k in range(3)]
PAD_POSITIONS = 6
PAD_CODE = (4, 1, 5)
SIMON_LENGTH, SIMON_STEPS = 4, 4

# The show of one stage of Simon says, in frames of 10 ms from the click that starts it:
# each step is lit until more than 1500 ms have passed, then dark until more than 500 ms.
LIT_FRAMES, DARK_FRAMES = 151, 50
MARGIN = 30


def stage_show_frames(steps):
    return LIT_FRAMES + (steps - 1) * (DARK_FRAMES + LIT_FRAMES)


def simon_reset(rng, now):
    rng.seed(now + rng.draw())
    return [rng.draw() % 4 for _ in range(SIMON_LENGTH)]


def stage_ends():
    return [i * SIMON_LENGTH // SIMON_STEPS for i in range(1, SIMON_STEPS)] + [SIMON_LENGTH]


def make_walkthrough(demo, clock_offset, resets):
    rng = Generator()
    assert [rng.draw() for _ in range(3)] == [41, 18467, 6334]
    rng = Generator()
    w = Walk(clock_offset)
    timeline = []

    def note(text):
        timeline.append("%6d  %s" % (w.frame, text))

    # The opening movie, skipped by a click.
    w.wait(60)
    w.mark("Intro movie")
    note("opening movie playing")
    w.wait(40)
    w.click(320, 240)
    note("click skips the movie; the menu opens (its Movies & sound button blinks, the star turns)")
    w.wait(60)
    w.mark("Menu")

    # Help: the panel over the menu, left with Escape.
    w.click(MENU_X, MENU_Y["Help"])
    note("Help: the panel appears with the keyboard focus")
    w.wait(30)
    w.mark("Help panel")
    w.key(1)
    note("Escape hides the panel")
    w.wait(30)

    # Movies and sound, then the credits (a sub-graph of two screens).
    w.click(MENU_X, MENU_Y["Extras"])
    note("Movies & sound: music plays, the ambient movie starts")
    w.wait(40)
    w.click(*FILM_PLAY)
    note("Play: the film runs in its control")
    w.wait(120)
    w.mark("Movies and sound")
    w.click(*MUTE_BOX)
    note("the Mute checkbox: checked, kept in the user settings")
    w.wait(350)
    w.mark("Film ended, music muted")
    note("the film has ended")
    w.click(*SECOND)
    note("Credits: scrolling text")
    w.wait(30)
    w.mark("Credits")
    for _ in range(2):
        w.click(*NEW_GAME)
        w.wait(20)
    note("More twice: the text scrolls down")
    w.mark("Credits scrolled")
    w.click(*SECOND)
    note("Top: back to the start of the text")
    w.wait(20)
    w.click(*BACK)
    note("Back: the sub-graph ends and the menu returns")
    w.wait(40)

    # Tile puzzle: shuffled at the click on New game, solved by the shortest moves.
    cols = rows = 3
    w.click(MENU_X, MENU_Y["Scramble"])
    note("Tile puzzle screen")
    w.wait(40)
    w.mark("Tile puzzle")
    now = w.click(*NEW_GAME)
    board = list(range(cols * rows))
    hole = (2, 2)
    for _ in range(resets):
        hole = shuffle_scramble(rng, now, board, hole, cols, rows)
    note("New game at %d ms: the board is shuffled" % now)
    w.wait(20)
    w.mark("Tile puzzle shuffled")
    moves = solve_scramble(board, hole, cols, rows)
    for c, r in moves:
        w.click(SCRAMBLE_ORIGIN[0] + c * SCRAMBLE_TILE + SCRAMBLE_TILE // 2,
                SCRAMBLE_ORIGIN[1] + r * SCRAMBLE_TILE + SCRAMBLE_TILE // 2)
    note("%d moves solve it: Won" % len(moves))
    w.wait(40)
    w.mark("Tile puzzle solved")
    w.click(*BACK)
    w.wait(40)

    # Simon says: one game lost at once, one won through every stage.
    w.click(MENU_X, MENU_Y["Simon"])
    note("Simon says screen")
    w.wait(40)
    w.mark("Simon says")
    now = w.click(*NEW_GAME)
    sequence = None
    for _ in range(resets):
        sequence = simon_reset(rng, now)
    note("New game at %d ms: sequence %s" % (now, sequence))
    w.wait(stage_show_frames(1) + MARGIN)
    wrong = (sequence[0] + 1) % 4
    w.click(*SIMON_CENTRES[wrong])
    note("button %d instead of %d: Lost" % (wrong, sequence[0]))
    w.wait(40)
    w.mark("Simon says lost")
    now = w.click(*NEW_GAME)
    for _ in range(resets):
        sequence = simon_reset(rng, now)
    note("New game at %d ms: sequence %s" % (now, sequence))
    shown = 0
    for end in stage_ends():
        if shown == 0:
            w.wait(80)
            w.mark("Simon says showing")
            w.wait(stage_show_frames(end) + MARGIN - 80)
        else:
            w.wait(stage_show_frames(end) + MARGIN)
        for step in range(end):
            w.click(*SIMON_CENTRES[sequence[step]])
        note("stage of %d repeated" % end)
        shown += 1
    note("Won with %d points" % SIMON_LENGTH)
    w.wait(40)
    w.mark("Simon says won")
    w.click(*BACK)
    w.wait(40)

    # Padlock: scrambled without seeding, opened by the shortest turns.
    w.click(MENU_X, MENU_Y["Padlock"])
    note("Padlock screen")
    w.wait(40)
    w.mark("Padlock")
    w.click(*NEW_GAME)
    values = None
    for _ in range(resets):
        while True:
            values = [rng.draw() % PAD_POSITIONS for _ in PAD_CODE]
            if tuple(values) != PAD_CODE:
                break
    note("New game: the wheels show %s" % values)
    w.wait(20)
    for k, (v, c) in enumerate(zip(values, PAD_CODE)):
        forward = (c - v) % PAD_POSITIONS
        back = (v - c) % PAD_POSITIONS
        target = PAD_UP[k] if forward <= back else PAD_DOWN[k]
        for _ in range(min(forward, back)):
            w.click(*target)
    note("the wheels turned to %s: Won" % (PAD_CODE,))
    w.wait(40)
    w.mark("Padlock open")
    w.click(*BACK)
    w.wait(40)
    w.mark("Menu at the end")

    w.click(MENU_X, MENU_Y["Quit"])
    note("Quit: the graph reaches its end state and the title ends")
    w.wait(100)
    w.event("close")
    note("close (only reached if the title did not end)")

    with open(os.path.join(demo, "walkthrough.txt"), "w") as f:
        f.write("\n".join(sorted(w.lines, key=lambda l: int(l.split()[0]))) + "\n")
    with open(os.path.join(demo, "walkthrough-screens.txt"), "w") as f:
        f.write("".join("%d %s\n" % m for m in w.marks))
    WRITTEN.extend([os.path.join(demo, "walkthrough.txt"), os.path.join(demo, "walkthrough-screens.txt")])
    return timeline


# --------------------------------------------------------------------------
# Checking the written images with an independent decoder.


def check_images(data):
    problems = 0
    for root, _dirs, files in os.walk(data):
        for name in sorted(files):
            path = os.path.join(root, name)
            ext = name.rsplit(".", 1)[-1].lower()
            if ext not in ("bmp", "pcx", "tga", "jpg"):
                continue
            probe = run(["ffprobe", "-v", "error", "-show_entries", "stream=width,height,codec_name",
                         "-of", "csv=p=0", path]).decode().strip()
            decoded = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt",
                                      "rgb24", "pipe:1"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            ok = decoded.returncode == 0 and not decoded.stderr
            if ok and path in EXPECTED:
                want, tolerance = EXPECTED[path]
                got = decoded.stdout
                ok = len(got) == len(want) and max(abs(a - b) for a, b in zip(got, want)) <= tolerance
            problems += not ok
            print("%-40s %-22s %s" % (os.path.relpath(path, data), probe, "ok" if ok else "FAILED"))
    return problems


# --------------------------------------------------------------------------
# Checking the scripts: values parse, names and files they refer to exist.


def parse_value(text):
    """The script value grammar: fragments with children, quotes, escapes, comments.
    Returns a list of (text, quoted, children), or raises ValueError."""
    pos = 0

    def fragments(depth):
        nonlocal pos
        out = []
        while True:
            while pos < len(text) and text[pos] in " \t":
                pos += 1
            buf, quoted, children = "", False, []
            if pos < len(text) and text[pos] == '"':
                quoted = True
                pos += 1
                while pos < len(text) and text[pos] != '"':
                    if text[pos] == "\\":
                        pos += 1
                        if pos >= len(text) or text[pos] not in '"nNtT\\':
                            raise ValueError("bad escape")
                    buf += text[pos]
                    pos += 1
                if pos >= len(text):
                    raise ValueError("unclosed quote")
                pos += 1
            while pos < len(text):
                c = text[pos]
                if text.startswith("//", pos):
                    pos = len(text)
                    break
                if text.startswith("/*", pos):
                    end = text.find("*/", pos + 2)
                    if end < 0:
                        raise ValueError("unclosed comment")
                    pos = end + 2
                    continue
                if c in ",)":
                    break
                if c == "(":
                    pos += 1
                    children = fragments(depth + 1)
                    if pos >= len(text) or text[pos] != ")":
                        raise ValueError("unclosed parenthesis")
                    pos += 1
                    continue
                if c == '"':
                    raise ValueError("misplaced quote")
                if quoted and c not in " \t":
                    raise ValueError("text after a closing quote")
                if c == "\\":
                    pos += 1
                    if pos >= len(text) or text[pos] not in '"nNtT\\':
                        raise ValueError("bad escape")
                buf += text[pos]
                pos += 1
            out.append((buf.strip() if not quoted else buf, quoted, children))
            if pos < len(text) and text[pos] == ",":
                pos += 1
                continue
            if pos < len(text) and text[pos] == ")":
                if depth == 0:
                    raise ValueError("unmatched parenthesis")
                return out
            return out

    result = fragments(0)
    if len(result) == 1 and not result[0][0] and not result[0][2] and not result[0][1]:
        return []
    return result


def read_script(path):
    sections = collections.OrderedDict()
    current = sections.setdefault("", [])
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            stripped = line.strip()
            if not stripped or stripped.startswith(";") or stripped.startswith("//"):
                continue
            if stripped.startswith("["):
                name = stripped[1:stripped.index("]")].strip()
                current = sections.setdefault(name.lower(), [])
                continue
            key, _, value = stripped.partition("=")
            try:
                current.append((key.strip(), parse_value(value.strip()), number))
            except ValueError as problem:
                sys.exit("%s:%d: %s" % (path, number, problem))
    return sections


def check_scripts(demo):
    data = os.path.join(demo, "data")
    start = read_script(os.path.join(demo, "Start.ini"))
    screens = read_script(os.path.join(data, "Screens.ini"))
    tables = {}
    for folder in (data, os.path.join(data, "Text", "EN"), os.path.join(data, "Text", "DA")):
        raw = open(os.path.join(folder, "Demo.loc"), "rb").read().split(b"\0")
        tables[folder] = {raw[i].decode().lower() for i in range(1, len(raw) - 1, 2)}
    fonts = {"heading", "label", "body", "status"}
    problems = []

    def section_of(name):
        for script in (screens, start):
            if name.lower() in script:
                return script[name.lower()]
        return None

    file_keys = {"bitmap", "selectionmask", "movie", "sound"}
    name_keys = {"control", "subcontrol", "augmentation", "state", "startstate", "endstate", "graph",
                 "cursor"}
    for script_name, script in (("Start.ini", start), ("Screens.ini", screens)):
        for section, keys in script.items():
            for key, value, number in keys:
                where = "%s:%d" % (script_name, number)
                k = key.lower()
                if k.endswith("bitmap") or k in file_keys:
                    if value and value[0][0] and not os.path.exists(os.path.join(data, value[0][0])):
                        problems.append("%s: no file %s" % (where, value[0][0]))
                if k in name_keys:
                    for name, _q, _c in value:
                        if section_of(name) is None:
                            problems.append("%s: no section %s" % (where, name))
                if k.endswith("font") and value and value[0][0].lower() not in fonts:
                    problems.append("%s: no font %s" % (where, value[0][0]))

                def localized(fragments):
                    for text, quoted, children in fragments:
                        if children and children[0][0] == "Demo.loc":
                            for folder, keys in tables.items():
                                if text.lower() not in keys:
                                    problems.append("%s: %s missing from %s" % (where, text, folder))
                        localized(children)

                localized(value)
    for problem in problems:
        print(problem)
    return len(problems)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--demo", default=os.path.join(here, "..", "examples", "demo"))
    parser.add_argument("--check", action="store_true", help="decode every image with ffmpeg afterwards")
    parser.add_argument("--walkthrough-only", action="store_true")
    parser.add_argument("--event-clock-offset", type=int, default=0,
                        help="frames between an input line's frame and the clock its event sees")
    parser.add_argument("--resets-per-new-game", type=int, default=1,
                        help="how often one Reset message reshuffles a game")
    args = parser.parse_args()
    demo = os.path.normpath(args.demo)
    data = os.path.join(demo, "data")
    if not args.walkthrough_only:
        make_images(data)
        make_media(data)
    timeline = make_walkthrough(demo, args.event_clock_offset, args.resets_per_new_game)
    print("\n".join(timeline))
    total = sum(os.path.getsize(p) for p in WRITTEN)
    print("%d files, %.2f MB" % (len(WRITTEN), total / 1e6))
    if args.check and (check_images(data) + check_scripts(demo)):
        sys.exit("the title has problems")


if __name__ == "__main__":
    main()
