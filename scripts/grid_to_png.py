#!/usr/bin/env python3
"""Renders a screen grid written by screen_grids (JSON: rows of [character, PC attribute]) as a
PNG in the PC text palette that the program's colours stand for. Frames and blocks are drawn as
lines and rectangles so that they join from cell to cell; other characters come from a
monospaced font.
    grid_to_png.py GRID.json OUT.png"""
import json
import sys
import unicodedata

from PIL import Image, ImageDraw, ImageFont

# The 16 colours of a PC text screen, by PC colour index.
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
CELL_W, CELL_H, FONT_SIZE = 10, 20, 16
LINE = 2      # line width of frames
GAP = 3       # half the distance between the two lines of a double frame

WEIGHTS = {"LIGHT": 1, "SINGLE": 1, "HEAVY": 1, "DOUBLE": 2}
DIRECTIONS = {"UP": "U", "DOWN": "D", "LEFT": "L", "RIGHT": "R", "VERTICAL": "UD", "HORIZONTAL": "LR"}


def box_weights(ch):
    """{'U': w, 'D': w, 'L': w, 'R': w} for a box-drawing character, None for any other."""
    name = unicodedata.name(ch, "")
    if not name.startswith("BOX DRAWINGS ") or "ARC" in name or "DASH" in name or "DIAGONAL" in name:
        return None
    words = name[len("BOX DRAWINGS "):].split()
    weights = {"U": 0, "D": 0, "L": 0, "R": 0}
    if words[0] in WEIGHTS:   # "LIGHT DOWN AND RIGHT": one weight for every direction
        for word in words[1:]:
            for d in DIRECTIONS.get(word, ""):
                weights[d] = WEIGHTS[words[0]]
        return weights
    pending = ""              # "DOWN SINGLE AND RIGHT DOUBLE": each weight follows its directions
    for word in words:
        if word in DIRECTIONS:
            pending += DIRECTIONS[word]
        elif word in WEIGHTS:
            for d in pending:
                weights[d] = WEIGHTS[word]
            pending = ""
    return weights


def draw_box(draw, x, y, w, colour):
    cx, cy = x + CELL_W // 2, y + CELL_H // 2
    right, bottom = x + CELL_W - 1, y + CELL_H - 1
    U, D, L, R = w["U"], w["D"], w["L"], w["R"]

    def rect(x0, y0, x1, y1):
        draw.rectangle([min(x0, x1), min(y0, y1), max(x0, x1) + LINE - 1, max(y0, y1) + LINE - 1], fill=colour)

    def start(toward, inner, outer):
        """Where a line of a double segment begins at the centre: inside the crossing segment
        (inner side), at its outer line, or at the centre."""
        if inner:
            return toward * (GAP if inner == 2 else 0)
        if outer:
            return -toward * (GAP if outer == 2 else 0)
        return 0

    h2 = max(U, D) == 2
    v2 = max(L, R) == 2
    # Horizontal segments.
    for weight, edge, sign in ((R, right, 1), (L, x, -1)):
        if weight == 1:
            back = GAP if (h2 and not (L if sign > 0 else R)) else 0
            rect(cx - sign * back, cy, edge, cy)
        elif weight == 2:
            # upper line: inner when something comes from above
            rect(cx + sign * start(1, U, D), cy - GAP, edge, cy - GAP)
            rect(cx + sign * start(1, D, U), cy + GAP, edge, cy + GAP)
    # Vertical segments.
    for weight, edge, sign in ((D, bottom, 1), (U, y, -1)):
        if weight == 1:
            back = GAP if (v2 and not (U if sign > 0 else D)) else 0
            rect(cx, cy - sign * back, cx, edge)
        elif weight == 2:
            rect(cx - GAP, cy + sign * start(1, L, R), cx - GAP, edge)
            rect(cx + GAP, cy + sign * start(1, R, L), cx + GAP, edge)


def draw_block(draw, ch, x, y, fg, bg):
    """Block and shade characters; False for any other."""
    x1, y1 = x + CELL_W - 1, y + CELL_H - 1
    shades = {"░": 0.25, "▒": 0.5, "▓": 0.75}
    areas = {"█": (x, y, x1, y1), "▀": (x, y, x1, y + CELL_H // 2 - 1), "▄": (x, y + CELL_H // 2, x1, y1),
             "▌": (x, y, x + CELL_W // 2 - 1, y1), "▐": (x + CELL_W // 2, y, x1, y1)}
    if ch in areas:
        draw.rectangle(areas[ch], fill=fg)
        return True
    if ch in shades:
        a = shades[ch]
        draw.rectangle((x, y, x1, y1), fill=tuple(round(f * a + b * (1 - a)) for f, b in zip(fg, bg)))
        return True
    return False


def render(grid, out):
    font = ImageFont.truetype(FONT, FONT_SIZE)
    cols, rows = grid["cols"], grid["rows"]
    image = Image.new("RGB", (cols * CELL_W, rows * CELL_H))
    draw = ImageDraw.Draw(image)
    for r, row in enumerate(grid["cells"]):
        for c, (ch, attr) in enumerate(row):
            x, y = c * CELL_W, r * CELL_H
            fg, bg = PALETTE[attr & 0x0F], PALETTE[(attr >> 4) & 0x07]   # bit 7 is blink
            draw.rectangle((x, y, x + CELL_W - 1, y + CELL_H - 1), fill=bg)
            if ch == " " or draw_block(draw, ch, x, y, fg, bg):
                continue
            weights = box_weights(ch)
            if weights:
                draw_box(draw, x, y, weights, fg)
            else:
                draw.text((x + CELL_W / 2, y + CELL_H / 2), ch, font=font, fill=fg, anchor="mm")
    image.save(out)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: grid_to_png.py GRID.json OUT.png")
    with open(sys.argv[1], encoding="utf-8") as f:
        render(json.load(f), sys.argv[2])
