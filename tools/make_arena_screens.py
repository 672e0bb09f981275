#!/usr/bin/env python3
"""Writes the arena's screens (deterministic, so the committed files change only when this script does):

  assets/scenes/arena.json     the lobby between waves: the wave's title, the hero's gold and level, the shop
                               row over the panel with the fight and leave buttons, the settings and sign-in
                               buttons, and the waves' pools
  assets/scenes/arena_finish.json
                               the end of a run: the rank reached with its creature, the score counting up,
                               the next run's gold, the record table, and the leave, settings and sign-in
                               buttons
  assets/scenes/arena_finish_showcase.json
                               the developer scene that stages a finished run for the finish screen
  assets/Arena/ShopSlot.json   one card of the lobby's shop row
  assets/Arena/RecordLine.json, assets/Arena/YourRecordLine.json
                               a line of the finish screen's record table, a rival's and the player's
  assets/scenes/arena_battle_1.json .. arena_battle_6.json and their pictures
                               the six battle boards, written by arena_boards.py (see there)
  assets/Arena/Pools.json      what the waves are drawn from: the enemy kinds and the lobby's creature, ability
                               and spell offers (the first wave's promotion takes the first five creature offers
                               and the last one; a wave's spells come from the first ones)
"""

import json

from arena_boards import write_boards
from window_templates import ASSETS, FONT, obj, opacity, ref, sprite, write

SHOP = "SpriteBundles/Tome1Shop"
MAP = "SpriteBundles/Tome1WorldMap"
DEMO = "SpriteBundles/DemoInterface"
CREATURES = "SpriteBundles/Tome1Creatures"
ARENA = "SpriteBundles/Tome1Arena"
GOLD = "#ffd878"
PARCHMENT = "#f0e6d0"


def text(content, size, colour=PARCHMENT, localized=False, node=None, anchor=4, alignment=1, max_width=0):
    out = [{"type": "TextMesh", "text": content, "font": FONT, "fontSize": size, "characterSize": 1, "anchor": anchor,
            "alignment": alignment, "color": colour},
           {"type": "VoTextMesh", "isLocalized": localized, "richTextOpacity": True}]
    if node:
        out[1]["opacityController"] = ref(node)
    if max_width:
        out[1]["maxWidth"] = max_width
    return out


def menu_button(name, position, key, width=160, node=None, cancel=False):
    """A button of the menus' look: a panel that lights up when pressed, with its localized label."""
    button = {"type": "VoSpriteButton", "TapSound": {"SoundAlias": "ui_button"}, "Index": 0,
              "TouchArea": [-width / 2, -27, width, 54], "NormalState": "panel", "PressedState": "panel_light",
              "DisabledState": "panel"}
    face = {"type": "VoSprite", "spriteBundle": DEMO, "startSprite": "panel", "startScale": [width / 94.0, 0.56]}
    if node:
        button["OpacityController"] = ref(node)
        face["opacityController"] = ref(node)
    if cancel:
        button["TriggerOnCancel"] = True
    return obj(name, position, [face, button], [obj("Label", [0, 2, -1], text(key, 24, localized=True, node=node,
                                                                              max_width=width - 20))])


def arena_button(name, position, key, node, cancel=False):
    """The lobby's fight and leave buttons: a stone plate that greys out while it cannot be used."""
    button = {"type": "VoSpriteButton", "TapSound": {"SoundAlias": "ui_button"}, "Index": 0, "TouchArea": [-90, -30, 180, 60],
              "NormalState": "button", "PressedState": "button_tap", "DisabledState": "button_disabled",
              "OpacityController": ref(node)}
    if cancel:
        button["TriggerOnCancel"] = True
    face = {"type": "VoSprite", "spriteBundle": ARENA, "startSprite": "button", "opacityController": ref(node)}
    return obj(name, position, [face, button], [obj("Label", [0, 3, -1], text(key, 26, "#ffffff", True, node, max_width=150))])


def pad_mark(root):
    return obj("PadMark", None, (), [obj("Arrow", None, [
        {"type": "VoSprite", "spriteBundle": "SpriteBundles/BattleInterface", "startSprite": "cursor_arrow",
         "startScale": [0.7, 0.7]},
        {"type": "PositionPulse", "offset": [0, 8, 0], "period": 0.4, "easing": 17}])], active=False)


def camera(background="#1c2433"):
    return obj("Main Camera", [0, 0, -100], [{"type": "Camera", "orthographicSize": 384, "backgroundColor": background},
                                             {"type": "VoCamera", "minOrthographicSize": 384}])


def backdrop():
    return obj("Background", [0, 0, 50], [{"type": "VoBackgroundArea", "enabled": False,
                                           "texture": "Tome 1/Textures/MenuBackground", "size": [1364, 768]}])


def hero_bars():
    """The hero's gold and level in the top corners, as the map shows them."""
    gold = obj("GoldBar", [-560, 330, 130], [
        {"type": "WorldMapGoldBar", "goldText": ref("Main Camera/GoldBar/Gold")}], [
        obj("Panel", [0, 0, 1], [{"type": "VoSprite", "spriteBundle": MAP, "startSprite": "bar_panel", "startScale": [0.75, 1]}]),
        obj("Coin", [-62, 0, 0], [{"type": "VoSprite", "spriteBundle": MAP, "startSprite": "bar_coin"}]),
        obj("Gold", [-36, 0, 0], text("0", 24, GOLD, anchor=3, alignment=0))])
    xp = obj("XPBar", [540, 330, 130], [
        {"type": "WorldMapXPBar", "levelText": ref("Main Camera/XPBar/Level/Text"), "xpText": ref("Main Camera/XPBar/XP"),
         "xpFill": ref("Main Camera/XPBar/Fill")}], [
        obj("Panel", [0, 0, 1], [{"type": "VoSprite", "spriteBundle": MAP, "startSprite": "bar_panel"}]),
        obj("Level", [-92, 0, 0], [{"type": "VoSprite", "spriteBundle": MAP, "startSprite": "bar_level"}], [
            obj("Text", [0, 0, -0.5], text("1", 20, "#ffffff", alignment=0))]),
        obj("Back", [14, -8, 0.5], [{"type": "VoSprite", "spriteBundle": MAP, "startSprite": "bar_xp_back"}]),
        obj("Fill", [14, -8, 0], [{"type": "VoCroppedSprite", "spriteBundle": MAP, "startSprite": "bar_xp_fill"}]),
        obj("XP", [-60, 14, 0], text("0/0", 18, anchor=3, alignment=0))])
    return [gold, xp]


def lobby():
    root = "Lobby"
    panel = root + "/Panel"
    cam = camera()
    cam["children"] = hero_bars()
    screen = obj(root, [0, 0, 0], [
        {"type": "ArenaScreen", "background": ref("Background"), "panel": ref(panel), "shop": ref(root + "/Shop"),
         "shopAnchor": ref(panel + "/Board", "VoSprite"), "settingsButton": ref(root + "/Settings"),
         "socialButton": ref(root + "/SignIn"), "volumePopup": "Settings/SettingsVolumePopup",
         "unitInfoShortPopup": "Popups/UnitInfoShortPopup", "infoPopup": "Popups/InfoPopup",
         "levelUpPopup": "Tome 1/Prefabs/LevelUpPopup", "battleTitle": ref(root + "/Title/Text"), "pools": ref(root + "/Pools")},
        {"type": "GamepadUINavigator", "_buttons": [ref(panel + "/Board/Start"), ref(panel + "/Board/Exit"),
                                                    ref(root + "/SignIn"), ref(root + "/Settings")],
         "cancelButton": ref(panel + "/Board/Exit"), "highlight": ref(root + "/PadMark"), "highlightOffset": [0, 60, -2]}], [
        obj("Title", [0, 262, 40], [{"type": "VoSprite", "spriteBundle": DEMO, "startSprite": "panel_light", "startScale": [3.6, 0.8]}], [
            obj("Text", [0, 2, -1], text("", 34, "#3b1803", max_width=310))]),
        obj("Shop", [0, 0, 30], [
            opacity(0),
            {"type": "ArenaShop", "slotPrototype": "Arena/ShopSlot", "slotsSpacing": 210, "slotsContainer": ref(root + "/Shop/Slots"),
             "opacityController": ref(root + "/Shop")}], [obj("Slots", [0, 0, 0])]),
        obj("Panel", [0, -300, 40], [
            opacity(0),
            {"type": "MainMenuPanel", "opacityController": ref(panel), "startButton": ref(panel + "/Board/Start"),
             "exitButton": ref(panel + "/Board/Exit")}], [
            obj("Board", [0, 0, 0], [{"type": "VoSprite", "spriteBundle": DEMO, "startSprite": "panel", "startScale": [4.6, 1.1],
                                      "opacityController": ref(panel)}], [
                arena_button("Start", [-105, 0, -1], "Arena.Start", panel),
                arena_button("Exit", [105, 0, -1], "Arena.Exit", panel, cancel=True)])]),
        menu_button("SignIn", [360, -330, 40], "MainMenu.SignIn", width=140),
        menu_button("Settings", [560, -330, 40], "MainMenu.Settings"),
        {"template": "Arena/Pools", "name": "Pools"},
        pad_mark(root)])
    return {"objects": [cam, obj("Graphics", None, [{"type": "VoGraphicsCore"}]), backdrop(), screen]}


def shop_slot():
    """The card: the offer's picture, comment, stock, the sold-out mark, the price on the buy button and the
    hint button; its cover shows the card's back until the card turns over."""
    root = "ArenaShopSlot"
    buy = root + "/Buy"
    return obj(root, None, [
        opacity(0),
        {"type": "ArenaShopItemSlot", "opacityController": ref(root), "image": ref(root + "/Image", "VoSprite"),
         "doneSprite": ref(root + "/Done", "VoOpacityController"), "priceText": ref(buy + "/Price", "TextMesh"),
         "buyButton": ref(buy, "VoSpriteButton"), "amountText": ref(root + "/Amount/Text", "VoTextMesh"),
         "amountLabels": ref(root + "/Amount", "VoOpacityController"), "unitLabels": ref(root + "/Comment", "VoOpacityController"),
         "unitText": ref(root + "/Comment/Text", "VoTextMesh"), "hintSprite": ref(root + "/Hint", "VoSprite"),
         "hintButton": ref(root + "/Hint", "VoSpriteButton"), "coinSprite": ref(buy + "/Coin", "VoSprite"),
         "cover": ref(root + "/Cover", "VoSprite"), "coverSprite": "card_back"}], [
        obj("Card", [0, 0, 0], [sprite(SHOP, "slot_card", root)]),
        obj("Image", [0, -6, -1], [sprite(None, None, root)]),
        obj("Done", [0, 40, -2], [opacity(0, root), sprite(SHOP, "sold_out", root + "/Done")], [
            obj("Label", [0, 2, -0.5], text("Shop.SoldOut", 22, "#ffffff", True, root + "/Done", max_width=150))]),
        obj("Comment", [0, -49, -1], [opacity(1, root)], [
            obj("Text", [0, 0, 0], text("", 20, node=root + "/Comment", max_width=150))]),
        obj("Amount", [52, 114, -2], [opacity(1, root)], [obj("Text", [0, 0, 0], text("", 22, "#3b1803", node=root + "/Amount"))]),
        obj("Hint", [66, -6, -2], [
            sprite(SHOP, "info", root),
            {"type": "VoSpriteButton", "TouchArea": [-24, -24, 48, 48], "TapSound": {"SoundAlias": "ui_button"},
             "NormalState": "info", "PressedState": "info_tap", "DisabledState": "info", "OpacityController": ref(root)}]),
        obj("Buy", [0, -105, -1], [
            opacity(1, root),
            sprite(SHOP, "buy", buy),
            {"type": "VoSpriteButton", "TouchArea": [-75, -26, 150, 52], "TapSound": {"SoundAlias": "ui_button"},
             "NormalState": "buy", "PressedState": "buy_tap", "DisabledState": "buy_disabled", "OpacityController": ref(buy)}], [
            obj("Coin", [-30, 2, -1], [sprite(MAP, "bar_coin", buy)]),
            obj("Price", [-10, 2, -1], text("", 24, "#ffffff", node=buy, anchor=3, alignment=0))]),
        obj("Cover", [0, 0, -5], [{"type": "VoSprite", "spriteBundle": ARENA}])], active=False)


# The enemies, weakest first; the draws read them in this order. They are hordes: kinds whose strength is no
# more than their leadership pays for (a coolness of 1.15 at most), the shooters among them the bandits' bows;
# the dungeons' beasts, the knights, the hero's own picked shooters and the peasants' crowds stay out. Late waves
# bring five stacks, each as large as the hero can lead, so the lobby's troops must be worth more than their
# leadership for a run to last ten waves.
ENEMIES = ["Herbalist", "Digger", "Drummer",
           "ArcherBandit", "Alchemist", "Healer", "Warden",
           "Footman"]
# The lobby's creature offers, the picked troops of every level: the first five and the last make the first
# wave's shop, and the last, the den mother, is the first wave's guaranteed extra the first time. The howler and
# the den mother, beasts of great toughness for their leadership, are what lets a careful player last all ten
# waves; a player who buys whatever comes (the priests' and gravecallers' frail crowds) does not.
CREATURE_OFFERS = ["Howler", "Priest", "Crossbowman", "Brute", "Footman",
                   "Archer", "Mystic", "Arbalester", "Gravecaller", "Shaman",
                   "Chieftain", "Paladin", "Orc", "Knight", "Denmother"]
# (flag, creature whose special it opens, cost)
ABILITY_OFFERS = [("ArcherSpecialEnabled", "Archer", 120)]
# (spell, cost): a wave's spells are drawn from the first ones.
SPELL_OFFERS = [("Haste", 120), ("Blessing", 140), ("StoneSkin", 160), ("FireArrow", 180), ("Curse", 200)]


def ability_icon(kind, flag):
    """The icon of the special action that the flag unlocks for the kind: the one its battle buttons show."""
    body = json.loads((ASSETS / "Creatures" / f"{kind}.json").read_text())
    unlock = next(c for c in body["components"] if c["type"] == "UnlockCreatureSpecialAction" and c["conditionFlag"] == flag)
    name = unlock["action"]["ref"].split("/")[-1]
    action = next(c for child in body["children"] if child["name"] == name for c in child["components"])
    return action["iconSpriteBundle"], action["iconSprite"]


def pools():
    root = "Pools"
    children = []
    creatures, abilities, spells = [], [], []
    for kind in CREATURE_OFFERS:
        name = "Creature" + kind
        children.append(obj(name, None, [{"type": "CreatureShopItem", "creature": kind}]))
        creatures.append(ref(root + "/" + name, "CreatureShopItem"))
    for flag, kind, cost in ABILITY_OFFERS:
        name = "Ability" + kind
        bundle, icon = ability_icon(kind, flag)
        children.append(obj(name, None, [{"type": "CreatureAbilityShopItem", "flagName": flag, "flagValue": True,
                                          "creature": kind, "iconBundle": bundle, "iconSprite": icon, "cost": cost}]))
        abilities.append(ref(root + "/" + name, "CreatureAbilityShopItem"))
    for spell, cost in SPELL_OFFERS:
        name = "Spell" + spell
        children.append(obj(name, None, [{"type": "SpellShopItem", "spell": spell, "cost": cost}]))
        spells.append(ref(root + "/" + name, "SpellShopItem"))
    return obj(root, None, [{"type": "ArenaPools", "enemies": ENEMIES, "creatures": creatures, "abilities": abilities,
                             "spells": spells}], children)


# The creatures that stand for the ranks, from a run that won no wave (0) to one that won all ten.
RANKS = ["Peasant", "Digger", "Bandit", "Wolf", "Archer", "Scout", "Footman", "Orc", "Priest", "Knight", "WulfLeader"]


def record_line(root, colour, plate):
    """A line of the record table: "N. name" on the left, the score on the right."""
    return obj(root, None, [
        opacity(1),
        {"type": "ArenaRecordLine", "title": ref(root + "/Title", "VoTextMesh"), "score": ref(root + "/Score", "VoTextMesh"),
         "opacityController": ref(root)}], [
        obj("Plate", [0, 0, 1], [{"type": "VoSprite", "spriteBundle": DEMO, "startSprite": plate, "startScale": [5.0, 0.5],
                                  "opacityController": ref(root)}]),
        obj("Title", [-218, 2, 0], text("", 21, colour, node=root, anchor=3, alignment=0, max_width=340)),
        obj("Score", [218, 2, 0], text("", 21, colour, node=root, anchor=5, alignment=2))], active=False)


def finish():
    root = "Finish"
    gold = root + "/NextGold"
    cam = camera()
    screen = obj(root, [0, 0, 0], [
        {"type": "ArenaFinishScreen", "background": ref("Background"), "settingsButton": ref(root + "/Settings"),
         "socialButton": ref(root + "/SignIn"), "exitButton": ref(root + "/Exit"), "volumePopup": "Settings/SettingsVolumePopup",
         "ranks": RANKS, "rankImage": ref(root + "/Rank/Image", "VoSprite"), "rankTitle": ref(root + "/Rank/Title"),
         "rankNumber": ref(root + "/Rank/Number"), "scoreText": ref(root + "/Score"), "nextGoldText": ref(gold + "/Text"),
         "nextGoldOpacity": ref(gold), "nextGoldCoin": ref(gold + "/Text/Coin"), "record": ref(root + "/Record"),
         "recordOffset": 54, "recordLine": "Arena/RecordLine", "yourRecordLine": "Arena/YourRecordLine",
         "finishParticles": ref(root + "/Rank/Stars", "ParticleReference"), "screenshotOpacity": ref(root + "/Record"),
         "preloadSpriteBundles": [CREATURES, DEMO, ARENA]},
        {"type": "GamepadUINavigator", "_buttons": [ref(root + "/Exit"), ref(root + "/SignIn"), ref(root + "/Settings")],
         "cancelButton": ref(root + "/Exit"), "highlight": ref(root + "/PadMark"), "highlightOffset": [0, 60, -2]}], [
        obj("Board", [0, 20, 45], [{"type": "VoSprite", "spriteBundle": DEMO, "startSprite": "panel", "startScale": [10.4, 6.4]}]),
        obj("Rank", [-230, 60, 40], [], [
            obj("Number", [0, 175, 0], text("", 30, GOLD, max_width=340)),
            obj("Medal", [0, 40, 1], [{"type": "VoSprite", "spriteBundle": ARENA, "startSprite": "medal"}]),
            obj("Image", [0, 10, 0], [{"type": "VoSprite", "spriteBundle": CREATURES, "startScale": [1.4, 1.4]}]),
            obj("Stars", [0, 40, -1], [{"type": "ParticleReference", "reference": "Effects/ArenaFinishStars"}]),
            obj("Title", [0, -90, 0], text("", 26, PARCHMENT, max_width=380))]),
        obj("Score", [-230, -170, 40], text("", 28, "#ffffff", max_width=380)),
        obj("NextGold", [-230, -220, 40], [opacity(1)], [
            obj("Text", [-150, 0, 0], text("", 22, GOLD, node=gold, anchor=3, alignment=0, max_width=290), [
                obj("Coin", [0, 0, 0], [], [obj("Icon", [18, 0, 0], [{"type": "VoSprite", "spriteBundle": MAP, "startSprite": "bar_coin",
                                                                       "startScale": [0.8, 0.8], "opacityController": ref(gold)}])])])]),
        obj("RecordTitle", [200, 200, 40], text("Arena.Records", 28, GOLD, localized=True, max_width=420)),
        obj("Record", [200, 190, 40], [opacity(1)]),
        menu_button("Exit", [0, -330, 40], "Arena.ToMenu", width=200, cancel=True),
        menu_button("SignIn", [360, -330, 40], "MainMenu.SignIn", width=140),
        menu_button("Settings", [560, -330, 40], "MainMenu.Settings"),
        pad_mark(root)])
    return {"objects": [cam, obj("Graphics", None, [{"type": "VoGraphicsCore"}]), backdrop(), screen]}


def stars():
    return obj("ArenaFinishStars", None, [
        {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 0.4, "emissionRate": 0, "burstCount": 30,
         "startLifetime": 1.1, "startSpeed": 120, "startSize": 14, "spread": 360, "startColor": "#ffd878",
         "endSizeFactor": 0.2, "fadeOut": True, "randomSeed": 31}])


def finish_showcase():
    """The developer scene that stages a run lost at the fourth wave with 800 points against a record of 500."""
    return {"objects": [camera(), obj("Graphics", None, [{"type": "VoGraphicsCore"}]),
                        obj("Showcase", None, [{"type": "ArenaFinishShowcase", "wave": 3, "score": 800, "won": False,
                                                "record": 500}])]}


def main():
    write("scenes/arena.json", lobby())
    write("scenes/arena_finish.json", finish())
    write("scenes/arena_finish_showcase.json", finish_showcase())
    write("Arena/RecordLine.json", record_line("RecordLine", PARCHMENT, "panel"))
    write("Arena/YourRecordLine.json", record_line("YourRecordLine", "#3b1803", "panel_light"))
    write("Effects/ArenaFinishStars.json", stars())
    write("Arena/ShopSlot.json", shop_slot())
    write("Arena/Pools.json", pools())
    write_boards()


if __name__ == "__main__":
    main()
