#!/usr/bin/env python3
"""Writes the program's icon (RGBA PNG, 256 x 256) for the desktop entry: a gold hexagon on a night-blue
rounded square with a red chevron, the game's colours. Deterministic, so the committed file only changes
when this script does."""

import math
import pathlib

from pngwrite import png

OUT = pathlib.Path(__file__).resolve().parent.parent / "packaging" / "linux" / "org.kestrava.Kestrava.png"


def inside_hexagon(x, y, radius):
    """A hexagon with flat sides left and right, centred on the middle."""
    dx, dy = abs(x - 0.5), abs(y - 0.5)
    return dy <= radius * math.sqrt(3) / 2 and dx * math.sqrt(3) / 2 + dy / 2 <= radius * math.sqrt(3) / 2


def icon(x, y):
    # The rounded square.
    cx, cy = min(max(x, 0.12), 0.88), min(max(y, 0.12), 0.88)
    if math.hypot(x - cx, y - cy) > 0.1:
        return (0, 0, 0, 0)
    colour = (int(28 + 30 * y), int(36 + 30 * y), int(70 + 40 * y), 255)
    if inside_hexagon(x, y, 0.36):
        colour = (236, 186, 64, 255)
    if inside_hexagon(x, y, 0.30):
        colour = (46, 70, 130, 255)
    # The chevron: two bars meeting below the middle.
    t = abs(x - 0.5)
    if t < 0.2 and abs(y - (0.42 + t * 0.8)) < 0.06:
        colour = (214, 64, 58, 255)
    return colour


def main():
    png(OUT, 256, 256, icon)


if __name__ == "__main__":
    main()
