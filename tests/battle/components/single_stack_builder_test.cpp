// A creature that fights alone: one creature in its stack whatever was authored, the boss badge without a
// health bar for a boss, no badge and a health bar otherwise, a count the difficulty leaves alone, and the
// builder gone once the stack is made.
#include <gtest/gtest.h>

#include <string>

#include "battle/components/single_stack_builder.h"
#include "engine/core/object.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::CreatureStack;
using Kestrava::CreatureStackIndicationType;
using Kestrava::SingleStackBuilder;

class SingleStackBuilderTest : public battletest::BattleTest {
protected:
    // A creature of the kind with a builder beside it, as a mission authors it.
    SingleStackBuilder* BuilderOn(const std::string& kind) {
        engine::Object* creature = eng().Instantiate("Creatures/" + kind, {0, 0, 0}, nullptr);
        EXPECT_NE(creature, nullptr) << kind;
        return creature ? creature->AddComponent<SingleStackBuilder>() : nullptr;
    }
};

struct SingleCase {
    const char* kind;
    bool boss;
};

TEST_F(SingleStackBuilderTest, TheStackHoldsOneCreatureWithTheBadgeAndBarOfItsKind) {
    ServeKind("Orc", "OrcWarlord", 25, true);
    const SingleCase cases[] = {{"Orc", false}, {"OrcWarlord", true}, {"WulfLeader", true}};
    for (const SingleCase& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(Kind(c.kind)->isBoss, c.boss);
        SingleStackBuilder* builder = BuilderOn(c.kind);
        ASSERT_NE(builder, nullptr);
        ASSERT_TRUE(builder->Configure());
        auto* stack = engine::Object::Create("Stack")->AddComponent<CreatureStack>();
        stack->count = 9;
        Kestrava::Creature* creature = builder->ConfigureStack(*stack);
        ASSERT_NE(creature, nullptr);
        EXPECT_EQ(creature->object(), builder->object());
        EXPECT_EQ(stack->count, 1);
        EXPECT_EQ(stack->indicationType,
                  c.boss ? CreatureStackIndicationType::Boss : CreatureStackIndicationType::None);
        EXPECT_EQ(stack->showHealthBar, !c.boss);
        ASSERT_TRUE(stack->scriptData().contains("SingleUnit"));
        EXPECT_FALSE(stack->scriptData().at("SingleUnit").has_value()) << "the key carries no value";
        engine::Object* holder = creature->object();
        Frames(1);
        EXPECT_EQ(holder->GetComponent<SingleStackBuilder>(), nullptr) << "the builder removes itself";
        EXPECT_NE(holder->GetComponent<Kestrava::Creature>(), nullptr) << "and leaves the creature";
    }
}

TEST_F(SingleStackBuilderTest, WithoutACreatureBesideItTheBuilderYieldsNoStack) {
    auto* builder = engine::Object::Create("Empty")->AddComponent<SingleStackBuilder>();
    EXPECT_FALSE(builder->Configure());
    auto* stack = engine::Object::Create("Stack")->AddComponent<CreatureStack>();
    EXPECT_EQ(builder->ConfigureStack(*stack), nullptr);
    EXPECT_EQ(CountLogged("no creature beside it"), 1);
}

TEST_F(SingleStackBuilderTest, TheDifficultyLeavesASingleStackAtOneCreature) {
    // The hardest row grows the enemy army; the single orc is left as it is, its neighbour grows.
    Kestrava::GameData::Save::Current()->Progress().InitializeDifficulty(
        static_cast<std::int32_t>(Kestrava::GameData::Save::Current()->Player().DifficultyTable().size()) - 1);
    auto* side = engine::Object::Create("Enemy")->AddComponent<Kestrava::BattlePlayer>();
    side->SetSide(Kestrava::PlayerSide::Enemy);
    engine::Object* single = eng().Instantiate("Creatures/Orc", {0, 0, 0}, side->object());
    ASSERT_NE(single, nullptr);
    single->AddComponent<SingleStackBuilder>();
    engine::Object* slot = engine::Object::Create("Wolves", side->object());
    auto* wolves = slot->AddComponent<Kestrava::CreatureStackBuilder>();
    wolves->creature = "Creatures/Wolf";
    wolves->count = 10;
    side->LoadArmy();
    ASSERT_EQ(side->totalArmy().size(), 2u);
    EXPECT_EQ(side->totalArmy()[0]->count, 1);
    EXPECT_EQ(side->totalArmy()[0]->indicationType, CreatureStackIndicationType::None);
    EXPECT_GT(side->totalArmy()[1]->count, 10) << "the difficulty did scale the army";
}

}  // namespace
