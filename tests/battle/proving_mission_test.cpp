// The proving-ground mission: the armies of the kinds whose abilities are area, wave, charge and targeted
// actions stand on the board, and every such ability finds something to act on there.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/battle_scene.h"
#include "model/actions/actions.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::CreatureStack;

class ProvingMissionTest : public battletest::BattleTest {
protected:
    // The sweep strikes at close range: the stack is set down on a free tile next to a stack of another side.
    static void StepNextToAnEnemy(Kestrava::BattleScene* battle, CreatureStack* stack) {
        for (CreatureStack* other : battle->aliveCreatures()) {
            if (other->player() == stack->player() || !other->tile()) continue;
            for (Kestrava::FieldTile* next : other->tile()->neighbours())
                if (next->IsFreeForCreature(nullptr)) {
                    battle->field()->AssignStackToTile(stack, next);
                    return;
                }
        }
    }
    void SetUp() override {
        BattleTest::SetUp();
        for (const char* kind : {"Crossbowman", "Priest", "Chieftain", "Skirmisher", "Trickster", "Herbalist", "Mystic",
                                 "Brute", "Howler", "Peon"})
            Kestrava::GameData::Save::Current()->Progress().encounteredCreatures.Add(kind);
    }
};

TEST_F(ProvingMissionTest, EveryAbilityOfTheArmiesFindsATileToActOn) {
    Kestrava::BattleScene* battle = LoadMission("b1_mission_proving");
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(battle->totalCreatures().size(), 14u);
    // The first ability of each kind, by the class of its action.
    const std::map<std::string, std::string> abilities = {{"Crossbowman", "ChargeShot"}, {"Priest", "HolyWave"},
                                                          {"Chieftain", "JarlCall"},     {"Skirmisher", "ShipboyShot"},
                                                          {"Trickster", "Vanish"},       {"Herbalist", "HealingHerbs"},
                                                          {"Mystic", "NeophyteBuff"},    {"Brute", "MageMeteor"},
                                                          {"Howler", "ToughGuyCry"},     {"Peon", "Firepot"}};
    int checked = 0;
    for (CreatureStack* stack : battle->totalCreatures()) {
        Kestrava::Creature* creature = stack->creature();
        ASSERT_NE(creature, nullptr);
        const std::string kind = creature->metadata() ? creature->metadata()->className : std::string();
        const auto wanted = abilities.find(kind);
        if (wanted == abilities.end()) continue;
        SCOPED_TRACE(kind);
        ASSERT_FALSE(creature->specialActions.empty());
        Kestrava::CreatureAction* special = creature->specialActions.front().get();
        ASSERT_NE(special, nullptr);
        EXPECT_EQ(special->className, wanted->second);
        EXPECT_EQ(special->owner(), stack);
        // Out of any cooldown, it has a target on this board (the wave and the charge around the owner,
        // the others within their reach or after a walk).
        for (int turn = 0; turn < 4; ++turn) special->NewTurn();
        if (kind == "Brute") StepNextToAnEnemy(battle, stack);
        special->UpdateState();
        EXPECT_TRUE(special->IsAvailable());
        int targets = 0;
        for (Kestrava::FieldTile* tile : battle->field()->tiles()) {
            Kestrava::FieldTile* from = nullptr;
            if (special->CanTarget(tile) || special->GetDistanceToAct(tile, from) > 0) ++targets;
        }
        EXPECT_GT(targets, 0);
        ++checked;
    }
    EXPECT_EQ(checked, 10);
}

}  // namespace
