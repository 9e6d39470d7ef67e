#!/usr/bin/env python3
"""Draws MAINICON, the application icon, and writes it three ways from one
32 x 32 picture in the 16 standard colours:

  ohmcalc.ico     4 bits a pixel with a transparency mask (the Windows resource)
  ohmcalc-32.png  the same pixels for desktops and the Qt resource
  ohmcalc.svg     the same pixels as squares, scalable

The picture: a blue metal-film resistor with brown, black, red and gold bands
on silver leads, under a navy capital omega. Run it from anywhere; it writes
next to itself. Standard library only.
"""
import os
import struct
import zlib

SIZE = 32
# The 16 colours of the standard palette, in palette order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, BROWN, NAVY, SILVER, GREY, RED, BLUE, CYAN, WHITE, GOLD = 0, 1, 4, 7, 8, 9, 12, 14, 15, 3

OMEGA = [
    "....XXXXXX....",
    "..XXXXXXXXXX..",
    ".XXXX....XXXX.",
    "XXX........XXX",
    "XXX........XXX",
    "XXX........XXX",
    "XXX........XXX",
    ".XXX......XXX.",
    "..XXX....XXX..",
    "...XX....XX...",
    "XXXXX....XXXXX",
    "XXXXX....XXXXX",
]


def draw():
    pixels = [[None] * SIZE for _ in range(SIZE)]
    # Step 1: the omega, centred, rows 2 to 13.
    left = (SIZE - len(OMEGA[0])) // 2
    for y, row in enumerate(OMEGA):
        for x, cell in enumerate(row):
            if cell == "X":
                pixels[2 + y][left + x] = NAVY
    # Step 2: the leads, silver with a grey underside, across the whole width.
    for x in range(1, SIZE - 1):
        pixels[21][x] = SILVER
        pixels[22][x] = SILVER
        pixels[23][x] = GREY
    # Step 3: the body, a rounded box outlined in black, cyan with a blue
    # lower half for depth.
    top, bottom, body_left, body_right = 17, 27, 7, 24
    for y in range(top, bottom + 1):
        for x in range(body_left, body_right + 1):
            corner = (y in (top, bottom)) and (x in (body_left, body_right))
            if corner:
                continue
            edge = y in (top, bottom) or x in (body_left, body_right)
            pixels[y][x] = BLACK if edge else (CYAN if y < 23 else BLUE)
    # Step 4: the colour bands: 1, 0, x100 (1 kilohm), 5 % tolerance.
    for x0, colour in ((10, BROWN), (13, BLACK), (16, RED), (21, GOLD)):
        for y in range(top + 1, bottom):
            for x in (x0, x0 + 1):
                pixels[y][x] = colour
    # Step 5: a white highlight along the top of the body.
    for x in range(body_left + 1, body_right):
        if pixels[top + 1][x] in (CYAN, BLUE):
            pixels[top + 1][x] = WHITE
    return pixels


def write_ico(pixels, path):
    xor_rows, and_rows = [], []
    for row in reversed(pixels):  # bottom-up
        packed = bytearray()
        for x in range(0, SIZE, 2):
            hi = row[x] if row[x] is not None else 0
            lo = row[x + 1] if row[x + 1] is not None else 0
            packed.append((hi << 4) | lo)
        xor_rows.append(bytes(packed))
        mask = 0
        for x in range(SIZE):
            if row[x] is None:
                mask |= 1 << (SIZE - 1 - x)
        and_rows.append(struct.pack(">I", mask))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack(
        "<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(directory + image)


def write_png(pixels, path):
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for cell in row:
            raw += bytes(PALETTE[cell]) + b"\xff" if cell is not None else b"\0\0\0\0"

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_svg(pixels, path):
    lines = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32"'
        ' shape-rendering="crispEdges">',
        "<title>ohmcalc</title>",
    ]
    for y, row in enumerate(pixels):
        x = 0
        while x < SIZE:
            cell = row[x]
            run = 1
            while x + run < SIZE and row[x + run] == cell:
                run += 1
            if cell is not None:
                r, g, b = PALETTE[cell]
                lines.append(f'<rect x="{x}" y="{y}" width="{run}" height="1" '
                             f'fill="#{r:02x}{g:02x}{b:02x}"/>')
            x += run
    lines.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    pixels = draw()
    write_ico(pixels, os.path.join(here, "ohmcalc.ico"))
    write_png(pixels, os.path.join(here, "ohmcalc-32.png"))
    write_svg(pixels, os.path.join(here, "ohmcalc.svg"))


if __name__ == "__main__":
    main()
