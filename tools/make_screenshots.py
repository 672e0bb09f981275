#!/usr/bin/env python3
"""Makes the pictures of the game's screens in docs/screenshots/ by running the game headless: each picture
is the last frame of a run with a fixed seed, an input script and a frame count, so the same build makes the
same pictures again. A picture may instead be taken where a script's run first logs a line: the script is
played up to its first line that waits for that text and the run ends a little later, so the picture does not
move when the battles before it grow longer or shorter. Build the program first (bash scripts/build.sh, or
cmake --build build --target kestrava); then run this from anywhere: python3 tools/make_screenshots.py
[path/to/kestrava]."""

import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "docs" / "screenshots"
NEW_GAME = ROOT / "tests" / "input" / "new-game-to-first-battle.txt"
MAP_WALK = ROOT / "tests" / "input" / "world-map-walk.txt"
MAP_WALK_SMALL = ROOT / "tests" / "input" / "world-map-walk-small.txt"
MAP_WINDOWS = ROOT / "tests" / "input" / "world-map-windows.txt"
CHAPTER1 = ROOT / "tests" / "input" / "chapter1.txt"


class Until:
    """The script played up to its first line that waits for `text`; the run ends `after` frames later."""

    def __init__(self, script, text, after):
        self.script, self.text, self.after = script, text, after

    def write(self, folder):
        lines = []
        for line in self.script.read_text().splitlines():
            lines.append(line)
            fields = line.split(None, 3)
            if len(fields) == 4 and fields[1] == "wait" and self.text in fields[3]:
                cut = folder / "until.txt"
                cut.write_text("\n".join(lines + [f"{int(fields[0]) + self.after} quit"]) + "\n")
                return ["--input", str(cut)]
        sys.exit(f"{self.script} has no line that waits for \"{self.text}\"")


# The first level the first chapter's hero gains, offered on the map after the goblins' battle is won.
LEVEL_UP = Until(CHAPTER1, "level-up: the window opens", 80)

# name, what the run starts at and plays, frames, what the picture shows (at 1366 x 768 unless the arguments
# give a size).
SHOTS = [
    ("splash", [], 100, "the studio's splash picture"),
    ("autosave", [], 420, "the autosave notice"),
    ("main-menu", ["--input", str(NEW_GAME)], 590, "the main menu"),
    ("difficulty", ["--input", str(NEW_GAME)], 625, "the difficulty choice of a new game"),
    ("comics-start", ["--input", str(NEW_GAME)], 780, "the opening comics"),
    ("world-map-new-game", ["--input", str(NEW_GAME)], 2300, "a new game's map: the village's peasants speak"),
    ("world-map-first-lesson-won", ["--input", str(NEW_GAME)], 6090,
     "the map after the first lesson, the road to the second camp open"),
    ("comics-end", ["--scene", "b1_comics_end"], 240, "the closing comics"),
    ("world-map", ["--scene", "b1_worldmap_walk", "--input", str(MAP_WALK)], 120,
     "the first campaign's map, the hero walking to the lessons' third camp"),
    ("world-map-683x384", ["--scene", "b1_worldmap_walk", "--size", "683x384", "--input", str(MAP_WALK_SMALL)], 120,
     "the same at 683 x 384"),
    ("map-window-reward", ["--input", str(CHAPTER1)], 2690,
     "the map's reward window: the village's seven peasants join a new game's hero"),
    ("map-window-shop", ["--input", str(CHAPTER1)], 10900,
     "the farm's shop opened on the map, its tutorial pointing at the free straw hat"),
    ("map-window-hero", ["--scene", "b1_worldmap", "--input", str(MAP_WINDOWS)], 400,
     "the hero window opened by the map's hero button"),
    ("map-window-items", ["--input", str(CHAPTER1)], 11600,
     "the head's items window opened from the hero window on the map by the items tutorial, the gift hat in it"),
    ("map-window-army", ["--scene", "b1_worldmap", "--input", str(MAP_WINDOWS)], 570,
     "the army window the hero window hands over to on the map"),
    ("map-window-level-up", [LEVEL_UP], 100000,
     "the level-up window on the map, the first chapter's hero's second level after the goblins' battle is won"),
    ("map-window-level-up-ru", [LEVEL_UP, "--language", "ru"], 100000, "the same in Russian"),
    ("window-level-up", ["--scene", "b1_window_levelup"], 60, "the level-up window"),
    ("window-army", ["--scene", "b1_window_army"], 60, "the army window"),
    ("window-hero", ["--scene", "b1_window_hero"], 60, "the hero window"),
    ("window-items", ["--scene", "b1_window_items"], 60, "the items window of the weapons, scrolling"),
    ("window-reward", ["--scene", "b1_window_reward"], 60, "the reward window"),
    ("window-army-683x384", ["--scene", "b1_window_army", "--size", "683x384"], 60, "the army window at 683 x 384"),
    ("window-shop", ["--scene", "b1_window_shop"], 60, "the shop window with four offers"),
    ("window-shop-683x384", ["--scene", "b1_window_shop", "--size", "683x384"], 60, "the shop window at 683 x 384"),
    ("arena-lobby", ["--scene", "arena"], 300, "the arena's lobby before the first wave, its three cards turned over"),
    ("arena-lobby-683x384", ["--scene", "arena", "--size", "683x384"], 300, "the same at 683 x 384"),
    ("arena-finish", ["--scene", "arena_finish_showcase"], 300,
     "the arena's finish screen after a run lost at the fourth wave, its new record in the table"),
]


def main():
    program = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build" / "app" / "kestrava"
    if not program.exists():
        sys.exit(f"no program at {program}: build it first")
    OUT.mkdir(parents=True, exist_ok=True)
    for name, args, frames, what in SHOTS:
        with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as scripts:
            args = [a for arg in args for a in (arg.write(pathlib.Path(scripts)) if isinstance(arg, Until) else [arg])]
            size = [] if "--size" in args else ["--size", "1366x768"]
            command = [str(program), "--headless", "--seed", "1"] + size + ["--data-dir", data,
                       "--assets", str(ROOT / "assets"), "--frames", str(frames),
                       "--screenshot", str(OUT / f"{name}.png")] + args
            run = subprocess.run(command, capture_output=True, text=True)
            if run.returncode != 0:
                sys.exit(f"{name}: the run failed ({run.returncode}):\n{run.stderr}")
        print(f"{name}.png: {what}")


if __name__ == "__main__":
    main()
