#!/usr/bin/env python3
"""Writes the demo pictures (RGBA PNG): the emblem the fading demo panel shows, at the plain size and at
twice the size for retina screens. Run from anywhere; the output is deterministic, so the committed files
only change when this script does."""

import math
import pathlib

from pngwrite import png

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"


def emblem(x, y):
    """A diamond with a gold rim, a blue field fading downwards and a pale ring in the middle."""
    dx, dy = abs(x - 0.5), abs(y - 0.5)
    d = dx + dy
    if d > 0.48:
        return (0, 0, 0, 0)
    if d > 0.42:
        return (240, 190, 70, 255)
    r = math.hypot(x - 0.5, y - 0.5)
    if 0.13 < r < 0.19:
        return (235, 240, 255, 255)
    shade = 1.0 - 0.5 * y
    return (int(60 * shade), int(120 * shade), int(230 * shade), 255)


def main():
    png(ASSETS / "textures/demo/emblem.png", 96, 96, emblem)
    png(ASSETS / "textures/demo/emblem@2x.png", 192, 192, emblem)


if __name__ == "__main__":
    main()
