#!/usr/bin/env python3
"""Writes the player's icon: data/icons/kolvo-player.svg and the PNG sizes
below data/icons/hicolor, drawn from the same shapes (plain Python, no
libraries). The outputs are committed; run this after changing the shapes."""
import os
import struct
import zlib

# Shapes on a 256 x 256 canvas, painted in order: (kind, geometry, colour).
SHAPES = [
    ("rect", (8, 8, 240, 240, 48), (0x1D, 0x35, 0x57)),    # the tile
    ("rect", (36, 52, 184, 132, 14), (0xF1, 0xFA, 0xEE)),  # a screen
    ("triangle", ((106, 82), (106, 154), (166, 118)), (0xE6, 0x39, 0x46)),  # play
    ("rect", (92, 198, 72, 16, 8), (0xA8, 0xDA, 0xDC)),    # its stand
]
SIZES = [16, 24, 32, 48, 64, 128, 256]


def svg():
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">']
    for kind, geometry, colour in SHAPES:
        fill = "#%02x%02x%02x" % colour
        if kind == "rect":
            x, y, w, h, r = geometry
            parts.append(f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}"/>')
        else:
            points = " ".join(f"{px},{py}" for px, py in geometry)
            parts.append(f'  <polygon points="{points}" fill="{fill}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def inside(kind, geometry, x, y):
    if kind == "rect":
        left, top, w, h, r = geometry
        right, bottom = left + w, top + h
        if not (left <= x <= right and top <= y <= bottom):
            return False
        cx = min(max(x, left + r), right - r)
        cy = min(max(y, top + r), bottom - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    (ax, ay), (bx, by), (qx, qy) = geometry
    def side(px, py, ex, ey, fx, fy):
        return (fx - ex) * (py - ey) - (fy - ey) * (px - ex)
    d1, d2, d3 = side(x, y, ax, ay, bx, by), side(x, y, bx, by, qx, qy), side(x, y, qx, qy, ax, ay)
    return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)


def raster(size, samples=4):
    rows = []
    step = 256.0 / size / samples
    for row in range(size):
        line = bytearray([0])
        for column in range(size):
            r = g = b = a = 0.0
            for sy in range(samples):
                for sx in range(samples):
                    x = (column * samples + sx + 0.5) * step
                    y = (row * samples + sy + 0.5) * step
                    colour = None
                    for kind, geometry, fill in SHAPES:
                        if inside(kind, geometry, x, y):
                            colour = fill
                    if colour:
                        r += colour[0]; g += colour[1]; b += colour[2]; a += 255
            n = samples * samples
            if a:
                # Colours are averaged over the covered samples only.
                covered = a / 255
                line += bytes([round(r / covered), round(g / covered), round(b / covered), round(a / n)])
            else:
                line += bytes(4)
        rows.append(bytes(line))
    return rows


def png(size, rows):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "icons")
    os.makedirs(root, exist_ok=True)
    with open(os.path.join(root, "kolvo-player.svg"), "w") as out:
        out.write(svg())
    for size in SIZES:
        folder = os.path.join(root, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "kolvo-player.png"), "wb") as out:
            out.write(png(size, raster(size)))


if __name__ == "__main__":
    main()
