// The demo exchange: on the demo battle board two stacks trade blows for a few rounds, each blow through the
// stacks' damage rules, and every hit drains the struck stack's health bar and, when creatures fall, shows
// its count changing on its badge. The demo is the battle as the stacks see it: it binds itself as the
// running battle, counts rounds and actions and plays the hit and count animations of its templates in each
// blow's sequence. Logs "exchange: round R: <attacker> hits <defender> for D: N -> M creatures, top T" for
// every blow, "exchange: <kind> falls" for a stack that dies, "exchange: <kind> is under <effect>" for each
// effect it starts under, and "exchange: done".
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "model/board/partial_battle.h"
#include "model/effects/damage.h"

namespace Kestrava {
class CreatureStack;
class CreatureStackEffectBuilder;
}  // namespace Kestrava

namespace Kestrava::Examples {

class DemoExchange final : public engine::Component, public Kestrava::PartialBattle {
public:
    DemoExchange() : PartialBattle("the exchange demo") {}
    void Fields(engine::FieldSet& f) override;
    void Start() override;

    // The battle as the stacks see it.
    Kestrava::Field* field() const override { return board.get(); }
    std::int32_t currentRound() const override { return round_; }
    std::int32_t actionNumber() const override { return action_; }
    engine::Template badgeTemplate() const override { return badge; }
    void ShowDamage(Kestrava::CreatureStack* stack, std::int32_t oldHitPoints, std::int32_t newHitPoints, bool critical,
                    Kestrava::AnimationSequence* sequence) override;
    void ShowDamageAndDead(Kestrava::CreatureStack* stack, std::int32_t oldHitPoints, std::int32_t newHitPoints,
                           std::int32_t oldCount, std::int32_t newCount, bool critical,
                           Kestrava::AnimationSequence* sequence) override;
    void SetCreatureDead(Kestrava::CreatureStack* stack) override;
    // The exchange shows its hits as bars only, and its sides hear of no hit.
    void ShowDamageNumber(Kestrava::CreatureStack*, std::int32_t, bool, engine::Object*,
                          Kestrava::AnimationSequence*) override {}
    void OnCreatureDamage(Kestrava::CreatureStack*, Kestrava::ActionBase*, Kestrava::CreatureStack*, bool,
                          Kestrava::AnimationSequence*) override {}

    engine::Ref<Kestrava::Field> board;
    engine::Ref<Kestrava::CreatureStack> left;
    engine::Ref<Kestrava::CreatureStack> right;
    std::string leftKind;
    std::string rightKind;
    engine::Vec2 leftTile;
    engine::Vec2 rightTile;
    int leftCount = 1;
    int rightCount = 1;
    Kestrava::ActionDamage leftDamage;
    Kestrava::ActionDamage rightDamage;
    int rounds = 3;
    float pause = 0.3f;
    engine::Template badge;
    engine::Template hitBar;
    engine::Template countChange;
    engine::Ref<Kestrava::CreatureStackEffectBuilder> leftEffect;
    engine::Ref<Kestrava::CreatureStackEffectBuilder> rightEffect;

private:
    engine::Routine Exchange();
    engine::Routine Blow(Kestrava::CreatureStack* attacker, Kestrava::CreatureStack* defender,
                         const Kestrava::ActionDamage& damage);
    void PlayHitBar(Kestrava::CreatureStack* stack, std::int32_t oldHitPoints, std::int32_t newHitPoints, bool critical,
                    Kestrava::AnimationSequence* sequence);
    static bool MakeCreature(Kestrava::CreatureStack& stack, const std::string& kind);

    std::int32_t round_ = 0;
    std::int32_t action_ = 0;
    engine::Connection binding_;
};

void RegisterExchangeDemo();

}  // namespace Kestrava::Examples
