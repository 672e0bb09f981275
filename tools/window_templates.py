"""Small builders for window templates (the JSON object trees under assets/), shared by the scripts that write
them. A template is an object {"name", "position", "active", "components", "children"}; references to
objects of the same template are {"ref": "Root/Child"} and to one component {"ref": ..., "component": T}."""

import json
import pathlib

ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"
FONT = "Fonts/DemoSans+24"


def ref(path, component=None):
    out = {"ref": path}
    if component:
        out["component"] = component
    return out


def obj(name, position=None, components=(), children=(), active=True):
    out = {"name": name}
    if position is not None:
        out["position"] = list(position)
    if not active:
        out["active"] = False
    if components:
        out["components"] = list(components)
    if children:
        out["children"] = list(children)
    return out


def opacity(start=1, parent=None):
    out = {"type": "VoOpacityController", "startOpacity": start}
    if parent:
        out["opacityController"] = ref(parent)
    return out


def sprite(bundle, start, node, scale=None, extra=None):
    out = {"type": "VoSprite", "opacityController": ref(node)}
    if bundle:
        out["spriteBundle"] = bundle
    if start:
        out["startSprite"] = start
    if scale:
        out["startScale"] = list(scale)
    out.update(extra or {})
    return out


def text(node, content="", size=24, colour="#f0e6d0", localized=False, anchor=4, alignment=1):
    return [{"type": "TextMesh", "text": content, "font": FONT, "fontSize": size, "characterSize": 1, "anchor": anchor,
             "alignment": alignment, "color": colour},
            {"type": "VoTextMesh", "isLocalized": localized, "richTextOpacity": True, "opacityController": ref(node)}]


def label(name, position, node, content="", size=24, colour="#f0e6d0", localized=False, anchor=4, alignment=1):
    return obj(name, position, text(node, content, size, colour, localized, anchor, alignment))


def button(node, area, cancel=False, extra=None):
    out = {"type": "VoSpriteButton", "TouchArea": list(area), "TapSound": {"SoundAlias": "ui_button"},
           "OpacityController": ref(node)}
    if cancel:
        out["TriggerOnCancel"] = True
    out.update(extra or {})
    return out


def pad_mark(node, offset_scale=0.7):
    return obj("PadMark", None, (), [obj("Arrow", None, [
        sprite("SpriteBundles/BattleInterface", "cursor_arrow", node, [offset_scale, offset_scale]),
        {"type": "PositionPulse", "offset": [0, 8, 0], "period": 0.4, "easing": 17}])], active=False)


def navigator(root, buttons, cancel=None, offset=(0, 60, -2), kind="GamepadUINavigator", extra=None):
    out = {"type": kind, "_buttons": [ref(root + "/" + b) for b in buttons], "highlight": ref(root + "/PadMark"),
           "highlightOffset": list(offset)}
    if cancel:
        out["cancelButton"] = ref(root + "/" + cancel)
    out.update(extra or {})
    return out


def write(relative, template):
    path = ASSETS / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(template, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")
