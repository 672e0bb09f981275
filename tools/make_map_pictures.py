#!/usr/bin/env python3
"""Writes the first campaign's world-map picture (RGBA PNG, 2400 x 600, drawn over a map of 4800 x 1200 world
units): the three lands of the campaign's chapters from west to east, the meadows of the first with its lake
and fields, the forest of the second beyond a river, and the ash-grey highlands of the third behind a ridge,
with the sea along the south. The nodes, roads and figures are drawn by the game over it. Run from anywhere;
the output is deterministic, so the committed file only changes when this script does."""

import math
import pathlib

from pngwrite import png

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"
WIDTH, HEIGHT = 2400, 600
ASPECT = WIDTH / HEIGHT


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3)) + (255,)


def noise(x, y):
    """A smooth, repeatable wobble in -1..1 from a few sines."""
    return (math.sin(x * 23.0 + y * 7.0) * 0.5 + math.sin(x * 51.0 - y * 37.0) * 0.3 + math.sin(x * 97.0 + y * 83.0) * 0.2)


def river_x(y):
    return 0.237 + 0.017 * math.sin(y * 9.0) + 0.007 * math.sin(y * 23.0)


def ridge_x(y):
    return 0.667 + 0.013 * math.sin(y * 13.0 + 1.0)


def land(x, y):
    """x, y in 0..1 from the top left of the map."""
    n = noise(x, y)
    coast = 0.9 + 0.03 * math.sin(x * 25.5) + 0.015 * n
    if y > coast:
        deep = (y - coast) / (1 - coast + 1e-6)
        return mix((74, 134, 176), (38, 78, 128), deep)
    if y > coast - 0.012:
        return (222, 204, 150, 255)
    rx = river_x(y)
    if abs(x - rx) < 0.005 + 0.0013 * math.sin(y * 31.0):
        return (88, 150, 196, 255)
    if x < rx:
        # The meadows: light green, a lake in the north-west and fields in strips.
        lake = math.hypot((x - 0.08) * ASPECT, y - 0.22)
        if lake < 0.1 + 0.01 * n:
            return mix((96, 160, 204), (70, 132, 184), lake / 0.1)
        if lake < 0.115 + 0.01 * n:
            return (206, 196, 140, 255)
        field = 0.16 < x < 0.22 and 0.62 < y < 0.8
        if field:
            stripe = int((x + y * 0.2) * 240) % 2
            return (196, 178, 92, 255) if stripe else (176, 160, 80, 255)
        return mix((128, 178, 92), (104, 156, 74), 0.5 + 0.5 * n)
    kx = ridge_x(y)
    if x < kx - 0.013:
        # The forest: dark green with the crowns of trees.
        cell_x, cell_y = x * 255.0, y * 64.0
        fx, fy = cell_x - math.floor(cell_x) - 0.5, cell_y - math.floor(cell_y) - 0.5
        crown = fx * fx + fy * fy < 0.16 + 0.05 * math.sin(math.floor(cell_x) * 12.9 + math.floor(cell_y) * 78.2)
        glade = math.hypot((x - 0.45) * ASPECT, y - 0.5) < 0.09
        if glade:
            return mix((120, 164, 88), (100, 146, 72), 0.5 + 0.5 * n)
        base = mix((52, 98, 58), (40, 80, 48), 0.5 + 0.5 * n)
        return mix(base, (30, 64, 38), 0.6) if crown else base
    if x < kx + 0.013:
        # The ridge between the second and the third land, with snow on its crest.
        crest = 1 - abs(x - kx) / 0.013
        if crest > 0.7 and (int(y * 90) % 3 != 0):
            return (236, 240, 244, 255)
        return mix((112, 104, 96), (150, 142, 132), crest)
    # The highlands: ash and rock, darker towards the east, with a few lava cracks.
    crack = abs(math.sin(x * 60.0 + math.sin(y * 11.0) * 2.0)) < 0.02 and x > 0.85 and y < 0.8
    if crack:
        return (214, 96, 48, 255)
    return mix((138, 126, 118), (92, 84, 86), (x - kx) / (1 - kx) + 0.15 * n)


def main():
    png(ASSETS / "Tome 1/Textures/WorldMap.png", WIDTH, HEIGHT, land)


if __name__ == "__main__":
    main()
