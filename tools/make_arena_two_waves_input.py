#!/usr/bin/env python3
"""Writes tests/input/arena-two-waves.txt: two arena waves played by taps from the start-up screens, for
`kestrava --headless --seed 1 --data-dir DIR --input tests/input/arena-two-waves.txt` with the arena open in
DIR's prefs.json ("Arena.IsAvailable": 1) and a screen of 1366 x 768.

The menu's Arena button leads into the lobby; each wave's lobby buys its cards (each tap on a card's buy button
buys one creature) and starts the wave. In battle the taps are written for the hero's stack that chooses next:
a shooter's on the nearest enemy's stack, which it shoots; a walker's on the nearest enemy's stack when it can
walk up to it and strike, else on the tile as far towards it as it walks; a stack that the same taps do not
move defends. Where every stack stands and who chooses next is read from the battle log of the game itself:
the script is played so far, the log tells where each stack has gone and which acted in the round, and the next
taps are written from that. The end-of-battle window's OK takes the run back to the lobby, where the hero's new
levels are taken by the level-up window's first choice. The script ends once the third wave's lobby has drawn
its cards and stored the run.

Usage: make_arena_two_waves_input.py PATH-TO-KESTRAVA [ASSETS]. Deterministic for one build of the game, so
the committed script changes only when the game's play does."""

import json
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "tests" / "input" / "arena-two-waves.txt"
WIDTH, HEIGHT = 1366, 768

# A tap every so many frames in battle, and the number of frames the game is played ahead of the taps.
STEP = 12
SPARE = 240
# Frames without taps after each stack's taps, while what it chose plays.
PAUSE = 48


def pixel(x, y):
    return round(WIDTH / 2 + x), round(HEIGHT / 2 - y)


def tap(frame, at):
    return f"{frame} tap {at[0]} {at[1]}"


DEFEND = pixel(420, -320)  # the battle's defence button
OK = pixel(0, -208)  # the end-of-battle window's OK
FIGHT = pixel(-105, -300)  # the lobby's start button
LEVEL_CHOICE = pixel(-150, -20)  # the level-up window's first attribute
# The lobby's cards are 210 apart round the middle; each one's buy button is 105 below it.
CARD_BUY_Y = pixel(0, -98)[1]


def card_buy(index, count):
    return pixel(210 * (index - (count - 1) / 2), 0)[0], CARD_BUY_Y


class Board:
    """A battle scene's board: its shape and where the enemy's slots stand."""

    def __init__(self, assets, scene):
        objects = json.loads((assets / "scenes" / f"{scene}.json").read_text())["objects"]
        board = next(o for o in objects if o["name"] == "Board")
        field = board["components"][0]
        self.origin = board.get("position", [0, 0, 0])
        self.rows, self.columns = field["rows"], field["columns"]
        self.half = field["tileWidth"] / 2
        self.step = (field["tileHeight"] + field["tileThickness"]) / 2
        mission = next(o for o in objects if o["name"] == "Mission")
        enemy = next(c for c in mission["children"] if c["name"] == "Enemy")
        self.enemy_slots = {s["components"][0]["slotNumber"]: s["position"] for s in enemy["children"]}
        hero = next(c for c in mission["children"] if c["name"] == "Hero")
        self.hero_slots = {s["components"][0]["slotNumber"]: s["position"] for s in hero["children"]}

    def centre(self, x, y):
        sx = self.origin[0] - self.half * (self.columns - 1)
        sy = self.origin[1] - self.step * 0.5 * (self.rows - 1)
        return sx + self.half * (2 * x - y + 1), sy + self.step * y

    def index_at(self, position):
        """The tile whose centre is nearest a world point."""
        best = None
        for y in range(self.rows):
            for x in range(self.columns + (self.rows - 1) // 2):
                halves = 2 * x - y + 1
                if not 0 <= halves <= 2 * self.columns - 2:
                    continue
                cx, cy = self.centre(x, y)
                d = (cx - position[0]) ** 2 + (cy - position[1]) ** 2
                if best is None or d < best[0]:
                    best = (d, (x, y))
        return best[1]

    def slot_tile(self, side, slot):
        return self.index_at((self.hero_slots if side == "hero" else self.enemy_slots)[slot])

    def contains(self, tile):
        x, y = tile
        return 0 <= y < self.rows and 0 <= 2 * x - y + 1 <= 2 * self.columns - 2

    def pixel_of(self, tile):
        return pixel(*self.centre(*tile))


# The army slots a number of stacks stands on, army index by army index.
PLACEMENT = [[0], [1, 2], [3, 0, 4], [3, 1, 2, 4], [3, 1, 0, 2, 4], [5, 3, 1, 2, 4, 6], [5, 3, 1, 0, 2, 4, 6]]

WAVE = re.compile(r"arena: wave (\d+) offers (.*); enemies (.*)")
FOUGHT = re.compile(r"arena: wave (\d+) is fought on (\S+)")
PLACED = re.compile(r"battle: armies placed, stacks per side: (\d+) (\d+)")
LINE = re.compile(r"battle log: round \d+, (\w+#\d+) \((hero|enemy)\) (\w+)(?: (\w+))?(?: (?:to|at) \((\d+), (\d+)\))?[^(]*(?:\((.*)\))?$")
LOSS = re.compile(r"(\w+#\d+) -\d+ hp -(\d+)")


def distance(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    return max(abs(dx), abs(dy), abs(dx - dy))


def towards(a, b, steps):
    """The tile `steps` along the straight line from tile a to tile b."""
    d = distance(a, b)
    t = steps / d if d else 0
    x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
    # Rounded as a cube coordinate, so the tile is a neighbour's neighbour of the line.
    cx, cz = x, -y
    cy = -cx - cz
    rx, ry, rz = round(cx), round(cy), round(cz)
    ex, ey, ez = abs(rx - cx), abs(ry - cy), abs(rz - cz)
    if ex > ey and ex > ez:
        rx = -ry - rz
    elif ez > ey:
        rz = -rx - ry
    return rx, -rz


class Kind:
    """What the taps need of a creature kind: whether it shoots, how far it walks, its initiative."""

    def __init__(self, assets, name):
        body = json.loads((assets / "Creatures" / f"{name}.json").read_text())
        creature = next(c for c in body["components"] if c["type"] == "Creature")
        attributes = creature.get("attributes", {})
        self.speed = attributes.get("speed", 3)
        self.initiative = attributes.get("initiative", 0)
        default = creature.get("defaultAction", {}).get("ref", "").split("/")[-1]
        action = next((c for ch in body.get("children", []) if ch["name"] == default for c in ch["components"]), {})
        self.shoots = action.get("type") == "ActionRanged"


class Battle:
    """The stacks of the battle the log is at: where each stands, how many are left, who chooses next."""

    def __init__(self, assets, board, heroes, enemies):
        self.board = board
        self.assets = assets
        self.stacks = {}  # name -> [tile, count, side]
        self.kinds = {}
        self.heroes = heroes
        self.enemies = enemies
        self.round = 1
        self.acted = []  # the hero's stacks that acted this round
        self.last = None  # and in the round before
        self.acted_all, self.last_all = set(), None  # every stack that acted this round and in the round before
        self.order = []  # the hero's stacks in the order they act in a round

    def kind(self, name):
        kind = name.split("#")[0]
        if kind not in self.kinds:
            self.kinds[kind] = Kind(self.assets, kind)
        return self.kinds[kind]

    def read(self, line):
        m = re.search(r"battle: round (\d+) begins", line)
        if m:
            self.round = int(m.group(1))
            if self.round > 1:
                self.last, self.last_all = self.acted, self.acted_all
            self.acted, self.acted_all = [], set()
            return
        m = LINE.search(line)
        if not m:
            return
        name, side, decision = m.group(1), m.group(2), m.group(3)
        number = int(name.split("#")[1])
        if name not in self.stacks:
            slots = sorted(PLACEMENT[(self.heroes if side == "hero" else self.enemies) - 1])
            index = number if side == "hero" else number - self.heroes
            self.stacks[name] = [None, 10 ** 6, side]
            if 0 <= index < len(slots):
                self.stacks[name][0] = self.board.slot_tile(side, slots[index])
        self.acted_all.add(name)
        if side == "hero":
            if name not in self.order:
                self.order.append(name)
            self.acted.append(name)
        if decision == "moves":
            self.stacks[name][0] = (int(m.group(5)), int(m.group(6)))
        for stack, died in LOSS.findall(m.group(7) or ""):
            if stack in self.stacks:
                self.stacks[stack][1] -= int(died)
        if m.group(7):
            for stack in re.findall(r"(\w+#\d+) -\d+ hp", m.group(7)):
                if stack not in self.stacks:
                    self.stacks[stack] = [None, 10 ** 6, "enemy" if int(stack.split("#")[1]) >= self.heroes else "hero"]

    def set_counts(self, counts):
        for name, count in counts.items():
            if name in self.stacks and self.stacks[name][1] >= 10 ** 5:
                self.stacks[name][1] = count

    def alive(self, side):
        """The stacks of a side that are left: a stack that did not act in the last round is gone (a blow that
        is not a decision of its own, a burn, may have killed it)."""
        return [(name, s[0]) for name, s in self.stacks.items()
                if s[2] == side and s[1] > 0 and s[0] is not None
                and (self.last_all is None or name in self.last_all or name in self.acted_all)]

    def chooser(self):
        """The hero's stack expected to choose next: the first of the round's order that has not acted."""
        alive = {name for name, _ in self.alive("hero")}
        for name in self.order:
            if name in alive and name not in self.acted and (self.last is None or name in self.last):
                return name
        return None

    def taps(self):
        """The taps for the stack expected to choose: a shooter's on the nearest enemy; a walker's on the
        nearest enemy when it can walk up to strike, else on the tile as far towards it as it walks. For a
        stack not known yet, every enemy's tile and the defence button."""
        enemies = [tile for _, tile in self.alive("enemy")]
        chooser = self.chooser()
        at = self.stacks[chooser][0] if chooser else None
        if not (chooser and at and enemies):
            return [self.board.pixel_of(tile) for tile in enemies] + [DEFEND]
        enemies.sort(key=lambda tile: distance(at, tile))
        target = enemies[0]
        kind = self.kind(chooser)
        if kind.shoots or distance(at, target) - 1 < kind.speed:
            return [self.board.pixel_of(target)]
        taken = {tile for _, s in self.stacks.items() for tile in [s[0]]}
        for steps in range(min(kind.speed, distance(at, target) - 1), 0, -1):
            tile = towards(at, target, steps)
            if self.board.contains(tile) and tile not in taken:
                return [self.board.pixel_of(tile)]
        return [DEFEND]


def play(game, assets, lines, frames):
    """Plays the script so far headless to that frame; the log's lines."""
    with tempfile.TemporaryDirectory() as data:
        (pathlib.Path(data) / "prefs.json").write_text('{"Arena.IsAvailable": 1}')
        script = pathlib.Path(data) / "script.txt"
        script.write_text("\n".join(lines) + "\n")
        run = subprocess.run([game, "--headless", "--seed", "1", "--assets", str(assets), "--data-dir", data, "--input",
                              str(script), "--frames", str(frames)], capture_output=True, text=True, check=False)
        return (run.stdout + run.stderr).splitlines()


def offers(log, wave):
    """The wave's offers as (name, stock; 1 for an ability or a spell) and its enemies as (kind, count), from
    the lobby's line."""
    for line in log:
        m = WAVE.search(line)
        if m and int(m.group(1)) == wave:
            cards = []
            for word in m.group(2).split():
                if re.fullmatch(r"x-?\d+", word):
                    cards[-1] = (cards[-1][0], int(word[1:]))
                else:
                    cards.append((word, 1))
            return cards, [(k, int(n)) for k, n in re.findall(r"(\w+) x(\d+)", m.group(3))]
    return None


def main():
    game = sys.argv[1]
    assets = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / "assets"
    header = [
        "# Two arena waves played by taps from the start-up screens (made by tools/make_arena_two_waves_input.py; run",
        "# kestrava --headless --seed 1 --data-dir DIR --input tests/input/arena-two-waves.txt with",
        "# \"Arena.IsAvailable\": 1 in DIR's prefs.json). The arena's extra hero is presented once: OK; then the menu's",
        "# Arena button. In each wave's lobby every card's buy button is tapped as often as its stock allows (a tap",
        "# buys one creature while the gold lasts), then Fight. In battle each tap is on a tile for the hero's stack",
        "# that chooses: the enemy's stack it shoots, or walks up to and strikes, or the tile it walks to towards",
        "# one; or the defence button. The end window's OK returns to the lobby, whose level-up window takes its",
        "# first choice. The run ends in the lobby of the third wave. Positions are pixels of a 1366 x 768 screen.",
    ]
    lines = ["600 tap 683 540", "680 tap 683 564"]
    frame = 1000
    for wave in (1, 2):
        # The lobby: its level-up windows, then the cards.
        log = play(game, assets, lines, frame)
        found = offers(log, wave)
        taken = 0
        while sum("level-up: the window opens" in l for l in log) > taken:
            taken += 1
            lines.append(tap(frame, LEVEL_CHOICE))
            frame += 60
            log = play(game, assets, lines, frame)
            found = offers(log, wave)
        if not found:
            sys.exit(f"no lobby of wave {wave} by frame {frame}")
        cards, enemies = found
        lines.append(f"# Wave {wave}: the cards, then Fight.")
        for index, (name, stock) in enumerate(cards):
            for _ in range(max(1, min(stock, 40))):
                lines.append(tap(frame, card_buy(index, len(cards))))
                frame += 5
        frame += 30
        lines.append(tap(frame, FIGHT))
        frame += 240
        lines.append(f"# Wave {wave}'s battle.")
        battle = None
        tried = {}
        while True:
            log = play(game, assets, lines, frame + SPARE)
            fought = next((FOUGHT.search(l) for l in log if FOUGHT.search(l) and int(FOUGHT.search(l).group(1)) == wave), None)
            placed = [PLACED.search(l) for l in log if PLACED.search(l)]
            if not fought or len(placed) < wave:
                sys.exit(f"wave {wave}'s battle did not start by frame {frame}")
            board = Board(assets, fought.group(2))
            battle = Battle(assets, board, int(placed[wave - 1].group(1)), int(placed[wave - 1].group(2)))
            start = log.index(next(l for l in log if FOUGHT.search(l) and int(FOUGHT.search(l).group(1)) == wave))
            for line in log[start:]:
                battle.read(line)
            # Every stack is known from the start: the enemy's by the lobby's line, the hero's by their slots.
            heroes, count = battle.heroes, len(enemies)
            hero_slots = sorted(PLACEMENT[heroes - 1])
            enemy_slots, slot_of = sorted(PLACEMENT[count - 1]), PLACEMENT[count - 1]
            for army, (kind, number) in enumerate(enemies):
                name = f"{kind}#{heroes + enemy_slots.index(slot_of[army])}"
                if name not in battle.stacks:
                    battle.stacks[name] = [board.slot_tile("enemy", slot_of[army]), number, "enemy"]
                elif battle.stacks[name][1] >= 10 ** 5:
                    battle.stacks[name][1] = number - (10 ** 6 - battle.stacks[name][1])
            if any(f"arena: wave {wave} won" in l for l in log):
                break
            if any(f"arena: wave {wave} lost" in l for l in log) or frame > 40000:
                sys.exit(f"wave {wave} is not won by frame {frame}")
            # A stack that the same taps did not move six times (a tile out of its reach) defends.
            taps = battle.taps()
            key = (battle.chooser(), battle.round, len(battle.acted), tuple(taps))
            tried[key] = tried.get(key, 0) + 1
            if tried[key] > 6:
                taps = [DEFEND]
            for at in taps:
                lines.append(tap(frame, at))
                frame += STEP
            frame += PAUSE
        frame += 180
        lines.append(tap(frame, OK))
        frame += 300
    # The third wave's lobby: its level-up windows, then its cards are drawn and the run is stored.
    lines.append("# The third wave's lobby.")
    log = play(game, assets, lines, frame)
    taken = 0
    while sum("level-up: the window opens" in l for l in log) > 1 + taken:
        taken += 1
        lines.append(tap(frame, LEVEL_CHOICE))
        frame += 60
        log = play(game, assets, lines, frame + SPARE)
    if not offers(play(game, assets, lines, frame + SPARE), 3):
        sys.exit(f"no lobby of the third wave by frame {frame}")
    lines.append(f"{frame + SPARE} quit")
    OUT.write_text("\n".join(header + lines) + "\n")


if __name__ == "__main__":
    main()
