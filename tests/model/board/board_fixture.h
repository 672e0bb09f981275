// A battle board in a fresh engine for each test: the board of 3 rows (3, 4 and 3 tiles) with hexes 80
// wide, 80 high and 40-long vertical edges, centred on (1000, -500), so that nothing holds only because the
// board sits at the origin. Tile centres:
//   row 2 (y -440): (1, 2) at x 920, (2, 2) 1000, (3, 2) 1080
//   row 1 (y -500): (0, 1) at x 880, (1, 1) 960, (2, 1) 1040, (3, 1) 1120
//   row 0 (y -560): (0, 0) at x 920, (1, 0) 1000, (2, 0) 1080
// The fake battle binds itself for the test and answers with that board.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/scene_builder.h"
#include "model/board/board.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/board/partial_battle.h"
#include "tests/render/render_fixture.h"

namespace boardtest {

// A side of the battle; like the battle's own players it is a component.
class FakePlayer final : public engine::Component, public Kestrava::IBattlePlayer {
public:
    int side() const override { return side_; }
    bool onRightSide() const override { return side_ == 1; }
    int side_ = 0;
};

class FakeBattle final : public Kestrava::PartialBattle {
public:
    FakeBattle() : PartialBattle("FakeBattle") {}
    Kestrava::Field* field() const override { return field_.get(); }
    void SetField(Kestrava::Field* field) { field_ = field; }

private:
    engine::Ref<Kestrava::Field> field_;
    engine::Connection binding_ = Kestrava::BattleSeam::Bind(*this);
};

class BoardTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Kestrava::RegisterBoardComponents();
        // The sides live across scene loads, as the battle's players live as long as their battle.
        engine::Object* sides = engine::Object::Create("Sides");
        engine_->KeepAcrossSceneLoads(sides);
        hero = sides->AddComponent<FakePlayer>();
        enemy = sides->AddComponent<FakePlayer>();
        enemy->side_ = 1;
    }

    // The test board (more objects may follow it in `extra`, a JSON array of object descriptions).
    Kestrava::Field* LoadBoard(const std::string& fieldExtra = "", const std::string& extra = "") {
        const std::string scene = R"({"objects": [
          {"name": "Board", "position": [1000, -500, 0], "components": [{"type": "Field", "tileWidth": 80, "tileHeight": 80,
            "tileThickness": 40, "rows": 3, "columns": 4, "indicatorYStep": 12, "newFlyoutDistance": 30,
            "newFlyoutHeight": 50, "tilePrototype": "Battle/FieldTile")" +
                                  fieldExtra + R"(}]})" + (extra.empty() ? "" : ", " + extra) + "]}";
        engine_->builder().LoadSceneNow("board", nlohmann::json::parse(scene));
        Kestrava::Field* field = engine_->FindObject("Board")->GetComponent<Kestrava::Field>();
        battle.SetField(field);
        return field;
    }
    // A stack object at a world position, owned by `player` (none for null).
    Kestrava::CreatureStack* MakeStack(const std::string& name, engine::Vec3 at, FakePlayer* player) {
        engine::Object* o = engine::Object::Create(name);
        o->transform().SetPosition(at);
        engine::Object* body = engine::Object::Create(name + " Creature", o);
        body->transform().SetLocalPosition({0, 0, 0});
        auto* stack = o->AddComponent<Kestrava::CreatureStack>();
        stack->SetPlayer(player);
        return stack;
    }

    FakePlayer* hero = nullptr;
    FakePlayer* enemy = nullptr;
    FakeBattle battle;
};

}  // namespace boardtest
