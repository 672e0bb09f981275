#!/usr/bin/env python3
"""Writes tests/input/tutorial4.txt, the taps that play the lesson of rage and spells (b1_mission_tutorial4,
seed 1, 1366 x 768) to its end, from the geometry of the board, the battle's buttons and the rage popup.
The frames at which the taps fall were read from the battle's story of the same run; a change of the
mission, the battle's pace or the layout calls for new ones. Deterministic, so the committed script only
changes when this file does."""

import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "tests" / "input" / "tutorial4.txt"

# The screen shows the world at one pixel per unit, the origin at its middle and y upwards.
WIDTH, HEIGHT = 1366, 768


def pixel(x, y):
    return round(WIDTH / 2 + x), round(HEIGHT / 2 - y)


# The board (its centre at (0, 20), 11 columns, 7 rows of tiles 100 wide, rows 64 apart, each shifted half a
# tile to the left of the one below).
def tile(x, y):
    return pixel(-500 + 50 * (2 * x - y + 1), -172 + 64 * y)


DEFEND = pixel(420, -320)  # the battle's defence button
RAGE = pixel(-560, -300)  # the rage button
FIRST_SPELL = pixel(-200, -10)  # the rage popup's first place: the hero's first spell slot, the fire arrow
OK = pixel(0, -208)  # the end-of-battle window's OK


def tap(frame, at):
    return f"{frame} tap {at[0]} {at[1]}"


def main():
    lines = [
        "# The lesson of rage and spells, played by taps (made by tools/make_tutorial4_input.py): the hero's two",
        "# stacks of archers defend at every choice while the enemy's blows raise her rage (a tap on the defence",
        "# button every 20 frames; while nobody chooses it does nothing, and once the rage pays for the fire arrow",
        "# the lesson refuses it); then the rage button, the fire arrow in the popup, and the wolf at (3, 4) as its",
        "# target; then the archers shoot the bandit at (5, 5), which paid with blood for its fury, and the archer",
        "# bandit, which whistled to its band and steps to (5, 0); then the end-of-battle window's OK. Tiles are",
        "# board indexes [x, y].",
    ]
    lines += [tap(frame, DEFEND) for frame in range(200, 2111, 20)]
    lines += ["# The rage button, the fire arrow, its target.", tap(2150, RAGE), tap(2210, FIRST_SPELL), tap(2270, tile(3, 4))]
    lines += ["# The bandit, then the archer bandit."]
    lines += [tap(frame, tile(5, 5)) for frame in range(2330, 2391, 20)]
    lines += [tap(frame, tile(5, 0)) for frame in range(2410, 2811, 20)]
    lines += ["# The end-of-battle window's OK.", tap(3010, OK)]
    OUT.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
