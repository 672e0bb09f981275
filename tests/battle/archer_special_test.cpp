// The archer's Fire arrow is the hero's only once the story has taught it ("ArcherSpecialEnabled"): until
// then the hero's archers have it locked, and a locked action is never available.
#include <gtest/gtest.h>

#include <string>

#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattleScene;
using Kestrava::CreatureStack;

// Both tests equip archers, load the mission and look at the first special of the hero's archers
// in the loaded battle. They differ in one story flag, which is set before the mission loads, and
// the lock is read from the action straight after loading.
class ArcherSpecialTest : public battletest::BattleTest {
protected:
    // The first living stack whose class name equals `kind` exactly decides the answer, so
    // "Archer" does not match "ArcherBandit". Null means either that no such stack lives or that
    // its creature has no specials; the tests assert against null before using the result.
    static Kestrava::ActionBase* FireArrowOf(BattleScene* battle, const std::string& kind) {
        for (CreatureStack* stack : battle->aliveCreatures()) {
            const Kestrava::Creature* creature = stack->creature();
            if (!creature || !creature->metadata() || creature->metadata()->className != kind) continue;
            return creature->specialActions.empty() ? nullptr : creature->specialActions.front().get();
        }
        return nullptr;
    }
};

TEST_F(ArcherSpecialTest, UntilTheStoryEnablesItTheHerosArchersHaveFireArrowLocked) {
    Equip(0, "Archer", 6);
    BattleScene* battle = LoadMission();
    ASSERT_NE(battle, nullptr);
    Kestrava::ActionBase* fireArrow = FireArrowOf(battle, "Archer");
    ASSERT_NE(fireArrow, nullptr);
    EXPECT_EQ(fireArrow->className, "FireArrow");
    EXPECT_TRUE(fireArrow->isLocked);
    // The state is worked out once more before availability is asked, so the lock has to hold
    // through an update as well.
    fireArrow->UpdateState();
    EXPECT_FALSE(fireArrow->IsAvailable()) << "a locked action is never available";
}

TEST_F(ArcherSpecialTest, OnceTheStoryHasEnabledItTheHerosArchersMayUseFireArrow) {
    Kestrava::GameData::Save::Current()->Variables().SetFlag("ArcherSpecialEnabled", true);
    Equip(0, "Archer", 6);
    BattleScene* battle = LoadMission();
    ASSERT_NE(battle, nullptr);
    Kestrava::ActionBase* fireArrow = FireArrowOf(battle, "Archer");
    ASSERT_NE(fireArrow, nullptr);
    EXPECT_FALSE(fireArrow->isLocked);
}

}  // namespace
