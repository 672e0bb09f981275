// Activatables on the board: a chest pays only the first player but shows its coins to either side, a trap
// that covers two tiles leaves both when it springs, a trap spares its own side without friendly fire, a
// weighted loot never picks an entry of weight 0, and a healing item heals its activator.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "model/board/activatables/activatable.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/board/field_tile_indicator.h"
#include "model/board/partial_battle.h"
#include "tests/model/stacks/stack_fixture.h"

namespace {

using Kestrava::ActionEffect;
using Kestrava::LootRandomEffect;
using nlohmann::json;

// The running battle, keeping the rewards it is given.
class RewardBattle final : public Kestrava::PartialBattle {
public:
    explicit RewardBattle(Kestrava::Field* f) : PartialBattle("RewardBattle"), field_(f) {}
    Kestrava::Field* field() const override { return field_.get(); }
    // Keeps the amounts in the order they are paid, zeros included, so a test can compare the
    // whole list.
    void AddReward(const Kestrava::BattleReward& reward) override { gold.push_back(reward.gold); }
    std::vector<std::int32_t> gold;

private:
    engine::Ref<Kestrava::Field> field_;
    // Declared after field_, so the battle is bound only once it can answer field(), and the
    // binding goes first when the battle is destroyed.
    engine::Connection binding_ = Kestrava::BattleSeam::Bind(*this);
};

class ActivatablesTest : public stacktest::StackTest {
protected:
    void SetUp() override {
        StackTest::SetUp();
        rewards = std::make_unique<RewardBattle>(field);
    }
    void TearDown() override {
        rewards.reset();
        StackTest::TearDown();
    }
    // Puts a new object with a component of type T on the tile at the given index. The further
    // tiles are offsets from it, so {1, 1} with {1, 0} also covers {2, 1}; they are set before
    // AssignPlaceable, which registers the placeable with its tiles.
    template <class T>
    T* Place(const std::string& name, VoTech::IntVector2 at, std::vector<VoTech::IntVector2> further = {}) {
        engine::Object* o = engine::Object::Create(name);
        auto* placed = o->AddComponent<T>();
        placed->additionalTiles = std::move(further);
        field->AssignPlaceable(placed, field->GetTileAtIndex(at));
        return placed;
    }
    // Runs the activation to its end on the stack's object; false when it does not end within the frames.
    bool Run(engine::Routine routine, Kestrava::CreatureStack* on, int frames = 200) {
        if (!routine) return true;
        engine::WaitHandle handle = on->StartRoutine(std::move(routine));
        // The handle is asked before each frame, so a routine that ends at once costs no frame.
        // The default of 200 frames at 30 a second gives about 6.7 seconds before the run counts
        // as stuck.
        for (int i = 0; i < frames && !handle.finished(); ++i) Frames(1, 1.0f / 30);
        return handle.finished();
    }
    static bool Holds(Kestrava::FieldTile* tile, const Kestrava::Placeable* p) {
        for (const auto& held : tile->placeables())
            if (held.get() == p) return true;
        return false;
    }

    std::unique_ptr<RewardBattle> rewards;
};

// Payments and coins are counted apart: the zero reward still reaches the battle, giving 40, 0,
// 25, but makes no coins, so three rewards show two indicators. For the second player nothing is
// paid and the same two indicators appear.
TEST_F(ActivatablesTest, AChestPaysOnlyTheFirstPlayerButEitherSideOpensIt) {
    struct Case {
        bool firstPlayer;
        std::vector<std::int32_t> paid;
    };
    for (const Case& c : {Case{true, {40, 0, 25}}, Case{false, {}}}) {
        SCOPED_TRACE(c.firstPlayer ? "first player" : "second player");
        rewards->gold.clear();
        auto* chest = Place<Kestrava::Chest>("Chest", {1, 1});
        chest->rewards = {{40}, {0}, {25}};
        Kestrava::CreatureStack* opener = Stack({2, 1}, 3, json::object(), c.firstPlayer ? hero : enemy);
        const engine::Ref<Kestrava::Chest> held(chest);
        Kestrava::FieldTile* tile = field->GetTileAtIndex({1, 1});
        ASSERT_TRUE(Run(chest->Activate(nullptr, opener), opener));
        EXPECT_EQ(rewards->gold, c.paid);
        int coins = 0;
        // Each indicator is destroyed as it is counted; left behind, it could be counted again in
        // the second case.
        for (auto* indicator : engine::Engine::current().FindComponents<Kestrava::FieldTileIndicator>()) {
            ++coins;
            engine::Destroy(indicator->object());
        }
        EXPECT_EQ(coins, 2) << "both sides see the gold of the two paying rewards";
        EXPECT_FALSE(Holds(tile, chest)) << "the chest leaves its tile as it opens";
        Frames(2);
        EXPECT_FALSE(held) << "an opened chest is gone once its sequence has finished";
        // Frees {2, 1} for the next case's opener; the frame lets the destruction take effect.
        engine::Destroy(opener->object());
        Frames(1);
    }
}

TEST_F(ActivatablesTest, ATrapOverTwoTilesSpringsAndLeavesBoth) {
    auto* trap = Place<Kestrava::Trap>("Trap", {1, 1}, {{1, 0}});
    // Lowest and highest damage are equal, so the loss is exact: two creatures of 10 hit points
    // lose 7 and keep 13.
    trap->damage = {Kestrava::ActionDamageType::Raw, 7, 7, 0};
    Kestrava::FieldTile* anchor = field->GetTileAtIndex({1, 1});
    Kestrava::FieldTile* beside = field->GetTileAtIndex({2, 1});
    ASSERT_TRUE(Holds(anchor, trap));
    ASSERT_TRUE(Holds(beside, trap));
    EXPECT_TRUE(anchor->shouldStop());
    Kestrava::CreatureStack* victim = Stack({0, 1}, 2, json::object(), hero);
    // If the trap is already destroyed when the run ends, held.get() is null and finds no match,
    // so the checks that both tiles hold nothing at all settle the matter.
    const engine::Ref<Kestrava::Trap> held(trap);
    ASSERT_TRUE(Run(trap->Activate(nullptr, victim), victim));
    EXPECT_FALSE(Holds(anchor, held.get()));
    EXPECT_FALSE(Holds(beside, held.get()));
    EXPECT_TRUE(anchor->placeables().empty());
    EXPECT_TRUE(beside->placeables().empty());
    EXPECT_EQ(victim->totalHitPoints(), 20 - 7);
    Frames(1);
    EXPECT_FALSE(held) << "a sprung trap is destroyed";
}

TEST_F(ActivatablesTest, ATrapWithoutFriendlyFireSparesItsOwnSide) {
    auto* trap = Place<Kestrava::Trap>("Trap", {1, 1});
    trap->damage = {Kestrava::ActionDamageType::Raw, 5, 5, 0};
    trap->friendlyFire = false;
    trap->player = hero;
    Kestrava::CreatureStack* own = Stack({0, 1}, 1, json::object(), hero);
    ASSERT_TRUE(Run(trap->Activate(nullptr, own), own));
    EXPECT_TRUE(Holds(field->GetTileAtIndex({1, 1}), trap)) << "the trap stays for the other side";
    EXPECT_EQ(own->totalHitPoints(), 10);

    Kestrava::CreatureStack* other = Stack({2, 1}, 1, json::object(), enemy);
    ASSERT_TRUE(Run(trap->Activate(nullptr, other), other));
    EXPECT_EQ(other->totalHitPoints(), 5);
}

// Needs no fixture: Choose is static and is given the draw, so nothing here is random. Each entry
// takes as many draws as its weight, in list order: 0 to 99 fall to entry 1, 100 to 129 to entry
// 2, and 130, the sum of the weights, is past the end and gives -1. Draw 0 is the one that would
// land on entry 0 if a span of no width could match.
TEST(LootRandomEffectChoice, AnEntryOfWeightZeroIsNeverChosen) {
    std::vector<ActionEffect> entries(3);
    entries[0].failurePercent = 100;  // weight 0
    entries[1].failurePercent = 0;    // weight 100
    entries[2].failurePercent = 70;   // weight 30
    struct Case {
        std::int32_t draw;
        int chosen;
    };
    for (const Case& c : {Case{0, 1}, Case{99, 1}, Case{100, 2}, Case{129, 2}, Case{130, -1}}) {
        SCOPED_TRACE(c.draw);
        EXPECT_EQ(LootRandomEffect::Choose(entries, c.draw), c.chosen);
    }
    EXPECT_EQ(LootRandomEffect::Choose({}, 0), -1);
}

TEST_F(ActivatablesTest, AHealingItemHealsItsActivatorAndGoes) {
    engine::Object* o = engine::Object::Create("Potion");
    auto* heal = o->AddComponent<Kestrava::HealingApplicator>();
    heal->value = 6;
    auto* potion = o->AddComponent<Kestrava::AnimatedActivatable>();
    field->AssignPlaceable(potion, field->GetTileAtIndex({1, 1}));
    EXPECT_TRUE(potion->isPassable());
    Kestrava::CreatureStack* hurt = Stack({0, 1}, 1, json::object(), hero);
    // Low enough that 3 + 6 = 9 stays below the full 10, so the whole value is seen and not a cap.
    hurt->hitPoints = 3;
    const engine::Ref<Kestrava::AnimatedActivatable> held(potion);
    ASSERT_TRUE(Run(potion->Activate(nullptr, hurt), hurt));
    EXPECT_EQ(hurt->hitPoints, 9);
    EXPECT_TRUE(field->GetTileAtIndex({1, 1})->placeables().empty());
    Frames(1);
    EXPECT_FALSE(held);
}

TEST_F(ActivatablesTest, AJungleTrapSpringsByItsProbabilityAndOnlyOnStacksItsEffectCanAffect) {
    // One builder serves all the cases; the second wraps it and passes the effect only to
    // shooters, which the walker is not.
    auto* builder = engine::Object::Create("Builder")->AddComponent<stacktest::TestBuilder>();
    builder->className = "Snare";
    auto* shootersOnly =
        engine::Object::Create("ShootersOnly")->AddComponent<Kestrava::IsShooterConditionalEffectBuilder>();
    shootersOnly->effect = builder;
    struct Case {
        const char* name;
        float probability;
        bool forShootersOnly;
        std::int32_t hitPoints;
        bool snared;
    };
    // Probabilities of 0 and 1 leave nothing to chance. At 0 the walker keeps its 10 hit points;
    // at 1 it loses 6 and is snared; with the shooters' effect it still loses 6, and only the
    // effect is left out.
    const Case cases[] = {
        {"never a trap", 0.0f, false, 10, false},
        {"always a trap", 1.0f, false, 4, true},
        {"an effect the stack is immune to", 1.0f, true, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* trap = Place<Kestrava::JungleTrap>("Jungle", {1, 1});
        trap->probability = c.probability;
        trap->damage = {Kestrava::ActionDamageType::Raw, 6, 6, 0};
        trap->effect.effect =
            c.forShootersOnly ? static_cast<Kestrava::CreatureStackEffectBuilder*>(shootersOnly) : builder;
        EXPECT_FALSE(trap->markAsTarget());
        Kestrava::CreatureStack* walker = Stack({0, 1}, 1, json::object(), hero);
        const engine::Ref<Kestrava::JungleTrap> held(trap);
        ASSERT_TRUE(Run(trap->Activate(nullptr, walker), walker));
        // The tile is empty in all three cases: a trap that does not spring is used up too.
        EXPECT_TRUE(field->GetTileAtIndex({1, 1})->placeables().empty());
        EXPECT_EQ(walker->totalHitPoints(), c.hitPoints);
        EXPECT_EQ(walker->effects.size(), c.snared ? 1u : 0u);
        Frames(1);
        EXPECT_FALSE(held);
        engine::Destroy(walker->object());
        Frames(1);
    }
}

}  // namespace
