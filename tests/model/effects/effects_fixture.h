// Effect kind tests: the stack fixture, builders made on their own objects, an action that says what kind
// of attack it is, and ticks of a stack's effects run to their end.
#pragma once

#include <string>

#include "engine/core/routine.h"
#include "model/catalogue/creature_attributes.h"
#include "model/creatures/creature_action.h"
#include "model/effects/effect_rules.h"
#include "tests/model/stacks/stack_fixture.h"

namespace effectstest {

// An action of a chosen kind.
class KindAction final : public Kestrava::CreatureAction {
public:
    bool isMeleeAttack() const override { return melee; }
    bool isRangedAttack() const override { return ranged; }
    bool firedInMeleeProximity() const override { return closeRange; }
    Kestrava::ActionDamageType damageType() const override { return type; }

    bool melee = false;
    bool ranged = false;
    bool closeRange = false;
    Kestrava::ActionDamageType type = Kestrava::ActionDamageType::Physical;
};

class EffectsTest : public stacktest::StackTest {
protected:
    // A builder of kind T on an object of its own, with the given className.
    template <class T>
    T* Builder(const std::string& className = "") {
        auto* b = engine::Object::Create("Builder " + std::to_string(++made_))->AddComponent<T>();
        b->className = className;
        return b;
    }
    KindAction* Action(bool melee, bool ranged) {
        auto* a = engine::Object::Create("Action " + std::to_string(++made_))->AddComponent<KindAction>();
        a->melee = melee;
        a->ranged = ranged;
        return a;
    }
    // A stack of 2 with these base attributes on (1, 1) for the hero.
    Kestrava::CreatureStack* Target(const nlohmann::json& attributes = nlohmann::json::object(),
                                    VoTech::IntVector2 at = {1, 1}, Kestrava::IBattlePlayer* side = nullptr) {
        return Stack(at, 2, attributes, side ? side : hero);
    }
    const Kestrava::GameData::CreatureAttributes& Attributes(Kestrava::CreatureStack* stack) {
        return stack->GetEffectiveAttributes();
    }
    static int Counter(const Kestrava::GameData::CreatureAttributes& a, std::string_view flag) {
        auto it = a.custom.find(std::string(flag));
        return it == a.custom.end() ? 0 : it->get<int>();
    }
    // One tick of the stack's effects of a phase, run on the stack frame by frame to its end (a hit it deals
    // waits for the creature's damaged animation).
    void Tick(Kestrava::CreatureStack* stack, bool beforeTurn, int round) {
        const engine::WaitHandle tick =
            stack->StartRoutine(Kestrava::EffectRules::TickEffects(stack, beforeTurn, round));
        for (int i = 0; i < 600 && !tick.finished(); ++i) Frames(1, 1.0f / 30);
        ASSERT_TRUE(tick.finished());
    }
    // How many ticks of its phase until the stack holds no effect (at most `limit`).
    int TicksToExpire(Kestrava::CreatureStack* stack, bool beforeTurn, int limit = 10) {
        for (int round = 1; round <= limit; ++round) {
            Tick(stack, beforeTurn, round);
            if (stack->effects.empty()) return round;
        }
        return -1;
    }

private:
    int made_ = 0;
};

}  // namespace effectstest
