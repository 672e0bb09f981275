// The computer player's special abilities on the forest mission: a stage of a few stacks where a test wants
// them, the acting stack's first special made ready (or one of another kind given to it, or another
// targeting given to its special), and the candidates of a special decision that use it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "model/actions/action_targeted.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "tests/battle/ai/ai_fixture.h"

namespace aitest {

using Kestrava::CreatureAction;

class SpecialTest : public AiTest {
protected:
    // The hero leads `army`; of the battle's stacks only the first living one of each kind named stays, on
    // the tile named. The first named acts now. The stacks, in the order named.
    std::vector<CreatureStack*> Stage(const std::vector<std::pair<std::string, int>>& army,
                                      const std::vector<std::pair<std::string, IntVector2>>& placed) {
        Begin(army);
        std::vector<CreatureStack*> stacks;
        std::vector<std::pair<CreatureStack*, IntVector2>> places;
        for (const auto& [kind, at] : placed) {
            stacks.push_back(Stack(kind));
            places.emplace_back(stacks.back(), at);
        }
        OnlyThese(stacks);
        Place(places);
        if (!stacks.empty() && stacks.front()) Acting(stacks.front());
        return stacks;
    }
    // The stack's first special, its cooldown run out and its round delay gone, so that the computer player
    // may use it now.
    CreatureAction* Ready(CreatureStack* stack) {
        CreatureAction* special = stack->creature()->specialActions.front().get();
        for (int turns = 0; turns < 5 && !special->IsAvailable(); ++turns) special->NewTurn();
        EXPECT_TRUE(special->IsAvailable()) << special->className;
        stack->specialsAIDelay = 0;
        return special;
    }
    // Puts a new special action of the kind first among the stack's specials, under the class name, as the
    // creature sets up its own (its owner the stack); it lives on a child of the creature's object.
    template <class Action>
    Action* GiveSpecial(CreatureStack* stack, const std::string& className) {
        Kestrava::Creature* creature = stack->creature();
        engine::Object* holder = engine::Object::Create(className, creature->object());
        auto* action = holder->AddComponent<Action>();
        action->className = className;
        action->SetOwner(stack);
        action->Initialize();
        creature->specialActions.insert(creature->specialActions.begin(), engine::Ref<CreatureAction>(action));
        return action;
    }
    // Gives the targeted action a new targeting component of the kind, set up with the action.
    template <class Targeting>
    Targeting* Retarget(Kestrava::TargetedCreatureAction* action) {
        auto* targeting = action->object()->AddComponent<Targeting>();
        targeting->Initialize(action);
        action->targeting = targeting;
        return targeting;
    }
    // The candidates gathered so far that use the special.
    std::vector<PossibleAction> ChoicesOf(const CreatureAction* special) const {
        std::vector<PossibleAction> out;
        for (const PossibleAction& a : ai.possibleActions())
            if (a.action.get() == special) out.push_back(a);
        return out;
    }
    // Those of a fresh special decision (against the main target, or none).
    std::vector<PossibleAction> Uses(const CreatureAction* special, FieldTile* mainTarget = nullptr) {
        ai.ClearCandidates();
        ai.DecideSpecial(mainTarget);
        return ChoicesOf(special);
    }
};

}  // namespace aitest
