// Two-step activations on the forest mission: a tap on an object a few steps away walks next to it and the
// next choice uses it at once; a walk that stopped short of it (on a snare) drops the stored use, since the
// stack no longer stands next to the object.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_scene.h"
#include "battle/input/waiting_for_player_action_state.h"
#include "engine/core/random.h"
#include "engine/graphics/camera.h"
#include "model/board/activatables/activatable.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattleScene;
using Kestrava::CreatureStack;
using Kestrava::FieldTile;
using Kestrava::FieldTileAccent;
using Kestrava::WaitingForPlayerActionState;

// An object used from beside it; counts its uses.
class Lever final : public Kestrava::Activatable {
public:
    bool isPassable() const override { return false; }
    engine::Routine Activate(Kestrava::AnimationSequence*, CreatureStack*) override {
        ++uses;
        co_return;
    }
    int uses = 0;
};

// A tile a walk must stop on.
class Snare final : public Kestrava::Placeable {
public:
    bool stopMovement() const override { return true; }
};

class StoredActivationTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The same draws however many tests ran before in this process.
        engine::Random::Seed(1);
        Equip(1, "Archer", 10);
        battle = LoadMission();
        ASSERT_NE(battle, nullptr);
        for (CreatureStack* s : battle->aliveCreatures())
            if (s->player() == battle->userPlayer()) archers = s;
        ASSERT_NE(archers, nullptr);
        start = archers->tile();
        // The lever three steps from the archers, before the first round.
        for (FieldTile* tile : battle->field()->tiles())
            if (!leverTile && !tile->creature &&
                battle->search().GetDistance(start->index(), tile->index(), false) == 3)
                leverTile = tile;
        ASSERT_NE(leverTile, nullptr);
        lever = engine::Object::Create("Lever")->AddComponent<Lever>();
        ASSERT_TRUE(battle->seam().PlaceObject(lever, leverTile));
    }
    // Snares on every free tile next to the archers: any walk stops after its first step.
    void SnareTheWay() {
        for (FieldTile* next : start->neighbours()) {
            if (next->creature || !next->placeables().empty()) continue;
            ASSERT_TRUE(battle->seam().PlaceObject(engine::Object::Create("Snare")->AddComponent<Snare>(), next));
        }
    }
    bool UntilArchersChoose() {
        return FramesUntil([&] {
                   return battle->roster().currentStack.get() == archers && archers->tile() &&
                          archers->tile()->accent() == FieldTileAccent::Selected;
               }) >= 0;
    }
    void TapOn(const FieldTile* tile) {
        const engine::Vec3 p = battle->hud().worldCamera()->WorldToScreenPoint(tile->transform().position());
        input->PointerDown(1, {p.x, p.y});
        Frames(1);
        input->PointerUp(1, {p.x, p.y});
        Frames(1);
    }

    BattleScene* battle = nullptr;
    CreatureStack* archers = nullptr;
    FieldTile* start = nullptr;
    FieldTile* leverTile = nullptr;
    Lever* lever = nullptr;
};

TEST_F(StoredActivationTest, AnObjectStepsAwayIsWalkedToAndUsedAtTheNextChoice) {
    ASSERT_TRUE(UntilArchersChoose());
    EXPECT_EQ(leverTile->accent(), FieldTileAccent::Obstacle);
    TapOn(leverTile);
    ASSERT_GE(FramesUntil([&] { return lever->uses > 0; }, 600), 0);
    EXPECT_EQ(lever->uses, 1);
    EXPECT_EQ(battle->search().GetDistance(archers->tile()->index(), leverTile->index(), true), 1);
}

TEST_F(StoredActivationTest, AWalkThatStopsShortDropsTheStoredUse) {
    SnareTheWay();
    ASSERT_TRUE(UntilArchersChoose());
    TapOn(leverTile);
    ASSERT_GE(FramesUntil([&] { return archers->tile() != start; }, 600), 0);
    // Stopped on the snare, two steps from the lever, and choosing again without using it.
    ASSERT_TRUE(UntilArchersChoose());
    EXPECT_EQ(battle->search().GetDistance(start->index(), archers->tile()->index(), true), 1);
    Frames(10);
    EXPECT_EQ(lever->uses, 0);
    EXPECT_EQ(WaitingForPlayerActionState::instance().storedTarget(), nullptr);
    EXPECT_EQ(battle->roster().currentStack.get(), archers);
}

}  // namespace
