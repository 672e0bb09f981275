#!/usr/bin/env python3
"""Makes the pictures of the game's screens in docs/screenshots/ by running the game headless: each picture
is the last frame of a run with a fixed seed, an input script and a frame count, so the same build makes the
same pictures again. Build the program first (bash scripts/build.sh, or cmake --build build --target
kestrava); then run this from anywhere: python3 tools/make_screenshots.py [path/to/kestrava]."""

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

# name, what the run starts at and plays, frames, what the picture shows (at 1366 x 768 unless the arguments
# give a size).
SHOTS = [
    ("splash", [], 100, "the studio's splash picture"),
    ("autosave", [], 420, "the autosave notice"),
    ("main-menu", ["--input", str(NEW_GAME)], 590, "the main menu"),
    ("difficulty", ["--input", str(NEW_GAME)], 625, "the difficulty choice of a new game"),
    ("comics-start", ["--input", str(NEW_GAME)], 780, "the opening comics"),
    ("world-map-new-game", ["--input", str(NEW_GAME)], 2300, "a new game's map: the village's peasants speak"),
    ("world-map-first-lesson-won", ["--input", str(NEW_GAME)], 5450,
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
    ("map-window-items", ["--scene", "b1_worldmap", "--input", str(MAP_WINDOWS)], 470,
     "the weapons' items window opened from the hero window on the map, the new hero's pack still empty"),
    ("map-window-army", ["--scene", "b1_worldmap", "--input", str(MAP_WINDOWS)], 570,
     "the army window the hero window hands over to on the map"),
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
        with tempfile.TemporaryDirectory() as data:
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
