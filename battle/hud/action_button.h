// ActionButton: the special-action button of the battle screen. It shows the acting stack's special ability:
// its icon, whether it can be used now, the charges left, a cooldown gauge with an hourglass, and short
// animations when a cooldown advances or ends. The battle sets `action` at the start of each turn, clears or
// sets `isDisabled` around each decision and calls Refresh; the player's input reads fireSelect and
// fireUnselect each frame. An enemy's ability is shown as a disabled, empty button.
#pragma once

#include <cstdint>
#include <string>

#include "battle/hud/help_button.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"
#include "render/buttons/vo_sprite_button.h"

namespace VoTech {
class VoCroppedSprite;
class VoOpacityController;
class VoSprite;
class VoTextMesh;
class ParticleReference;
}  // namespace VoTech

namespace Kestrava {

class CreatureAction;
class GamepadIcon;
class IBattlePlayer;

class ActionButton final : public VoTech::VoSpriteButton {
public:
    static constexpr float CooldownContinueAnimationTime = 0.23f;
    static constexpr float CooldownEndAnimationTime = 0.1f;
    // The engine's time scale while the accent plays in speed mode.
    static constexpr float SpeedModeTimeScale = 1.7f;

    void Fields(engine::FieldSet& f) override;

    // The ability shown; none shows an empty, disabled button.
    CreatureAction* action() const { return action_.get(); }
    void SetAction(CreatureAction* value);

    bool isSelected() const { return isSelected_; }
    // Stores the value; the gamepad glyph shows Cancel while selected, Special otherwise.
    void SetSelected(bool value);

    // Whose button it is: the ability belongs to the user when the battle is a duel of two people or its
    // action's side is the user's. Set by the battle when it starts.
    void SetUser(IBattlePlayer* userPlayer, bool twoPlayer);

    // The player can use the ability now (as of the last Refresh).
    bool available() const { return available_; }
    // Tapped while usable and not selected / tapped while selected.
    bool fireSelect() const { return fireAction && available_ && !isSelected_; }
    bool fireUnselect() const { return fireAction && isSelected_; }

    // Brings the whole button up to date. `yi` is the wait handle of an animation it started (a cooldown
    // advancing or ending, or the accent), else a null handle; the battle waits on it before the next
    // decision.
    void Refresh(engine::WaitHandle& yi);

    // The animations Refresh starts on the button.
    engine::Routine CooldownContinueCoroutine(float cooldownValue);
    engine::Routine CooldownEndCoroutine(std::int32_t charges);
    engine::Routine AccentCoroutine(std::int32_t charges);

    // The bottom buttons are disabled; set before Refresh.
    bool isDisabled = false;

    engine::Ref<VoTech::VoSprite> icon;
    engine::Ref<VoTech::VoSprite> frame;
    engine::Ref<VoTech::VoOpacityController> innerContent;
    engine::Ref<VoTech::VoSprite> panel;
    engine::Ref<VoTech::VoTextMesh> counterText;
    engine::Ref<VoTech::VoSprite> hourglass;
    engine::Ref<engine::Object> hourglassTransform;
    engine::Ref<VoTech::VoCroppedSprite> cooldown;
    engine::Ref<VoTech::ParticleReference> accent;
    engine::Ref<VoTech::ParticleReference> silence;
    std::string frameSelectedSprite;
    std::string frameLockedSprite;
    std::string disabledSprite;
    engine::Ref<GamepadIcon> gamepadIcon;
    engine::Ref<HelpButton> speedButton;

private:
    bool speedMode() const;
    bool IsUsersButton() const;
    void ShowEmpty();
    void ShowFrameAndIcon(bool users);
    void ShowCounterAndGauge(bool users, engine::WaitHandle& yi);
    // The gauge's top crop for the share of the cooldown still to run.
    std::int32_t CropFor(float shareLeft) const;
    void SetCrop(std::int32_t top);
    void PlayDisabledWhenDisabled();
    engine::Routine PlayAccent();

    engine::Ref<CreatureAction> action_;
    engine::Ref<IBattlePlayer> userPlayer_;
    bool twoPlayer_ = false;
    bool isSelected_ = false;
    bool available_ = false;
    // The cooldown's advance at the last Refresh, for the animations it starts.
    float delta_ = 0;
};

}  // namespace Kestrava
