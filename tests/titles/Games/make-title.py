#!/usr/bin/env python3
"""Writes the games test title's pictures and its input: the moves are worked
out from the games' rules and the runtime's random generator, assuming that
an event on the line of frame N is handled while the fixed clock reads
N x 10 ms."""
import collections
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write_rle8(path, width, height, pixel, palette):
    """An 8-bit run-length BMP; pixel(x, y) gives a palette index."""
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = [pixel(x, y) for x in range(width)]
        x = 0
        while x < width:
            run = 1
            while x + run < width and run < 255 and row[x + run] == row[x]:
                run += 1
            data += bytes((run, row[x]))
            x += run
        # Each row ends with an end of line, the last with the end of the bitmap.
        data += b"\x00\x00" if y > 0 else b"\x00\x01"
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette) + bytes(4 * (256 - len(palette)))
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(data), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(header + info + colours + bytes(data))


def make_pictures():
    data = os.path.join(HERE, "data")
    # The board: four quadrants of their own colours, each with a dot in a
    # different corner, so that every tile's place shows.
    board = [(220, 60, 60), (60, 180, 70), (70, 90, 220), (230, 200, 60), (250, 250, 250)]

    def board_pixel(x, y):
        q = (y // 30) * 2 + x // 30
        cx, cy = x % 30, y % 30
        corner = [(3, 3), (20, 3), (3, 20), (20, 20)][q]
        if corner[0] <= cx < corner[0] + 7 and corner[1] <= cy < corner[1] + 7:
            return 4
        return q

    write_rle8(os.path.join(data, "Board.bmp"), 60, 60, board_pixel, board)
    # A pad: three positions of 20 x 20 stacked, each a colour with a bar
    # whose length is its number.
    pads = [(200, 50, 50), (50, 170, 60), (60, 80, 210), (255, 255, 255)]

    def pad_pixel(x, y):
        position = y // 20
        if 8 <= y % 20 < 12 and 2 <= x < 2 + 5 * (position + 1):
            return 3
        return position

    write_rle8(os.path.join(data, "Pads.bmp"), 20, 60, pad_pixel, pads)
    # The cursor sheet: 24 x 6 cells of 26 pixels, each a small white arrow
    # on the key colour.
    cursor = [(255, 0, 255), (255, 255, 255), (0, 0, 0)]

    def cursor_pixel(x, y):
        cx, cy = x % 26, y % 26
        if cx <= cy < 12 and cx < 8:
            return 2 if cx == 0 or cy == 11 or cx == cy else 1
        return 0

    write_rle8(os.path.join(data, "Cursor.bmp"), 24 * 26, 6 * 26, cursor_pixel, cursor)


class Generator:
    def __init__(self):
        self.state = 1

    def seed(self, value):
        self.state = value & 0xFFFFFFFF

    def draw(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF


def shuffle(rng, now, board, hole, cols, rows):
    rng.seed(now)
    while True:
        forbidden, moves = None, 0
        while moves < 500:
            d = rng.draw() % 4
            if d == forbidden:
                continue
            hc, hr = hole
            tc, tr = {0: (hc, hr - 1), 1: (hc, hr + 1), 2: (hc - 1, hr), 3: (hc + 1, hr)}[d]
            if not (0 <= tc < cols and 0 <= tr < rows):
                continue
            board[hr * cols + hc], board[tr * cols + tc] = board[tr * cols + tc], board[hr * cols + hc]
            hole, moves, forbidden = (tc, tr), moves + 1, d ^ 1
        if board != sorted(board):
            return hole


def solve(board, hole, cols, rows):
    start, goal = (tuple(board), hole), tuple(sorted(board))
    seen, queue = {start: None}, collections.deque([start])
    while queue:
        state = queue.popleft()
        tiles, (hc, hr) = state
        if tiles == goal:
            break
        for tc, tr in ((hc, hr - 1), (hc, hr + 1), (hc - 1, hr), (hc + 1, hr)):
            if 0 <= tc < cols and 0 <= tr < rows:
                t = list(tiles)
                t[hr * cols + hc], t[tr * cols + tc] = t[tr * cols + tc], t[hr * cols + hc]
                if (tuple(t), (tc, tr)) not in seen:
                    seen[(tuple(t), (tc, tr))] = (state, (tc, tr))
                    queue.append((tuple(t), (tc, tr)))
    path, state = [], next(s for s in seen if s[0] == goal)
    while seen[state] is not None:
        state, cell = seen[state]
        path.append(cell)
    return path[::-1]


def make_input():
    lines, moments = [], []
    frame = 0

    def click(x, y):
        nonlocal frame
        lines.extend(["%d move %d %d" % (frame, x, y), "%d down %d %d" % (frame + 3, x, y),
                      "%d up %d %d" % (frame + 5, x, y)])
        up = frame + 5
        frame += 10
        return up * 10

    def wait(frames):
        nonlocal frame
        frame += frames

    def mark(name):
        moments.append((frame, name))

    new_game, next_screen = (250, 30), (290, 140)
    rng = Generator()

    # The puzzle: 2 x 2, the hole at the bottom right, tiles of 30 at (20, 20).
    wait(10)
    now = click(*new_game)
    board, hole = [0, 1, 2, 3], (1, 1)
    hole = shuffle(rng, now, board, hole, 2, 2)
    wait(10)
    mark("puzzle-shuffled")
    for c, r in solve(board, hole, 2, 2):
        click(20 + 30 * c + 15, 20 + 30 * r + 15)
    wait(10)
    mark("puzzle-won")
    click(*next_screen)
    wait(10)

    # The sequence: two buttons at (20, 20) and (80, 20), 3 steps in 2 stages
    # (1, then 3); a lit step lasts until more than 1500 ms have passed, a dark
    # one until more than 500 ms.
    buttons = [(40, 40), (100, 40)]

    def draw_sequence(now):
        rng.seed(now + rng.draw())
        return [rng.draw() % 2 for _ in range(3)]

    def show(steps):
        return 151 + (steps - 1) * 201

    now = click(*new_game)
    sequence = draw_sequence(now)
    wait(show(1) + 20)
    click(*buttons[1 - sequence[0]])
    wait(10)
    mark("simon-lost")
    now = click(*new_game)
    sequence = draw_sequence(now)
    wait(60)
    mark("simon-showing")
    wait(show(1) + 20 - 60)
    click(*buttons[sequence[0]])
    wait(show(3) + 20)
    for step in sequence:
        click(*buttons[step])
    wait(10)
    mark("simon-won")
    click(*next_screen)
    wait(10)

    # The lock: two pads of three positions opening at 2, 1; the buttons above
    # them turn them forward. The reset draws on without seeding.
    code = (2, 1)
    click(*new_game)
    while True:
        values = [rng.draw() % 3 for _ in code]
        if tuple(values) != code:
            break
    wait(10)
    mark("lock-shuffled")
    for k, (v, c) in enumerate(zip(values, code)):
        for _ in range((c - v) % 3):
            click(30 + 40 * k, 25)
    wait(10)
    mark("lock-open")
    click(*next_screen)
    wait(20)
    lines.append("%d close" % frame)

    with open(os.path.join(HERE, "input.txt"), "w") as f:
        f.write("\n".join(sorted(lines, key=lambda l: int(l.split()[0]))) + "\n")
    with open(os.path.join(HERE, "moments.txt"), "w") as f:
        f.write("".join("%d %s\n" % m for m in moments))


if __name__ == "__main__":
    make_pictures()
    make_input()
