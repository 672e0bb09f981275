// Marker components that only carry authored pad data on templates (which pad button stands for a control,
// a node or a tooltip; a glyph bundle and material); nothing reads them while the game runs.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "shell/gamepad/gamepad.h"

namespace Kestrava {

class GamepadSpriteButton final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("gamepadButton", gamepadButton); }
    GamepadButton gamepadButton = GamepadButton::None;
};

class GamepadNode final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("gamepadButton", gamepadButton); }
    GamepadButton gamepadButton = GamepadButton::None;
};

class GamepadNodePicker final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("gamepadButton", gamepadButton)("node", node); }
    GamepadButton gamepadButton = GamepadButton::None;
    engine::Ref<engine::Object> node;
};

class GamepadTextMesh final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("bundle", bundle)("material", material); }
    std::string bundle;    // a sprite bundle's resource path
    std::string material;  // a material's resource path
};

class GamepadTooltip final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("gamepadButton", gamepadButton); }
    GamepadButton gamepadButton = GamepadButton::None;
};

}  // namespace Kestrava
