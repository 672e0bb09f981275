// RageButton: the battle screen's button for the hero's spells, paid with rage. It shows the rage as a number,
// whether a spell can be cast now (a waiting overlay while it cannot) and whether one is selected (the
// chosen frame, and the gamepad glyph of the button that drops it). The battle shows, hides, enables,
// disables, selects and unselects it; the hero's side sets the number and whether casting is possible.
// Every change goes through Refresh, the one place that derives whether the button takes taps.
// RageConfigureAnimation moves the burst of the rage-gain animation to the button.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "model/animation/animation_base.h"
#include "render/buttons/vo_sprite_button.h"

namespace VoTech {
class VoOpacityController;
class VoSprite;
class VoSpriteBundle;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava {

class BattlePlayer;
class GamepadIcon;

class RageButton : public VoTech::VoSpriteButton {
public:
    static constexpr std::string_view FrameSprite = "frame_big";
    static constexpr std::string_view FrameChosenSprite = "frame_big_choose";

    // What hint mode shows for a button that explains itself: the key prefix of the title and text, and the
    // icon. The plain rage button explains nothing (empty prefix, no bundle).
    struct Help {
        std::string prefix;
        std::shared_ptr<VoTech::VoSpriteBundle> bundle;
        std::string sprite;
    };

    void Fields(engine::FieldSet& f) override;

    std::int32_t value() const { return value_; }
    // A new value rewrites the counter; the present one changes nothing.
    void SetValue(std::int32_t value);

    void Show();
    void Hide();
    void Enable();
    void Disable();
    // A spell is selected: the chosen frame, and the glyph of the button that drops it (Cancel); Unselect
    // brings back the glyph that opens the spells (SpecialUp). Either does nothing in the state it makes.
    void Select();
    void Unselect();
    // Casting is possible as the side says.
    virtual void UpdatePlayer(BattlePlayer* player);
    virtual void Refresh();
    virtual Help GetHelp() const { return {}; }

    bool visible() const { return visible_; }
    bool enabled() const { return enabled_; }
    bool availableNow() const { return available_; }
    bool selected() const { return selected_; }

    engine::Ref<VoTech::VoOpacityController> mainOpacityController;
    engine::Ref<VoTech::VoTextMesh> counterText;
    engine::Ref<VoTech::VoOpacityController> waiter;
    engine::Template generateRageAnimation;
    engine::Ref<VoTech::VoSprite> frame;
    engine::Ref<GamepadIcon> gamepadIcon;

private:
    bool visible_ = false;
    bool enabled_ = true;
    bool available_ = true;
    bool selected_ = false;
    std::int32_t value_ = 0;
};

// One step of the animation that shows rage being gained: it puts its burst effect on the running battle's
// rage button and reports its event at once.
class RageConfigureAnimation final : public AnimationBase {
public:
    void Fields(engine::FieldSet& f) override { f("burst", burst)("signalEvent", signalEvent); }

    bool isFinished() override { return true; }
    const std::string* currentEvent() override { return &signalEvent; }
    void Play() override;

    engine::Ref<engine::Object> burst;
    std::string signalEvent;
};

}  // namespace Kestrava
