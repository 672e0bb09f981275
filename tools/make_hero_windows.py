#!/usr/bin/env python3
"""Writes the templates of the first campaign's hero windows under assets/Tome 1/Prefabs/ (deterministic, so
the committed files change only when this script does):

  LevelUpPopup.json   the level-up window: the new level, the leadership it brings, two attribute choices and
                      the continue button shown when there is nothing to choose
  ArmyPopup.json      the army window: five army slots, two rows of five places for the owned stacks with the
                      scroll buttons beside them, the stars used over the budget, the hero and OK buttons
  HeroPopup.json      the hero window: level, experience and its bar, five attribute lines, four item slots,
                      the army and OK buttons
  HeroItemsPopup.json, ExtendedItemsPopup.json
                      the items window of a slot with three places; the extended one scrolls a row at a time
"""

from window_templates import button, label, navigator, obj, opacity, pad_mark, ref, sprite, write

WINDOWS = "SpriteBundles/Tome1Windows"
GOLD = "#ffd878"


def level_up():
    root = "LevelUpPopup"
    choices = []
    for i, x in ((1, -140), (2, 140)):
        name = "Choice%d" % i
        node = root + "/" + name
        choices.append(obj(name, [x, -45, -1], [
            opacity(1, root),
            sprite(WINDOWS, "levelup_choice", node, [0.92, 0.92]),
            button(node, [-115, -115, 230, 230]),
            {"type": "Kestrava.Tome1.UI.LevelUpPopupAttribute", "title": ref(node + "/Title"), "value": ref(node + "/Value"),
             "description": ref(node + "/Description"), "icon": ref(node + "/Icon"), "opacityController": ref(node)}], [
            obj("Icon", [0, 72, -0.5], [sprite(WINDOWS, "icon_attack", node)]),
            label("Title", [0, 30, -0.5], node, size=24, colour=GOLD),
            label("Value", [0, 0, -0.5], node, size=26, colour="#8ee08e"),
            label("Description", [0, -60, -0.5], node, size=17, colour="#d8dce8")]))
    cont = root + "/Continue"
    return obj(root, None, [
        opacity(0),
        sprite(WINDOWS, "levelup_panel", root),
        {"type": "Kestrava.Tome1.UI.LevelUpPopup", "opacityController": ref(root), "ability1": ref(root + "/Choice1", "Kestrava.Tome1.UI.LevelUpPopupAttribute"),
         "ability2": ref(root + "/Choice2", "Kestrava.Tome1.UI.LevelUpPopupAttribute"), "level": ref(root + "/Level"),
         "leadership": ref(root + "/Leadership"), "continueButton": ref(cont), "sound": "ui_reward"},
        navigator(root, ["Choice1", "Choice2", "Continue"], offset=(0, 120, -2))], [
        label("Title", [0, 195, -1], root, "LevelUp.Title", size=30, colour=GOLD, localized=True),
        label("Caption", [-20, 150, -1], root, "LevelUp.Level", size=24, localized=True, anchor=5, alignment=2),
        label("Level", [0, 150, -1], root, size=30, colour=GOLD, anchor=3, alignment=0),
        label("Leadership", [0, 112, -1], root, size=22, colour="#b8c4d8"),
        *choices,
        obj("Continue", [0, -196, -1], [
            opacity(0, root),
            sprite("SpriteBundles/PopupInterface", "button_yes", cont),
            button(cont, [-80, -28, 160, 56])], [
            label("Label", [0, 3, -0.5], cont, "LevelUp.Continue", size=24, colour="#ffffff", localized=True)]),
        pad_mark(root)])


def army():
    root = "ArmyPopup"
    small = root + "/SmallSlotPrototype"
    big = root + "/BigSlotPrototype"
    slots = [obj("Slot %d" % i, [-240 + 120 * i, 170, -1]) for i in range(5)]
    places = [obj("Place %d" % (r * 5 + c), [-300 + 140 * c, 10 - 165 * r, -1]) for r in range(2) for c in range(5)]

    def bottom(name, x, key, face):
        node = root + "/" + name
        return obj(name, [x, -268, -1], [
            sprite("SpriteBundles/PopupInterface", face, root),
            button(root, [-80, -28, 160, 56], cancel=(name == "Ok"))], [
            label("Label", [0, 3, -0.5], root, key, size=24, colour="#ffffff", localized=True)])

    def scroll(name, y, face):
        return obj(name, [405, y, -1], [sprite(WINDOWS, face, root), button(root, [-32, -24, 64, 48])])

    return obj(root, None, [
        opacity(0),
        sprite(WINDOWS, "army_panel", root),
        {"type": "ArmyPopup", "opacityController": ref(root), "heroPopupPrototype": "Tome 1/Prefabs/HeroPopup",
         "smallSlotPrototype": ref(small, "ArmyPopupUnitSmall"), "tutorialMessagePrototype": "Battle/TutorialMessageArrow",
         "smallSlots": [ref(root + "/Slot %d" % i) for i in range(5)], "bigSlotPrototype": ref(big, "ArmyPopupUnitBig"),
         "bigSlotLockedPrototype": ref(root + "/LockedPrototype", "VoSprite"),
         "bigSlots": [ref(root + "/Place %d" % i) for i in range(10)], "bigSlotsPerRow": 5,
         "starCount": ref(root + "/Stars/Count"), "starSprite": "star", "okButton": ref(root + "/Ok"),
         "heroButton": ref(root + "/Hero"), "scrollUpButton": ref(root + "/Up"), "scrollDownButton": ref(root + "/Down"),
         "infoPopupPrototype": "Popups/InfoPopup", "unitInfoPrototype": "Popups/UnitInfoShortPopup"},
        navigator(root, ["Hero", "Ok"], cancel="Ok", offset=(0, 70, -2), kind="GamepadUINavigatorScroll",
                  extra={"upButton": ref(root + "/Up"), "downButton": ref(root + "/Down"), "stepButton": 2})], [
        label("Title", [0, 268, -1], root, "Army.Title", size=30, colour=GOLD, localized=True),
        obj("Stars", [0, 95, -1], [], [
            obj("Icon", [-40, 0, 0], [sprite(WINDOWS, "star", root, [0.6, 0.6])]),
            label("Count", [-12, 0, 0], root, size=26, colour=GOLD, anchor=3, alignment=0)]),
        *slots, *places,
        scroll("Up", 10, "button_up"), scroll("Down", -155, "button_down"),
        bottom("Hero", -150, "Army.Hero", "button_more"), bottom("Ok", 150, "Popups.Ok", "button_yes"),
        obj("SmallSlotPrototype", None, [
            opacity(1),
            {"type": "ArmyPopupUnitSmall", "opacityController": ref(small), "button": ref(small + "/Frame"),
             "icon": ref(small + "/Frame/Icon"), "removeIcon": ref(small + "/Frame/Remove")}], [
            obj("Frame", [0, 0, 0], [sprite(WINDOWS, "army_slot", small), button(small, [-56, -56, 112, 112])], [
                obj("Icon", [0, 0, -0.5], [sprite(None, None, small, [0.8, 0.8])]),
                obj("Remove", [40, 40, -1], [sprite(WINDOWS, "remove_mark", small)])])], active=False),
        obj("BigSlotPrototype", None, [
            opacity(1),
            {"type": "ArmyPopupUnitBig", "opacityController": ref(big), "count": ref(big + "/Frame/Count"),
             "button": ref(big + "/Frame"), "icon": ref(big + "/Frame/Icon"), "star": ref(big + "/Frame/Stars"),
             "helpButton": ref(big + "/Frame/Help")}], [
            obj("Frame", [0, 0, 0], [sprite(WINDOWS, "army_stack", big), button(big, [-66, -75, 132, 150])], [
                obj("Icon", [0, 2, -0.5], [sprite(None, None, big, [0.8, 0.8])]),
                obj("Stars", [-14, 52, -0.5], [sprite(WINDOWS, "star_1", big, [0.5, 0.5])]),
                label("Count", [0, -52, -0.5], big, size=22, colour="#ffffff"),
                obj("Help", [45, 52, -1], [sprite(WINDOWS, "button_info", big, [0.7, 0.7]),
                                           button(big, [-16, -16, 32, 32])])])], active=False),
        obj("LockedPrototype", None, [sprite(WINDOWS, "army_locked", root)], active=False),
        pad_mark(root)])


def bottom_button(root, name, x, y, key, face, cancel=False):
    return obj(name, [x, y, -1], [
        sprite("SpriteBundles/PopupInterface", face, root),
        button(root, [-80, -28, 160, 56], cancel=cancel)], [
        label("Label", [0, 3, -0.5], root, key, size=24, colour="#ffffff", localized=True)])


def hero():
    root = "HeroPopup"
    slot = root + "/SlotPrototype"
    lines = []
    # The attributes by their number: leadership 0, attack 1, endurance 2, spirit 3, knowledge 4.
    for i, attribute in enumerate(["Leadership", "Attack", "Endurance", "Spirit", "Knowledge"]):
        node = root + "/Attributes/Line %d" % i
        lines.append(obj("Line %d" % i, [0, -50 * i, 0], [
            {"type": "HeroPopupAttribute", "attribute": i, "icon": ref(node + "/Icon"),
             "value": ref(node + "/Value", "VoTextMesh"), "hintButton": ref(node + "/Icon")}], [
            obj("Icon", [0, 0, 0], [sprite(WINDOWS, "icon_" + attribute.lower(), root, [0.85, 0.85]),
                                    button(root, [-24, -22, 330, 44])]),
            label("Value", [34, 0, 0], root, "{0}: {1} {2}", size=22, anchor=3, alignment=0)]))
    return obj(root, None, [
        opacity(0),
        sprite(WINDOWS, "hero_panel", root),
        {"type": "Kestrava.Tome1.UI.HeroPopup", "opacityController": ref(root), "attributesContainer": ref(root + "/Attributes"),
         "level": ref(root + "/Level"), "xp": ref(root + "/XP"), "xpFill": ref(root + "/XPBar/Fill"),
         "slotPrototype": ref(slot, "HeroPopupSlot"),
         "slotContainers": [ref(root + "/Slot %d" % i) for i in range(4)],
         "itemsPopupPrototype": "Tome 1/Prefabs/ExtendedItemsPopup", "armyPopupPrototype": "Tome 1/Prefabs/ArmyPopup",
         "tooltipPrototype": "Popups/Tooltip", "okButton": ref(root + "/Ok"), "armyButton": ref(root + "/Army")},
        navigator(root, ["Army", "Ok"], cancel="Ok", offset=(0, 70, -2))], [
        label("Title", [0, 252, -1], root, "Hero.Title", size=30, colour=GOLD, localized=True),
        label("LevelCaption", [-320, 195, -1], root, "Hero.Level", size=24, localized=True, anchor=3, alignment=0),
        label("Level", [-190, 195, -1], root, size=28, colour=GOLD, anchor=3, alignment=0),
        label("XP", [-320, 155, -1], root, size=20, colour="#b8c4d8", anchor=3, alignment=0),
        obj("XPBar", [-130, 120, -1], [sprite(WINDOWS, "xp_bar_back", root, [0.9, 0.9])], [
            obj("Fill", [0, 0, -0.5], [{"type": "VoCroppedSprite", "spriteBundle": WINDOWS, "startSprite": "xp_bar_fill",
                                        "startScale": [0.9, 0.9], "opacityController": ref(root)}])]),
        obj("Attributes", [-320, 65, -1], [], lines),
        *[obj("Slot %d" % i, [130 + 140 * (i % 2), 90 - 145 * (i // 2), -1]) for i in range(4)],
        bottom_button(root, "Army", -150, -240, "Hero.Army", "button_more"),
        bottom_button(root, "Ok", 150, -240, "Popups.Ok", "button_yes", cancel=True),
        obj("SlotPrototype", None, [
            opacity(1),
            {"type": "HeroPopupSlot", "opacityController": ref(slot), "buttonImage": ref(slot + "/Button"),
             "button": ref(slot + "/Button"), "isNewImage": ref(slot + "/Glow"), "itemImage": ref(slot + "/Button/Item")}], [
            obj("Glow", [0, 0, -2], [{"type": "ParticleReference", "reference": "Effects/NewItemGlow", "opacityController": ref(slot)}]),
            obj("Button", [0, 0, 0], [sprite(WINDOWS, "button_sword", slot), button(slot, [-52, -52, 104, 104])], [
                obj("Item", [0, 0, -0.5], [sprite(None, None, slot, [0.9, 0.9])])])], active=False),
        pad_mark(root)])


def items(extended):
    root = "ExtendedItemsPopup" if extended else "HeroItemsPopup"
    row = root + "/RowPrototype"
    component = {"type": "Kestrava.Tome1.UI." + root, "opacityController": ref(root), "itemPrototype": ref(row, "HeroItemsPopupItem"),
                 "itemContainers": [ref(root + "/Place %d" % i) for i in range(3)], "okButton": ref(root + "/Ok"),
                 "itemInfoPrototype": "Popups/ItemInfoPopup"}
    children = [
        label("Title", [0, 280, -1], root, "Hero.Items", size=30, colour=GOLD, localized=True),
        *[obj("Place %d" % i, [-30, 150 - 135 * i, -1]) for i in range(3)],
        bottom_button(root, "Ok", 0, -262, "Popups.Ok", "button_yes", cancel=True)]
    buttons = ["Ok"]
    nav_extra = None
    kind = "GamepadUINavigator"
    if extended:
        component.update({"itemsParent": ref(root + "/Hidden"), "upButton": ref(root + "/Up"), "downButton": ref(root + "/Down")})
        children += [obj("Hidden", [0, 0, 0]),
                     obj("Up", [370, 150, -1], [sprite(WINDOWS, "button_up", root), button(root, [-32, -24, 64, 48], extra={"Index": -1})]),
                     obj("Down", [370, -120, -1], [sprite(WINDOWS, "button_down", root), button(root, [-32, -24, 64, 48], extra={"Index": 1})])]
        kind = "GamepadUINavigatorScroll"
        nav_extra = {"upButton": ref(root + "/Up"), "downButton": ref(root + "/Down"), "stepButton": 2}
    attribute = row + "/Attributes/Prototype"
    children += [
        obj("RowPrototype", None, [
            opacity(1),
            {"type": "HeroItemsPopupItem", "opacityController": ref(row), "isNewImage": ref(row + "/Glow"),
             "isAcceptedImage": ref(row + "/Accepted"), "itemImage": ref(row + "/Icon"), "overlay": ref(row + "/Back"),
             "title": ref(row + "/Title", "VoTextMesh"), "description": ref(row + "/Description", "VoTextMesh"),
             "attributePrototype": ref(attribute, "HeroItemsPopupAttribute"), "attributeContainer": ref(row + "/Attributes"),
             "attributeSpacing": 72, "selectedOverlaySprite": "item_row_selected", "itemButton": ref(row + "/Back/Hit"),
             "iconButton": ref(row + "/Icon"), "sellButton": ref(row + "/Sell"), "infoButton": ref(row + "/Info"),
             "sellCostText": ref(row + "/Cost"), "minLevelText": ref(row + "/MinLevel", "VoTextMesh")}], [
            obj("Back", [0, 0, 0], [sprite(WINDOWS, "item_row", row)], [
                # In line with the sell button, so that the pad's right goes from the row to its sale.
                obj("Hit", [-200, -28, 0], [button(row, [-140, -30, 500, 116])])]),
            obj("Glow", [-280, 0, -2], [{"type": "ParticleReference", "reference": "Effects/NewItemGlow", "opacityController": ref(row)}]),
            obj("Icon", [-280, 0, -1], [sprite(None, None, row, [0.9, 0.9]), button(row, [-44, -44, 88, 88])]),
            obj("Accepted", [-318, 36, -1.5], [sprite(WINDOWS, "item_accepted", row, [0.8, 0.8])]),
            obj("Info", [-242, 36, -1.5], [sprite(WINDOWS, "button_info", row, [0.7, 0.7]), button(row, [-16, -16, 32, 32])]),
            label("Title", [-215, 36, -1], row, size=23, colour=GOLD, anchor=3, alignment=0),
            label("Description", [-215, -6, -1], row, size=15, colour="#d8dce8", anchor=3, alignment=0),
            label("MinLevel", [-215, -44, -1], row, size=15, colour="#3b1803", anchor=3, alignment=0),
            obj("Attributes", [280, 32, -1], [], [
                obj("Prototype", None, [
                    opacity(1),
                    {"type": "HeroItemsPopupAttribute", "icon": ref(attribute + "/Icon"), "value": ref(attribute + "/Value", "VoTextMesh"),
                     "opacityController": ref(attribute)}], [
                    obj("Icon", [14, 0, 0], [sprite(WINDOWS, "icon_attack", attribute, [0.6, 0.6])]),
                    label("Value", [34, 0, 0], attribute, size=18, colour="#8ee08e", anchor=3, alignment=0)], active=False)]),
            label("Cost", [190, -28, -1], row, size=20, colour=GOLD, anchor=5, alignment=2),
            obj("Sell", [270, -28, -1], [sprite(WINDOWS, "button_small_green", row, [0.6, 0.68]), button(row, [-60, -19, 120, 38])], [
                label("Label", [0, 2, -0.5], row, "Hero.Sell", size=18, colour="#ffffff", localized=True)])], active=False),
        pad_mark(root)]
    return obj(root, None, [
        opacity(0),
        sprite(WINDOWS, "items_panel", root),
        component,
        navigator(root, buttons, cancel="Ok", offset=(0, 60, -2), kind=kind, extra=nav_extra)], children)


if __name__ == "__main__":
    write("Tome 1/Prefabs/HeroPopup.json", hero())
    write("Tome 1/Prefabs/HeroItemsPopup.json", items(False))
    write("Tome 1/Prefabs/ExtendedItemsPopup.json", items(True))
    write("Tome 1/Prefabs/ArmyPopup.json", army())
    write("Tome 1/Prefabs/LevelUpPopup.json", level_up())
