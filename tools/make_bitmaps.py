#!/usr/bin/env python3
"""Draws the plug-in's toolbar pictures and writes them as Windows BMP files.

The picture is a magnifying glass held over lines of text, with the word under
the lens shown enlarged. It is drawn at 16x16 and 24x24, each once with an
8-bit colour table and once as 24-bit colour:

    bitmap103.bmp  16x16, 8 bits per pixel
    bitmap104.bmp  24x24, 8 bits per pixel
    bitmap109.bmp  16x16, 24 bits per pixel
    bitmap110.bmp  24x24, 24 bits per pixel

The background is magenta, which hosts treat as transparent. Shapes have hard
edges (no blending with the background), so no pinkish fringe shows once the
magenta is keyed out, and every pixel is an exact colour-table entry.

The output depends only on this file: running it twice gives the same bytes.

Usage: tools/make_bitmaps.py [output-directory]
(default: src/plugin/resources in this repository)
"""

import os
import struct
import sys

# Colours, all taken from the 6x6x6 cube of the colour table below.
MAGENTA = (0xFF, 0x00, 0xFF)   # background, keyed out by the host
TEXT = (0x66, 0x66, 0x66)      # ordinary text lines
LENS = (0xCC, 0xFF, 0xFF)      # glass
WORD = (0x00, 0x33, 0x99)      # the enlarged word seen through the glass
RIM = (0x33, 0x33, 0x33)       # frame of the lens
SHINE = (0xFF, 0xFF, 0xFF)     # reflection on the glass
HANDLE = (0x99, 0x33, 0x00)    # handle
HANDLE_LIGHT = (0xCC, 0x66, 0x00)  # lit side of the handle

# Geometry on a 16x16 design grid; larger sizes scale it.
DESIGN = 16.0
LENS_X, LENS_Y = 6.5, 6.5
RIM_OUTER, RIM_INNER = 5.3, 3.9
# Text lines as (top, bottom, [(left, right), ...]) in design units.
TEXT_LINES = (
    (1.0, 2.5, ((0.5, 6.0), (7.5, 15.5))),
    (5.0, 6.5, ((0.5, 4.0), (5.5, 15.5))),
    (9.0, 10.5, ((0.5, 8.5), (10.0, 14.0))),
    (13.0, 14.5, ((0.5, 5.0), (6.5, 10.0))),
)
# The enlarged word inside the glass.
WORD_BOX = (3.0, 5.3, 10.0, 7.9)   # left, top, right, bottom
# Handle: a thick segment from the rim out to the lower right corner.
HANDLE_FROM = (10.2, 10.2)
HANDLE_TO = (15.2, 15.2)
HANDLE_HALF_WIDTH = 1.45
# Reflection: a small spot at the upper left of the glass.
SHINE_X, SHINE_Y, SHINE_R = 4.6, 4.4, 0.95

SUBSAMPLES = 4  # per axis, per pixel


def _dist2(x0, y0, x1, y1):
    return (x0 - x1) ** 2 + (y0 - y1) ** 2


def _segment_dist2(px, py, a, b):
    """Squared distance from point (px, py) to the segment a-b."""
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return _dist2(px, py, ax + t * dx, ay + t * dy)


def colour_at(x, y):
    """Colour of the picture at design coordinates (x, y); y grows downwards."""
    d2 = _dist2(x, y, LENS_X, LENS_Y)
    if d2 <= RIM_INNER ** 2:
        if _dist2(x, y, SHINE_X, SHINE_Y) <= SHINE_R ** 2:
            return SHINE
        left, top, right, bottom = WORD_BOX
        if left <= x <= right and top <= y <= bottom:
            return WORD
        return LENS
    if d2 <= RIM_OUTER ** 2:
        return RIM
    if _segment_dist2(x, y, HANDLE_FROM, HANDLE_TO) <= HANDLE_HALF_WIDTH ** 2:
        # The half of the handle towards the upper right catches the light.
        return HANDLE_LIGHT if x - y > 0.35 else HANDLE
    for top, bottom, words in TEXT_LINES:
        if top <= y <= bottom:
            for left, right in words:
                if left <= x <= right:
                    return TEXT
    return MAGENTA


# Precedence when two colours cover the same number of sub-samples of a pixel:
# details win over large areas so thin strokes survive at 16x16.
_PRECEDENCE = (SHINE, WORD, RIM, HANDLE_LIGHT, HANDLE, LENS, TEXT, MAGENTA)


def render(size):
    """Returns rows (top row first) of RGB tuples for a size x size picture.

    Each pixel takes the colour that covers most of its sub-samples, so every
    pixel is one of the picture's exact colours.
    """
    scale = DESIGN / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            counts = {}
            for sy in range(SUBSAMPLES):
                for sx in range(SUBSAMPLES):
                    x = (px + (sx + 0.5) / SUBSAMPLES) * scale
                    y = (py + (sy + 0.5) / SUBSAMPLES) * scale
                    c = colour_at(x, y)
                    counts[c] = counts.get(c, 0) + 1
            best = max(counts.values())
            row.append(next(c for c in _PRECEDENCE if counts.get(c) == best))
        rows.append(row)
    return rows


def colour_table():
    """The 256-entry colour table for the 8-bit pictures.

    Entries 0-215 are the 6x6x6 colour cube (steps of 0x33), 216-255 a grey
    ramp between black and white, excluding the two ends already in the cube.
    """
    table = []
    for r in range(6):
        for g in range(6):
            for b in range(6):
                table.append((r * 0x33, g * 0x33, b * 0x33))
    for i in range(1, 41):
        v = (i * 255 + 20) // 41
        table.append((v, v, v))
    assert len(table) == 256
    return table


def _row_stride(width, bits):
    return (width * bits + 31) // 32 * 4


def bmp_bytes(rows, bits):
    """Encodes rows of RGB tuples as a BMP file with 8 or 24 bits per pixel."""
    height = len(rows)
    width = len(rows[0])
    stride = _row_stride(width, bits)
    pad = b"\0" * (stride - (width * bits) // 8)

    if bits == 8:
        table = colour_table()
        index = {}
        for i, c in enumerate(table):
            index.setdefault(c, i)
        palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in table)
        clr_used = 256
    elif bits == 24:
        palette = b""
        clr_used = 0
    else:
        raise ValueError("unsupported bit depth %d" % bits)

    pixels = bytearray()
    for row in reversed(rows):  # BMP rows run bottom-up
        for r, g, b in row:
            if bits == 8:
                pixels.append(index[(r, g, b)])
            else:
                pixels += bytes((b, g, r))
        pixels += pad
    assert len(pixels) == stride * height

    info_header = struct.pack(
        "<IiiHHIIiiII",
        40,            # biSize
        width,         # biWidth
        height,        # biHeight (positive: bottom-up)
        1,             # biPlanes
        bits,          # biBitCount
        0,             # biCompression = BI_RGB
        len(pixels),   # biSizeImage
        0,             # biXPelsPerMeter
        0,             # biYPelsPerMeter
        clr_used,      # biClrUsed
        0,             # biClrImportant
    )
    offset = 14 + len(info_header) + len(palette)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return file_header + info_header + palette + bytes(pixels)


OUTPUTS = (
    ("bitmap103.bmp", 16, 8),
    ("bitmap104.bmp", 24, 8),
    ("bitmap109.bmp", 16, 24),
    ("bitmap110.bmp", 24, 24),
)


def main(argv):
    if len(argv) > 2:
        sys.stderr.write("usage: %s [output-directory]\n" % argv[0])
        return 2
    if len(argv) == 2:
        out_dir = argv[1]
    else:
        root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        out_dir = os.path.join(root, "src", "plugin", "resources")
    os.makedirs(out_dir, exist_ok=True)
    pictures = {}
    for name, size, bits in OUTPUTS:
        if size not in pictures:
            pictures[size] = render(size)
        path = os.path.join(out_dir, name)
        with open(path, "wb") as f:
            f.write(bmp_bytes(pictures[size], bits))
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
