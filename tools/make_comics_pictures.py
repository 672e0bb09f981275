#!/usr/bin/env python3
"""Writes the first campaign's comic pages (RGBA PNG, 1364 x 768, painted for the comics screens' layout):
three opening pages (a valley at peace, the ash storm over burning villages, the young knight's road) and two
closing pages (snow peaks under a clear sky, the banners home at the castle). Run from anywhere; the output is
deterministic, so the committed files only change when this script does."""

import math
import pathlib

from pngwrite import png

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"
PAGES = ASSETS / "Tome 1/Textures/Comics"
WIDTH, HEIGHT = 1364, 768
ASPECT = WIDTH / HEIGHT


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3)) + (255,)


def castle(x, y, left, base, scale):
    """Whether (x, y) lies in a castle silhouette standing on `base` from `left`, `scale` wide."""
    u = (x - left) / scale
    if not 0 <= u <= 1:
        return False
    top = base - 0.16 * scale * ASPECT
    for tower in (0.0, 0.42, 0.84):
        if tower <= u <= tower + 0.16:
            merlon = int((u - tower) / 0.04) % 2 == 0
            return y > top - (0.05 if merlon else 0.035) * scale * ASPECT
    merlon = int(u / 0.05) % 2 == 0
    return y > top + (0.0 if merlon else 0.012) * scale * ASPECT


def valley(x, y):
    """Opening, page 1: a blue morning sky, a warm sun, green hills and a castle on the far ridge."""
    ridge = 0.55 - 0.05 * math.sin(x * 4.0 + 1.0)
    near = 0.74 - 0.07 * math.sin(x * 6.3 + 0.3)
    if y > near:
        return mix((98, 160, 72), (48, 96, 40), (y - near) / (1 - near))
    if castle(x, y, 0.58, ridge + 0.01, 0.16) and y < ridge + 0.02:
        return (92, 88, 110, 255)
    if y > ridge:
        return mix((132, 178, 110), (86, 140, 80), (y - ridge) / (near - ridge))
    if math.hypot((x - 0.2) * ASPECT, y - 0.2) < 0.07:
        return (255, 238, 170, 255)
    return mix((120, 176, 232), (214, 232, 244), y / ridge)


def storm(x, y):
    """Opening, page 2: ash clouds over a red night, black houses with burning windows below."""
    cloud = 0.5 + 0.5 * math.sin(x * 9.0 + math.sin(y * 14.0) * 1.4) * math.cos(y * 11.0 - x * 3.0)
    ground = 0.78
    if y > ground:
        return mix((40, 22, 18), (16, 10, 10), (y - ground) / (1 - ground))
    house = int(x * 14)
    roof = ground - 0.1 - 0.04 * ((house * 7) % 3)
    local = x * 14 - house
    if house % 2 == 0 and y > roof + abs(local - 0.5) * 0.12:
        window = abs(local - 0.5) < 0.12 and roof + 0.07 < y < roof + 0.1
        return (255, 150, 40, 255) if window else (24, 14, 14, 255)
    if y < 0.45 and cloud > 0.55:
        return mix((70, 62, 64), (40, 36, 40), cloud)
    return mix((90, 20, 20), (236, 120, 44), y / ground)


def road(x, y):
    """Opening, page 3: dusk over fields, a road winding to the horizon and a blue banner on its pole."""
    horizon = 0.5
    if 0.73 < x < 0.735 and 0.3 < y < 0.62:
        return (70, 52, 34, 255)
    if 0.735 <= x < 0.8 and 0.3 < y < 0.36 + 0.01 * math.sin(x * 90):
        return (50, 90, 200, 255)
    if y < horizon:
        if (int(x * 97) * 31 + int(y * 53) * 17) % 211 == 0 and 0.01 < y < 0.3:
            return (250, 246, 220, 255)
        return mix((38, 40, 92), (210, 120, 90), y / horizon)
    depth = (y - horizon) / (1 - horizon)
    centre = 0.5 + 0.18 * math.sin(depth * 5.0) * depth
    half = 0.01 + 0.22 * depth
    if abs(x - centre) < half:
        return mix((170, 140, 100), (120, 96, 70), depth)
    return mix((86, 110, 60), (52, 76, 40), depth)


def peaks(x, y):
    """Closing, page 1: white peaks with blue shadows under a clear winter sky."""
    height = 0.42 + 0.2 * abs(math.sin(x * 5.5)) - 0.12 * abs(math.sin(x * 13.0 + 1.0))
    if y > height:
        snow_line = height + 0.1
        lit = math.sin(x * 5.5) > 0
        if y < snow_line:
            return (244, 248, 252, 255) if lit else (180, 200, 228, 255)
        return mix((120, 136, 160), (70, 84, 110), (y - snow_line) / (1 - snow_line))
    return mix((60, 120, 200), (200, 226, 246), y / height)


def homecoming(x, y):
    """Closing, page 2: the castle at sunset with banners on its towers, stars coming out."""
    base = 0.72
    if y > base:
        return mix((58, 70, 48), (28, 34, 26), (y - base) / (1 - base))
    if castle(x, y, 0.3, base, 0.4):
        return (44, 36, 56, 255)
    for pole in (0.33, 0.498, 0.666):
        top = base - 0.16 * 0.4 * ASPECT - 0.05 * 0.4 * ASPECT
        if pole <= x < pole + 0.003 and top - 0.1 < y < top:
            return (40, 30, 30, 255)
        if pole + 0.003 <= x < pole + 0.04 and top - 0.1 < y < top - 0.065:
            return (200, 40, 50, 255)
    if 0.01 < y < 0.3 and (int(x * 131) * 13 + int(y * 71) * 29) % 173 == 0:
        return (255, 250, 230, 255)
    return mix((40, 30, 80), (250, 160, 80), y / base)


def main():
    png(PAGES / "Start1.png", WIDTH, HEIGHT, valley)
    png(PAGES / "Start2.png", WIDTH, HEIGHT, storm)
    png(PAGES / "Start3.png", WIDTH, HEIGHT, road)
    png(PAGES / "End1.png", WIDTH, HEIGHT, peaks)
    png(PAGES / "End2.png", WIDTH, HEIGHT, homecoming)


if __name__ == "__main__":
    main()
