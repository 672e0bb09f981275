// The badge at a creature stack's feet: the count on a side-coloured plate (or a boss mark), the health bar
// of the top creature, the arrow of its effects, the turn-order label, the damage hint for the attack being
// aimed, and the help mark with its button. The stack creates the badge from the battle's template and
// drives it through `IStackBadge`; the battle's pointing and hints reach its parts through `BadgeOf`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "model/board/stack_badge.h"
#include "model/effects/creature_stack_effect.h"

namespace VoTech {
class VoButtonBase;
class VoCroppedSprite;
class VoOpacityController;
class VoSprite;
class VoTextLabel;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava {

class CreatureStack;

// The fill (top) cropped from the right over its frame (bottom).
class CreatureHealthBar final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    // Once: starts the fill and crops it for the current value.
    void Start() override;

    float value() const { return value_; }
    // Clamped to 0..1; once started, the fill loses floor(width × (1 − value)) on the right.
    void SetValue(float value);
    // The pixels the fill loses on the right for a value.
    static int CropFor(float fillWidth, float value);

    engine::Ref<VoTech::VoCroppedSprite> top;
    engine::Ref<VoTech::VoCroppedSprite> bottom;
    engine::Ref<VoTech::VoOpacityController> opacity;

private:
    void ApplyCrop();

    float value_ = 0;
    bool isStarted_ = false;
};

// The hint of the damage an aimed attack would deal.
class CreatureDamageIndicator final : public engine::Component {
public:
    struct Config {
        std::int32_t chars;
        float iconPos;
        float fadeScale;
    };
    // By text length: up to 5 characters, up to 7, longer.
    static constexpr std::array<Config, 3> configs{{{5, -29, 0.8f}, {7, -38, 1.0f}, {0, -46, 1.25f}}};
    // The row of `configs` for a text of this length.
    static std::size_t ConfigFor(std::size_t length);

    void Fields(engine::FieldSet& f) override;

    // Sets the hint (hidden for max ≤ 0): "min" or "min-max".
    void SetDamage(std::int32_t min, std::int32_t max);
    void Clear();
    void Show(bool show);
    void Activate(bool activate);
    void MarkAsRequired() { state_ = State::Required; }
    bool isRequired() const { return state_ != State::None; }
    bool isSet() const { return state_ == State::Set; }
    bool shown() const { return shownOpacity_ > 0; }

    engine::Ref<VoTech::VoTextMesh> value;
    engine::Ref<engine::Object> icon;
    engine::Ref<VoTech::VoSprite> fade;
    engine::Ref<VoTech::VoOpacityController> opacityController;

private:
    enum class State { None = 0, Required = 1, Set = 2 };
    void SetOpacity(bool visible);

    bool visible_ = false;
    bool active_ = true;
    bool shouldShow_ = false;
    State state_ = State::None;
    float shownOpacity_ = 0;
};

class CreatureStackIndication final : public engine::Component, public IStackBadge {
public:
    static constexpr const char* RightPlate = "fight_units_red";
    static constexpr const char* LeftPlate = "fight_units_blue";

    void Fields(engine::FieldSet& f) override;

    void SetRightSide(bool rightSide) override;
    // The count, and the health bar's fill for the top creature.
    void SetCreatureInfo(std::int32_t count, float health) override;
    void SetEffect(CreatureStackEffectIndication indication) override;
    CreatureStackEffectIndication effectIndication() const { return effectIndication_; }
    // The name of the arrow animation for an indication (empty for none).
    static const char* ArrowFor(CreatureStackEffectIndication indication);
    void SetOrder(const std::string& text) override;
    void SetHelp(bool enabled, float scale, std::optional<float> height) override;
    bool helpClicked() const override;

    void ShowCount(bool show) override;
    void ShowBoss(bool show) override;
    void ShowHealthBar(bool show) override;
    void ShowOrder(bool show) override;
    void ShowEffect(bool show) override;
    void ShowDamageHint(bool show) override;

    engine::Ref<VoTech::VoTextMesh> creatureCountText;
    engine::Ref<VoTech::VoOpacityController> creatureCountOpacity;
    engine::Ref<VoTech::VoOpacityController> bossOpacity;
    engine::Ref<VoTech::VoSprite> background;
    engine::Ref<VoTech::VoSprite> effect;
    engine::Ref<CreatureHealthBar> healthBar;
    engine::Ref<CreatureDamageIndicator> damageIndicator;
    engine::Ref<VoTech::VoTextLabel> order;
    engine::Ref<VoTech::VoOpacityController> helpVisual;
    engine::Ref<VoTech::VoButtonBase> helpButton;

    bool rightSide() const { return rightSide_; }

private:
    bool rightSide_ = false;
    CreatureStackEffectIndication effectIndication_ = CreatureStackEffectIndication::None;
};

// The badge that draws a stack's, or null.
CreatureStackIndication* BadgeOf(const CreatureStack* stack);

}  // namespace Kestrava
