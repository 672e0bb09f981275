#!/usr/bin/env python3
"""Writes the start-up pictures (RGBA PNG): the loading curtain's background (1364 x 768, a hillside at dusk
under a banded sky) and the studio splash picture (1024 x 768, a shield on a dark field). Run from anywhere;
the output is deterministic, so the committed files only change when this script does."""

import math
import pathlib

from pngwrite import png

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"


def curtain(x, y):
    """Sky bands from violet at the top to amber at the horizon, two rolling hills, a pale moon."""
    hill_near = 0.78 - 0.06 * math.sin(x * 5.0 + 0.6)
    hill_far = 0.66 - 0.05 * math.sin(x * 3.1 + 2.0)
    if y > hill_near:
        shade = 1.0 - 0.6 * (y - hill_near) / (1.0 - hill_near + 1e-6)
        return (int(40 * shade), int(70 * shade), int(45 * shade), 255)
    if y > hill_far:
        return (58, 72, 88, 255)
    if math.hypot((x - 0.78) * 1.776, y - 0.2) < 0.06:
        return (238, 232, 210, 255)
    band = math.floor(y * 12) / 12
    return (int(70 + 150 * band), int(50 + 90 * band), int(110 - 40 * band), 255)


def splash(x, y):
    """A gold-rimmed shield with a chevron, centred on a dark blue field."""
    dx, dy = x - 0.5, y - 0.45
    inside = abs(dx) < 0.18 and -0.22 < dy < 0.12 or (dy >= 0.12 and math.hypot(dx, dy - 0.12) < 0.18 and dy < 0.30)
    if not inside:
        return (18, 24, 44, 255)
    edge = abs(dx) > 0.165 or dy < -0.205 or (dy >= 0.12 and math.hypot(dx, dy - 0.12) > 0.165)
    if edge:
        return (230, 186, 72, 255)
    if abs(dy + 0.02 - abs(dx) * 0.9) < 0.035:
        return (240, 236, 220, 255)
    return (150, 40, 46, 255)


def main():
    png(ASSETS / "Tome 1/Textures/LoaderBackground.png", 1364, 768, curtain)
    png(ASSETS / "Splash/studio.png", 1024, 768, splash)


if __name__ == "__main__":
    main()
