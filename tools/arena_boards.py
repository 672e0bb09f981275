"""The arena's six battle boards, for tools/make_arena_screens.py (deterministic, so the committed files change
only when this file does):

  assets/scenes/arena_battle_1.json .. arena_battle_6.json
                               a board of 11, 12 or 13 columns on its own ground and tiles, the hero's seven
                               army slots on the left, the seven enemy slots of the arena's run on the right,
                               the arena battle script's hooks, and a few obstacles in the middle
  assets/Battle/Arena/Backgrounds/<ground>.png
                               the picture behind the board: the ground's colour in soft patches with a darker
                               rim and the arena's stands as a band along the top
  assets/Battle/Arena/Obstacles/<ground>.png
                               the ground's obstacle: a boulder, a broken pillar, a bush, an ice block, a
                               charred stump or a reed clump, on a transparent ground

The obstacles stand away from both sides' slots and never close a row, so every slot and every tile of the
board can be reached."""

import math

from pngwrite import png
from window_templates import ASSETS, obj, ref, write

# name, columns, tile, camera colour, background colours (ground, rim), obstacle colours (body, light, dark)
# and shape, and the obstacles as (half-tiles right of the middle, row).
BOARDS = [
    ("Sand", 11, "SandTile", "#2b2418", ("#6e5a3a", "#3a2e1c"), ("#9c8a6a", "#c8b894", "#5e5038"), "boulder",
     [(-2, 1), (2, 5), (0, 3)]),
    ("Stone", 12, "StoneTile", "#1e2024", ("#4c5056", "#26282c"), ("#a8acb4", "#d8dce2", "#64686e"), "pillar",
     [(-2, 2), (2, 4), (-3, 5), (3, 1)]),
    ("Grass", 13, "GrassTile", "#17251a", ("#3c5a36", "#1c2a1a"), ("#3e7a38", "#6aa85a", "#24481e"), "bush",
     [(0, 3), (-4, 1), (4, 5), (-2, 5), (2, 1)]),
    ("Frost", 11, "FrostTile", "#1c2430", ("#5a6a7e", "#2a3240"), ("#a8d0ec", "#e4f4ff", "#6a94b8"), "ice",
     [(-1, 4), (1, 2)]),
    ("Ash", 12, "AshTile", "#2a1614", ("#5a3a32", "#2a1814"), ("#3a2e2a", "#6a5650", "#1e1614"), "stump",
     [(1, 1), (-1, 5), (-3, 3), (3, 3)]),
    ("Marsh", 13, "MarshTile", "#142426", ("#34524e", "#1a2a28"), ("#6a8a3c", "#9cbc5a", "#3e5a24"), "reeds",
     [(-3, 2), (3, 4), (0, 5), (2, 1)]),
]

ROWS, TILE_WIDTH, TILE_HEIGHT, THICKNESS = 7, 100, 84, 44
ORIGIN_Y = 20
ROW_STEP = (TILE_HEIGHT + THICKNESS) / 2
# The army slots' places from the board's middle row, slot by slot: (steps to the middle, height).
SLOTS = [(0, 20), (50, 84), (50, -44), (0, 148), (0, -108), (50, 212), (50, -172)]
BACKGROUND_SIZE = (342, 192)  # drawn at a quarter of the screen and stretched over it
OBSTACLE_SIZE = 96


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def wobble(x, y, seed):
    """A smooth deterministic ripple in -1..1."""
    return (math.sin(x * 17.0 + seed) * math.cos(y * 13.0 - seed * 0.7) + math.sin((x + y) * 9.0 + seed * 1.3)) / 2


def background_pixel(ground, rim, seed):
    ground, rim = rgb(ground), rgb(rim)

    def pixel(x, y):
        # The stands: a dark band along the top with rows of lighter heads.
        if y < 0.12:
            head = (math.sin(x * 140 + seed) > 0.6) and (0.03 < y < 0.09)
            return (*mix(rim, ground, 0.35 if head else 0.05), 255)
        # The ground: soft patches, darker towards the rim.
        edge = min(x, 1 - x, (y - 0.12) / 0.88 * 0.6 + 0.2, 1 - y) * 4
        patch = 0.5 + 0.5 * wobble(x, y, seed)
        colour = mix(ground, mix(ground, (255, 255, 255), 0.12), patch * 0.6)
        return (*mix(rim, colour, edge), 255)

    return pixel


def inside_shape(shape, x, y):
    """How far into the obstacle's body the point is (0 outside, up to 1 at its heart), for x, y in -1..1, y
    up; and whether it is in its lit part."""
    if shape == "boulder":
        d = (x / 0.8) ** 2 + ((y + 0.2) / 0.6) ** 2
        return max(0.0, 1 - d), x + y > 0.1
    if shape == "pillar":
        body = abs(x) < 0.42 and -0.8 < y < 0.5 + 0.25 * math.sin(x * 9)
        base = abs(x) < 0.6 and -0.85 < y < -0.6
        return (1.0 if body or base else 0.0), x < -0.1
    if shape == "bush":
        best = 0.0
        for cx, cy, r in ((-0.35, -0.25, 0.45), (0.35, -0.25, 0.45), (0.0, 0.15, 0.5)):
            best = max(best, 1 - ((x - cx) ** 2 + (y - cy) ** 2) / r ** 2)
        return max(0.0, best), y > 0.1
    if shape == "ice":
        d = max(abs(x) * 1.2 + abs(y + 0.1) * 0.5, abs(y + 0.1) * 1.4)
        return max(0.0, 1 - d), x - y < -0.2
    if shape == "stump":
        body = abs(x) < 0.45 - 0.1 * y and -0.75 < y < 0.3
        top = (x / 0.45) ** 2 + ((y - 0.3) / 0.15) ** 2 < 1
        return (1.0 if body or top else 0.0), top
    # reeds: blades rising from a clump
    best = 0.0
    for i in range(7):
        cx = -0.6 + i * 0.2
        top = 0.2 + 0.5 * abs(math.sin(i * 2.3))
        if -0.8 < y < top and abs(x - cx - (y + 0.8) * 0.08 * (i - 3)) < 0.06:
            best = 1.0
    if (x / 0.7) ** 2 + ((y + 0.75) / 0.2) ** 2 < 1:
        best = 1.0
    return best, x < 0


def obstacle_pixel(colours, shape):
    body, light, dark = (rgb(c) for c in colours)

    def pixel(x, y):
        u, v = x * 2 - 1, 1 - y * 2
        depth, lit = inside_shape(shape, u, v)
        shadow = (u / 0.85) ** 2 + ((v + 0.82) / 0.16) ** 2 < 1
        if depth <= 0:
            return (0, 0, 0, 110) if shadow else (0, 0, 0, 0)
        colour = mix(body, light if lit else dark, 0.5 - min(depth, 0.5))
        if depth < 0.08:
            colour = mix(colour, dark, 0.6)
        return (*colour, 255)

    return pixel


def tile_position(columns, halves, row):
    """The world centre of the tile `halves` half-tiles right of the board's middle in a row."""
    return halves * TILE_WIDTH / 2, ORIGIN_Y + (row - (ROWS - 1) / 2) * ROW_STEP


def slots(side, columns, kind):
    edge = TILE_WIDTH / 2 * (columns - 3)
    sign = -1 if side == "Hero" else 1
    return obj(side, None, (), [obj(f"Slot {n}", [sign * (edge + out), height, 0], [{"type": kind, "slotNumber": n}])
                                for n, (out, height) in enumerate(SLOTS)])


def check_playable(name, columns, obstacles):
    """Every obstacle on a tile of the board's middle columns, well away from both sides' slots, one obstacle a
    tile, and no row closed by them."""
    for halves, row in obstacles:
        assert 0 <= row < ROWS, f"{name}: no row {row}"
        assert (halves - row - columns) % 2 == 0, f"{name}: {halves}, {row} is no tile's centre"
        assert abs(halves) <= columns - 7, f"{name}: an obstacle near the slots at {halves}, {row}"
    assert len(set(obstacles)) == len(obstacles), f"{name}: two obstacles on one tile"
    rows = [row for _, row in obstacles]
    assert all(rows.count(r) <= 2 for r in rows), f"{name}: a row holds more than two obstacles"


def board(index, spec):
    name, columns, tile, camera, background, obstacle, shape, obstacles = spec
    check_playable(name, columns, obstacles)
    width = columns * TILE_WIDTH + 160
    picture = [obj("Background", [0, 0, 300], [{"type": "VoBackground", "texture": f"Battle/Arena/Backgrounds/{name}",
                                                "size": [max(1366, width), 768]}])]
    walls = [obj(f"Obstacle {n}", [*tile_position(columns, halves, row), 0], [{"type": "Obstacle"}], [
        obj("Picture", [0, 18, -2], [{"type": "VoBackground", "texture": f"Battle/Arena/Obstacles/{name}",
                                      "size": [OBSTACLE_SIZE, OBSTACLE_SIZE]}])])
             for n, (halves, row) in enumerate(obstacles)]
    mission = obj("Mission", None, [
        {"type": "BattleSceneBuilder", "battleSceneTemplate": "Battle/BattleScene", "field": ref("Board"),
         "leftArmy": ref("Mission/Hero"), "rightArmy": ref("Mission/Enemy"), "placeables": ref("Mission/Obstacles")},
        {"type": "BattleSceneScriptReference", "script": ref("Mission/Arena"), "onConfigureBattleResult": "OnConfigureBattleResult",
         "onWin": "OnWin", "onExit": "OnExit"}], [
        obj("Arena", None, [{"type": "ArenaBattleScript"}]),
        slots("Hero", columns, "CreatureStackPlayerSlot"),
        slots("Enemy", columns, "CreatureStackArenaEnemySlot"),
        obj("Obstacles", None, (), walls)])
    scene = {"objects": [
        obj("Main Camera", [0, 0, -100], [
            {"type": "Camera", "orthographicSize": 384, "backgroundColor": camera}, {"type": "VoGraphicsCore"},
            {"type": "BattleFieldCameraConfiguration", "maxWidth": 1366, "maxOffset": 60, "moveSpeed": 80, "zoomSpeed": 80}]),
        *picture,
        obj("Board", [0, ORIGIN_Y, 0], [{"type": "Field", "tileWidth": TILE_WIDTH, "tileHeight": TILE_HEIGHT,
                                          "tileThickness": THICKNESS, "rows": ROWS, "columns": columns,
                                          "newFlyoutDistance": 40, "newFlyoutHeight": 90, "indicatorYStep": 24,
                                          "tilePrototype": f"Battle/Arena/{tile}"}]),
        mission]}
    scene["objects"][0]["tag"] = "MainCamera"
    write(f"scenes/arena_battle_{index}.json", scene)
    png(ASSETS / "Battle" / "Arena" / "Backgrounds" / f"{name}.png", *BACKGROUND_SIZE, background_pixel(*background, index))
    png(ASSETS / "Battle" / "Arena" / "Obstacles" / f"{name}.png", OBSTACLE_SIZE, OBSTACLE_SIZE, obstacle_pixel(obstacle, shape))


def write_boards():
    for index, spec in enumerate(BOARDS, 1):
        board(index, spec)
