#!/usr/bin/env python3
"""Writes the battle missions of the first campaign's second and third chapters.

    python3 tools/make_campaign_missions.py [--check]

Each mission is the forest mission's camera, board and hero slots (assets/scenes/b1_mission_forest.json) with
its own enemy army on the right, one stack builder per kind in the line's places. The final battle carries
the game's ending (Mission3_9Script's CompleteGame on victory). The armies rise in power through each
chapter to its boss, the side battles below each chapter's boss. Every battle event of the world map
(assets/Tome 1/WorldMap/Map.json) that loads one of these missions is given the mission's power as its
"battlePower" (a power authored within half a unit of it stays as it is), so the danger shown above its
node is the army's own. With --check nothing is written and the exit status says whether the committed scenes
and the map's powers are what it makes; a mission that no battle event of the map loads fails either way.
"""
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "assets" / "scenes"
CREATURES = ROOT / "assets" / "Creatures"
MAP = ROOT / "assets" / "Tome 1" / "WorldMap" / "Map.json"

# The enemy line's places, front to back, as the forest mission places its army.
PLACES = [(400, 20), (450, 84), (450, -44), (400, 148), (400, -108), (450, 212), (450, -172)]

# mission name (scene "b1_" + name): enemy stacks in their places.
MISSIONS = [
    # The second chapter: the road to the fire school and its master.
    ("mission2_1", [("Schoolar", 11), ("Schoolar", 9), ("Pyromancer", 4)]),
    ("mission2_2", [("Guard", 7), ("Guard", 6), ("ArcherBandit", 7)]),
    ("mission2_3", [("Pyromancer", 9), ("Pyromancer", 8), ("Schoolar", 14), ("Schoolar", 12)]),
    ("mission2_4", [("Golem", 6), ("Pyromancer", 10), ("Schoolar", 18), ("Guard", 7)]),
    ("mission2_5", [("Guard", 14), ("Guard", 12), ("Pyromancer", 12), ("Schoolar", 16)]),
    ("mission2_6", [("FireGolem", 7), ("Pyromancer", 16), ("Golem", 5), ("Schoolar", 21)]),
    ("mission2_7", [("MageArakin", 1), ("Pyromancer", 19), ("FireGolem", 4), ("Guard", 15)]),
    # The second chapter's side battles.
    ("mission2_s1", [("ArcherBandit", 12), ("ArcherBandit", 10), ("Bandit", 12)]),
    ("mission2_s2", [("Schoolar", 14), ("Guard", 7), ("Schoolar", 12)]),
    ("mission2_s3", [("Bandit", 19), ("Schoolar", 14), ("ArcherBandit", 10)]),
    ("mission2_s4", [("Wolf", 24), ("Wolf", 19), ("SnowWolf", 6)]),
    ("mission2_s5", [("Wolf", 22), ("SnowWolf", 7), ("Wolf", 19)]),
    ("mission2_s6", [("Schoolar", 19), ("Pyromancer", 10), ("Schoolar", 17)]),
    ("mission2_s7", [("Golem", 7), ("Golem", 6)]),
    ("mission2_s8", [("Schoolar", 22), ("Pyromancer", 12), ("Guard", 10)]),
    ("mission2_s9", [("Footman", 12), ("Crossbowman", 14), ("Knight", 4), ("Bandit", 17)]),
    # The third chapter: north through the snow to the guardian of the pass.
    ("mission3_1", [("SnowWolf", 18), ("SnowWolf", 16), ("Wolf", 20)]),
    ("mission3_2", [("Guard", 12), ("Guard", 10), ("Crossbowman", 12), ("Footman", 4)]),
    ("mission3_3", [("Assasin", 18), ("Assasin", 16), ("ArcherBandit", 22)]),
    ("mission3_4", [("ArcherBandit", 24), ("SnowWolf", 24), ("SnowWolf", 21), ("Bandit", 18)]),
    ("mission3_5", [("Footman", 17), ("Crossbowman", 20), ("Knight", 6), ("Bandit", 23)]),
    ("mission3_6", [("SnowGolem", 13), ("SnowGolem", 11), ("SnowWolf", 28)]),
    ("mission3_7", [("Guard", 29), ("Guard", 26), ("Crossbowman", 27), ("Knight", 7)]),
    ("mission3_8", [("Assasin", 28), ("Assasin", 24), ("Pyromancer", 28), ("FireGolem", 9)]),
    ("mission3_9", [("GuardianSnowSigurd", 1), ("SnowGolem", 17), ("SnowWolf", 39), ("SnowWolf", 34)]),
    # The third chapter's side battles.
    ("mission3_s1", [("Golem", 10), ("Golem", 9), ("SnowWolf", 13)]),
    ("mission3_s2", [("ArcherBandit", 23), ("ArcherBandit", 21), ("Bandit", 21)]),
    ("mission3_s3", [("SnowWolf", 23), ("SnowWolf", 21), ("Wolf", 23)]),
    ("mission3_s4", [("FireGolem", 9), ("Pyromancer", 18), ("FireGolem", 6)]),
    ("mission3_s5", [("Schoolar", 29), ("ArcherBandit", 23), ("Pyromancer", 16), ("Schoolar", 23)]),
    ("mission3_s6", [("Pyromancer", 23), ("Pyromancer", 21), ("Guard", 18)]),
    ("mission3_s7", [("Bandit", 34), ("Bandit", 29), ("ArcherBandit", 26), ("Assasin", 10)]),
    ("mission3_s8", [("SnowGolem", 9), ("Golem", 10), ("SnowGolem", 8)]),
    ("mission3_s9", [("Pyromancer", 23), ("FireGolem", 8), ("Pyromancer", 21), ("Guard", 16)]),
    ("mission3_s10", [("Bandit", 34), ("SnowWolf", 30), ("SnowWolf", 27)]),
    ("mission3_s11", [("ArcherBandit", 29), ("ArcherBandit", 26), ("Assasin", 16), ("Bandit", 26)]),
]

# The battle that ends the game: its victory runs the ending.
FINAL = "mission3_9"


def kind(name):
    data = json.loads((CREATURES / (name + ".json")).read_text())
    return next(c for c in data["components"] if c["type"] == "CreatureMetadata")


def power(stacks):
    """The army's power as the map grades it: coolness x count x leadership, summed (a boss leads nothing)."""
    total = 0.0
    for name, count in stacks:
        meta = kind(name)
        total += meta.get("coolness", 1.0) * count * meta.get("leadership", 1)
    return total


def mission(name, stacks):
    base = json.loads((SCENES / "b1_mission_forest.json").read_text())
    objects = [o for o in base["objects"] if o["name"] != "Mission"]
    root = next(o for o in base["objects"] if o["name"] == "Mission")
    enemy = next(c for c in root["children"] if c["name"] == "Enemy")
    if len(stacks) > len(PLACES):
        raise SystemExit(name + ": more stacks than places")
    enemy["children"] = [
        {"name": kind_name + (" " + str(i) if any(k == kind_name for k, _ in stacks[:i]) else ""),
         "position": [x, y, 0],
         "components": [{"type": "CreatureStackBuilder", "creature": "Creatures/" + kind_name, "count": count}]}
        for i, ((kind_name, count), (x, y)) in enumerate(zip(stacks, PLACES))]
    if name == FINAL:
        # The battle's set-up takes the script references of the mission's own object, not of its children.
        root["children"].append({"name": "Ending", "components": [{"type": "Kestrava.Tome1.Mission3_9Script"}]})
        root["components"] = root.get("components", []) + [
            {"type": "BattleSceneScriptReference", "script": {"ref": "Mission/Ending"}, "onWin": "CompleteGame"}]
    objects.append(root)
    return json.dumps({"objects": objects}, indent=1, ensure_ascii=False) + "\n"


def battle_events(node):
    """Every battle event's component in the map's object tree."""
    if isinstance(node, dict):
        for component in node.get("components", []):
            if component.get("type") == "BattleEvent":
                yield component
        for child in node.get("children", []):
            yield from battle_events(child)


def map_text(powers):
    """The map with every battle event that loads one of the missions weighing its army; the events found."""
    world = json.loads(MAP.read_text())
    found = set()
    for event in battle_events(world):
        name = event.get("levelName", "")
        if name in powers:
            if abs(event.get("battlePower", 0) - powers[name]) > 0.5:
                event["battlePower"] = powers[name]
            found.add(name)
    return json.dumps(world, indent=1, ensure_ascii=False) + "\n", found


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    powers = {}
    for name, stacks in MISSIONS:
        path = SCENES / ("b1_" + name + ".json")
        text = mission(name, stacks)
        powers[name] = round(power(stacks), 1)
        print(f"{name:14} power {power(stacks):7.1f}")
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path.name)
        else:
            path.write_text(text)
    text, found = map_text(powers)
    missing = [name for name in powers if name not in found]
    if missing:
        print("no battle event of the map loads " + ", ".join(missing), file=sys.stderr)
    if check:
        if MAP.read_text() != text:
            stale.append(MAP.name + " (battle powers)")
    else:
        MAP.write_text(text)
    if stale:
        print("not what the tool makes: " + ", ".join(stale), file=sys.stderr)
    return 1 if stale or missing else 0


if __name__ == "__main__":
    sys.exit(main())
