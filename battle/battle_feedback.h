// BattleFeedback: what the battle shows on the board of what its rules did: the floating numbers for damage
// and healing, the hit bars and count changes added to the step's sequence, the miss and evasion marks with
// their sound, and the stacks' badges (shown or hidden, with their bars, turn order and damage hints).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/field_set.h"

namespace engine {
class Object;
}
namespace VoTech {
class VoSound;
}

namespace Kestrava {

class AnimationSequence;
class CreatureStack;
struct BattleRoster;

// The templates the feedback copies, authored on the battle scene.
struct BattleFeedbackTemplates {
    engine::Template damageIndicatorPrototype;
    engine::Template criticalDamageIndicatorPrototype;
    engine::Template healingIndicatorPrototype;
    engine::Template missIndicatorPrototype;
    engine::Template evasionIndicatorPrototype;
    // The stacks' badge.
    engine::Template creatureStackIndicationPrototype;
    engine::Template creatureCountAnimationPrototype;
    engine::Template creatureHitAnimationPrototype;
};

class BattleFeedback {
public:
    static constexpr std::string_view MissSound = "ui_miss";

    explicit BattleFeedback(const BattleRoster& roster) : roster_(roster) {}

    BattleFeedbackTemplates templates;

    void LoadSounds();
    void ReleaseSounds();

    // Numbers, bars and counts over a stack, added to the step's sequence.
    void ShowDamageNumber(CreatureStack* stack, std::int32_t damage, bool critical, engine::Object* customIndicator,
                          AnimationSequence* sequence);
    // A floating number from `indicator` over the stack; a copy without a FieldTileIndicator is destroyed and
    // nothing shows. The copy, or null.
    static engine::Object* ShowDamageNumber(CreatureStack* stack, std::int32_t value,
                                            const engine::Template& indicator);
    void ShowDamage(CreatureStack* stack, std::int32_t from, std::int32_t to, bool critical,
                    AnimationSequence* sequence);
    void ShowDamageAndDead(CreatureStack* stack, std::int32_t from, std::int32_t to, std::int32_t deadFrom,
                           std::int32_t deadTo, bool critical, AnimationSequence* sequence);
    void ShowHealing(CreatureStack* stack, std::int32_t from, std::int32_t value, AnimationSequence* sequence);
    void ShowHealingStack(CreatureStack* stack, std::int32_t from, std::int32_t to, std::int32_t value,
                          AnimationSequence* sequence);
    void ShowStackCountChange(CreatureStack* stack, std::int32_t from, std::int32_t to, AnimationSequence* sequence);
    void ShowMiss(CreatureStack* stack);
    void ShowEvasion(CreatureStack* stack);

    // Badges and bars of every stack of the battle.
    void ShowIndication();
    void HideIndication();
    bool indicationVisible() const { return indicationVisible_; }
    void ShowBars();
    void HideBars();
    void SetOrderIndication();
    void ClearDamageBars();

private:
    void PlayHitBar(CreatureStack* stack, std::int32_t from, std::int32_t to, bool critical,
                    AnimationSequence* sequence);
    void PlayCountChange(CreatureStack* stack, std::int32_t from, std::int32_t to, AnimationSequence* sequence);
    void ShowMark(CreatureStack* stack, const engine::Template& indicator);

    const BattleRoster& roster_;
    std::shared_ptr<VoTech::VoSound> missSound_;
    bool indicationVisible_ = true;
};

}  // namespace Kestrava
