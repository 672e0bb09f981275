// The demo treasure walk: on the demo battle board a stack of footmen walks through three moves. The first
// ends on a trap (a trap stops every walk), which springs and hurts them; the second ends on a healing
// flask, which heals them; the third ends beside a chest, which they open: it pays its gold into the
// battle's rewards and shows the coins over its tile. The demo is the battle as the stacks see it: it binds
// itself as the running battle and keeps the rewards it is given. Logs "treasure: step (x, y)" for every
// tile walked, "treasure: <kind> activated: <count> creatures, top <hit points>" after each activation,
// "treasure: reward <gold> gold" for each reward, and "treasure: done, <total> gold won".
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "model/board/partial_battle.h"

namespace Kestrava {
class Activatable;
class CreatureStack;
class FieldTile;
}  // namespace Kestrava

namespace Kestrava::Examples {

class DemoTreasure final : public engine::Component, public Kestrava::PartialBattle {
public:
    DemoTreasure() : PartialBattle("the treasure demo") {}
    void Fields(engine::FieldSet& f) override;
    void Start() override;

    Kestrava::Field* field() const override { return board.get(); }
    engine::Template badgeTemplate() const override { return badge; }
    void AddReward(const Kestrava::BattleReward& reward) override;
    // What a trap does to the walker shows on its badge only, and no side hears of it.
    void ShowDamageNumber(Kestrava::CreatureStack*, std::int32_t, bool, engine::Object*,
                          Kestrava::AnimationSequence*) override {}
    void ShowDamageAndDead(Kestrava::CreatureStack*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool,
                           Kestrava::AnimationSequence*) override {}
    void ShowHealingStack(Kestrava::CreatureStack*, std::int32_t, std::int32_t, std::int32_t,
                          Kestrava::AnimationSequence*) override {}
    void OnCreatureDamage(Kestrava::CreatureStack*, Kestrava::ActionBase*, Kestrava::CreatureStack*, bool,
                          Kestrava::AnimationSequence*) override {}

    engine::Ref<Kestrava::Field> board;
    engine::Ref<Kestrava::CreatureStack> walker;
    std::string walkerKind;
    engine::Vec2 walkerTile;
    int walkerCount = 1;
    int hurt = 0;
    std::vector<engine::Ref<Kestrava::Activatable>> activatables;
    std::vector<engine::Vec2> activatableTiles;
    std::vector<engine::Vec2> path;
    std::vector<engine::Vec2> moveEnds;
    engine::Vec2 open;
    float stepTime = 0.25f;
    engine::Template badge;

private:
    engine::Routine Walk();
    engine::Routine ActivateOn(Kestrava::FieldTile* tile);

    int gold_ = 0;
    engine::Connection binding_;
};

void RegisterTreasureDemo();

}  // namespace Kestrava::Examples
