// Gamepad: one pad as the game reads it, on behalf of an input layer: its buttons, its main stick and the
// glyph animation it shows for a button. DummyGamepad is never connected and reports nothing; EngineGamepad
// reads the engine's pad in one slot (a real controller, or the scripted pad of a run with --input).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace VoTech {
class VoInputLayer;
}

namespace Kestrava {

enum class GamepadButton : std::int32_t {
    None = 0,
    Act = 1,
    Cancel = 2,
    Special = 3,
    SpecialUp = 4,
    LShoulder = 5,
    RShoulder = 6,
    Select = 7,
    LOptional = 8,
    ROptional = 9,
    Start = 10,
};

enum class GamepadAxis : std::int32_t { None = 0, MainX = 1, MainY = 2 };

class Gamepad {
public:
    static constexpr int TotalButtonCount = 11;
    static constexpr int TotalAxisCount = 3;

    virtual ~Gamepad() = default;

    virtual bool isConnected() const = 0;
    // Held now.
    virtual bool GetButton(GamepadButton button, const VoTech::VoInputLayer* currentLayer) const = 0;
    // Went down this frame.
    virtual bool GetButtonDown(GamepadButton button, const VoTech::VoInputLayer* currentLayer) const = 0;
    // -1..1, x to the right, y up.
    virtual float GetAxis(GamepadAxis axis, const VoTech::VoInputLayer* currentLayer) const = 0;
    virtual bool GetAnyButtonDown(const VoTech::VoInputLayer* currentLayer) const = 0;
    // The glyph animation of a button on this pad; nothing when the pad has none.
    virtual std::optional<std::string> GetButtonSprite(GamepadButton /*button*/) const { return std::nullopt; }
    // The pad's state for this frame.
    virtual void Sync() {}
};

class DummyGamepad final : public Gamepad {
public:
    bool isConnected() const override { return false; }
    bool GetButton(GamepadButton, const VoTech::VoInputLayer*) const override { return false; }
    bool GetButtonDown(GamepadButton, const VoTech::VoInputLayer*) const override { return false; }
    float GetAxis(GamepadAxis, const VoTech::VoInputLayer*) const override { return 0; }
    bool GetAnyButtonDown(const VoTech::VoInputLayer*) const override { return false; }
};

// The engine's pad in `slot`: disconnected and idle while that slot holds no connected pad. It answers for
// any input layer: a window over the field takes the pad through its own handlers.
class EngineGamepad final : public Gamepad {
public:
    explicit EngineGamepad(int slot) : slot_(slot) {}
    bool isConnected() const override;
    bool GetButton(GamepadButton button, const VoTech::VoInputLayer* currentLayer) const override;
    bool GetButtonDown(GamepadButton button, const VoTech::VoInputLayer* currentLayer) const override;
    float GetAxis(GamepadAxis axis, const VoTech::VoInputLayer* currentLayer) const override;
    bool GetAnyButtonDown(const VoTech::VoInputLayer* currentLayer) const override;
    // The glyphs of the standard layout (A south, B east, X west, Y north, the shoulders and triggers).
    std::optional<std::string> GetButtonSprite(GamepadButton button) const override;

private:
    int slot_;
};

}  // namespace Kestrava
