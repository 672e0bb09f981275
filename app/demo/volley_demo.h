// The demo volley: on the demo battle board an archer draws, an arrow flies to a knight, the hit bursts and
// sounds, the knight shakes and a damage number rises over it; then, with `repeat`, again after a pause.
// Every step is an animation of the battle's animation framework played in one sequence, as a battle step
// plays it. Logs "volley: the archer draws", "volley: arrow loosed at (x, y)", "volley: arrow hit (x, y)",
// "volley: damage N" and "volley: done after N frames".
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_visual.h"

namespace Kestrava {
class AnimationBase;
class AnimationSequence;
class CreatureStack;
class Field;
}  // namespace Kestrava

namespace kestrava::demo {

// A placeholder creature's height and facing, as the battle's visuals read them.
class DemoCreatureLook final : public engine::Component, public Kestrava::ICreatureVisual {
public:
    void Fields(engine::FieldSet& f) override { f("visualHeight", visualHeight)("lookLeft", lookLeft); }
    float GetVisualHeight() const override { return visualHeight; }
    bool isLookingLeft() const override { return lookLeft; }

    float visualHeight = 100;
    bool lookLeft = false;
};

// A side of the demo battle.
class DemoSide final : public engine::Component, public Kestrava::IBattlePlayer {
public:
    int side() const override { return side_; }
    bool onRightSide() const override { return side_ == 1; }
    int side_ = 0;
};

// Scene fields: "field", "shooter", "target" (stacks), "shooterTile", "targetTile" (diagonal indexes), "draw"
// (the shooter's attack), "flight" (raises "hit" on arrival), "loose" (played as the arrow leaves), "hit"
// (played on the hit), "damageNumber" (the floating text among them), "damageMin", "damageMax", "delay",
// "repeat".
class DemoVolley final : public engine::Component {
public:
    static constexpr const char* HitEvent = "hit";

    void Fields(engine::FieldSet& f) override;
    void Start() override;

    engine::Ref<Kestrava::Field> field;
    engine::Ref<Kestrava::CreatureStack> shooter;
    engine::Ref<Kestrava::CreatureStack> target;
    engine::Vec2 shooterTile;
    engine::Vec2 targetTile;
    engine::Ref<Kestrava::AnimationBase> draw;
    engine::Ref<Kestrava::AnimationBase> flight;
    std::vector<engine::Ref<Kestrava::AnimationBase>> loose;
    std::vector<engine::Ref<Kestrava::AnimationBase>> hit;
    engine::Ref<Kestrava::AnimationBase> damageNumber;
    int damageMin = 8;
    int damageMax = 15;
    float delay = 0.5f;
    bool repeat = true;

private:
    engine::Routine Volleys();
    engine::Routine Volley();
    void OnEvents(Kestrava::AnimationSequence& sequence);
    void Play(Kestrava::AnimationSequence& sequence, Kestrava::AnimationBase* animation);

    bool loosed_ = false;
    bool struck_ = false;
};

void RegisterVolleyDemo();

}  // namespace kestrava::demo
