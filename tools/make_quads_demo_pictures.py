#!/usr/bin/env python3
"""Writes the pictures of the demo's quads (RGBA PNG): the full-screen backdrop (160 x 90, stretched to the
screen), a night-blue sky darkening downwards with a glow over soft hills; and the fill bar's atlas texture
(256 x 32), a rounded gauge from green to gold with a pale rim. The output is deterministic, so the committed
files only change when this script does."""

import math
import pathlib

from pngwrite import png

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"


def mix(a, b, t):
    return tuple(round(p + (q - p) * t) for p, q in zip(a, b))


def backdrop(x, y):
    sky = mix((44, 58, 92), (22, 28, 44), min(1.0, y / 0.7))
    glow = math.exp(-((y - 0.62) / 0.12) ** 2) * 0.35
    sky = mix(sky, (120, 96, 140), glow)
    hill = 0.74 + 0.05 * math.sin(x * 7.0) + 0.03 * math.sin(x * 17.0 + 1.3)
    if y > hill:
        return mix((26, 34, 40), (14, 18, 24), min(1.0, (y - hill) / 0.2)) + (255,)
    return sky + (255,)


def bar(x, y):
    """A capsule 256 x 32: rounded ends of radius 16 pixels, a 2-pixel pale rim, a gradient fill."""
    px, py = x * 256, y * 32
    cx = min(max(px, 16), 240)
    d = math.hypot(px - cx, py - 16)
    if d > 15.5:
        return (0, 0, 0, 0)
    if d > 13.5:
        return (236, 228, 196, 255)
    fill = mix((64, 196, 96), (240, 200, 64), x)
    shine = 1.0 - 0.35 * abs(y - 0.35) * 2
    return tuple(min(255, round(c * shine)) for c in fill) + (255,)


def main():
    png(ASSETS / "textures" / "demo" / "backdrop.png", 160, 90, backdrop)
    png(ASSETS / "SpriteBundles" / "Atlases" / "DemoBar.png", 256, 32, bar)


if __name__ == "__main__":
    main()
