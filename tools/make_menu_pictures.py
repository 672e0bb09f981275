#!/usr/bin/env python3
"""Writes the first campaign's main-menu background (RGBA PNG, 1364 x 768): a keep on a rocky hill against a
night sky with a crescent moon, dark enough that the menu's panels stand out on it. Run from anywhere; the
output is deterministic, so the committed file only changes when this script does."""

import math
import pathlib

from pngwrite import png

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"
ASPECT = 1364 / 768


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3)) + (255,)


def menu(x, y):
    """The hill rises to the right; the keep's towers stand on it; stars and a crescent in the sky."""
    hill = 0.62 - 0.22 * math.exp(-((x - 0.78) ** 2) / 0.03) - 0.03 * math.sin(x * 11.0)
    if y > hill:
        return mix((44, 40, 58), (14, 12, 20), (y - hill) / (1 - hill + 1e-6))
    keep_left, keep_right = 0.70, 0.86
    if keep_left < x < keep_right and y > hill - 0.24:
        tower = x < keep_left + 0.03 or x > keep_right - 0.03 or abs(x - 0.78) < 0.015
        top = hill - (0.24 if tower else 0.16)
        if y > top:
            lit = abs(x - 0.745) < 0.006 and hill - 0.12 < y < hill - 0.09
            return (250, 200, 110, 255) if lit else (24, 22, 34, 255)
    moon = math.hypot((x - 0.2) * ASPECT, y - 0.18)
    if moon < 0.07 and math.hypot((x - 0.215) * ASPECT, y - 0.165) > 0.065:
        return (244, 236, 204, 255)
    if 0.01 < y < 0.55 and x > 0.01 and (int(x * 151) * 17 + int(y * 83) * 31) % 197 == 0:
        return (236, 232, 214, 255)
    return mix((14, 18, 40), (58, 52, 92), y / hill)


def main():
    png(ASSETS / "Tome 1/Textures/MenuBackground.png", 1364, 768, menu)


if __name__ == "__main__":
    main()
