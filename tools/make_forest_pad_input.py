#!/usr/bin/env python3
"""Writes tests/input/map-forest-battle-pad.txt, the scripted pad that plays the forest battle from the map
(b1_worldmap, seed 1, 1366 x 768) without a single tap: the stick walks the hero to the forest's camp, then
sweeps the battle cursor over the field row after row with Act on every tile it passes, so that the choosing
archers shoot whatever enemy stands there; then Act on the end-of-battle window's OK. The number of sweeps and
the frame of the OK were read from the battle's story of the same run; a change of the mission, the computer
player, the battle's pace or the cursor calls for new ones. Deterministic, so the committed script only
changes when this file does."""

import pathlib

OUT = pathlib.Path(__file__).resolve().parent.parent / "tests" / "input" / "map-forest-battle-pad.txt"

FIRST_SWEEP = 590  # the frame the first sweep starts in, once the battle has begun
TO_CORNER = 150  # frames of the stick pushed up and left, which bring the cursor to the field's top left corner
# The rows swept, as frames of the stick pushed down from the top left corner (ten frames a row), in turn.
ROWS = [30, 40, 20, 50, 10, 60, 0, 70]
TO_FIRST_TILE = 65  # frames of the stick pushed right from the corner to the first tile of the enemy half
TILES = 6  # the tiles a sweep acts on, one after another to the right
STEP = 10  # frames of the stick pushed right that move the cursor one tile
SWEEPS = 19  # the sweeps until the last enemy has fallen
LAST_TILES = 6  # the tiles the last sweep acts on: the last enemy falls to its last Act
OK_AFTER = 241  # frames from the last sweep's last Act to the end-of-battle window's OK
QUIT_AFTER = 300  # frames from the OK to the end of the run


def main():
    lines = [
        "# The forest battle from the map with the pad alone, for a hero who stands at the third lesson's camp beside",
        "# the forest's open camp (made by tools/make_forest_pad_input.py). The stick pushed right puts the game in",
        "# pad mode and walks the hero to the forest's camp, whose battle event starts the forest mission.",
        "300 axis MainX 1",
        "302 axis MainX 0",
        "# Every block of lines sweeps one row of the field's enemy half: the stick pushes the cursor to the top left",
        "# corner, down to the row, then right a tile at a time with Act on each; Act on an enemy's stack has the",
        "# choosing archers shoot it. Act on the end-of-battle window's OK takes the battle back to the map, and the",
        "# run ends (run it with --headless --seed 1 and no --frames).",
    ]
    start = FIRST_SWEEP
    act = start
    for sweep in range(SWEEPS):
        down = ROWS[sweep % len(ROWS)]
        lines += [f"{start} axis MainX -1", f"{start} axis MainY 1"]
        lines += [f"{start + TO_CORNER} axis MainX 0", f"{start + TO_CORNER} axis MainY 0"]
        at = start + TO_CORNER + 1
        if down:
            lines += [f"{at} axis MainY -1", f"{at + down} axis MainY 0"]
            at += down + 1
        lines += [f"{at} axis MainX 1", f"{at + TO_FIRST_TILE} axis MainX 0"]
        act = at + TO_FIRST_TILE + 2
        lines.append(f"{act} pad Act")
        tiles = LAST_TILES if sweep == SWEEPS - 1 else TILES
        for tile in range(1, tiles + 1):
            if sweep == SWEEPS - 1 and tile == tiles:
                break
            lines += [f"{act + 6} axis MainX 1", f"{act + 6 + STEP} axis MainX 0"]
            if tile < tiles:
                act += 6 + STEP + 2
                lines.append(f"{act} pad Act")
        start = act + 21
    lines += [
        "# The last enemy falls to the Act above; the end-of-battle window's OK (its only button, hovered when it",
        "# opens) takes the battle back to the map screen.",
        f"{act + OK_AFTER} pad Act",
        f"{act + OK_AFTER + QUIT_AFTER} quit",
    ]
    OUT.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
