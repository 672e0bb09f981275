// Board animation tests: the test board of boardtest (tiles centred near (1000, -500)) with the animation
// components registered, stacks whose creatures tell their picture's height and facing, a manual tick at a
// frame time exact in binary, and counting helpers.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "model/animation/animations.h"
#include "model/board/creature_visual.h"
#include "tests/model/board/board_fixture.h"

namespace boardanimationtest {

constexpr float kTick = 0.125f;

// A creature as the visuals read it.
class FakeCreature final : public engine::Component, public Kestrava::ICreatureVisual {
public:
    float GetVisualHeight() const override { return height; }
    bool isLookingLeft() const override { return left; }
    float height = 100;
    bool left = false;
};

class BoardAnimationTest : public boardtest::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        Kestrava::RegisterAnimationComponents();
        engine::Random::Seed(7);
        field = LoadBoard();
        Frames(1);
    }

    Kestrava::FieldTile* Tile(int x, int y) const { return field->GetTileAtIndex(x, y); }
    // A stack of `player` standing on the tile, its creature `height` tall and facing left or right.
    Kestrava::CreatureStack* StackOn(Kestrava::FieldTile* tile, boardtest::FakePlayer* player, float height = 100,
                                     bool left = false, const std::string& name = "Stack") {
        Kestrava::CreatureStack* stack = MakeStack(name, tile->transform().position(), player);
        auto* creature = stack->creatureObject()->AddComponent<FakeCreature>();
        creature->height = height;
        creature->left = left;
        field->AssignStackToTile(stack, tile);
        return stack;
    }
    template <class T>
    T* Make(const std::string& name = "Animation", engine::Object* parent = nullptr) {
        return engine::Object::Create(name, parent)->AddComponent<T>();
    }
    // Ticks until the animation reports finished: the number of ticks, or -1 after `limit`.
    int Until(Kestrava::IAnimation* a, int limit = 200, float dt = kTick) {
        for (int n = 0; n <= limit; ++n) {
            if (a->isFinished()) return n;
            Frames(1, dt);
        }
        return -1;
    }
    static bool HasEvent(Kestrava::IAnimation* a, const std::string& name) {
        const std::string* e = a->currentEvent();
        return e && *e == name;
    }

    Kestrava::Field* field = nullptr;
};

}  // namespace boardanimationtest
