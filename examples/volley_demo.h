// The demo volley: on the demo battle board an archer draws, an arrow flies to a knight, the hit bursts and
// sounds, the knight flinches and shakes and a damage number rises over it; then, with `repeat`, again after
// a pause. Both are the creature kinds of the catalogue, made from their templates on the two stacks.
// Every step is an animation of the battle's animation framework played in one sequence, as a battle step
// plays it. Logs "volley: the archer draws", "volley: arrow loosed at (x, y)", "volley: arrow hit (x, y)",
// "volley: damage N" and "volley: done after N frames".
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "model/board/battle_seam.h"

namespace Kestrava {
class AnimationBase;
class AnimationSequence;
class CreatureStack;
class ShakeAnimation;
class Field;
}  // namespace Kestrava

namespace Kestrava::Examples {

// A side of the demo battle.
class DemoSide final : public engine::Component, public Kestrava::IBattlePlayer {
public:
    int side() const override { return side_; }
    bool onRightSide() const override { return side_ == 1; }
    int side_ = 0;
};

class DemoVolley final : public engine::Component {
public:
    static constexpr const char* HitEvent = "hit";

    void Fields(engine::FieldSet& f) override;
    void Start() override;

    engine::Ref<Kestrava::Field> field;
    engine::Ref<Kestrava::CreatureStack> shooter;
    engine::Ref<Kestrava::CreatureStack> target;
    std::string shooterKind;
    std::string targetKind;
    engine::Vec2 shooterTile;
    engine::Vec2 targetTile;
    std::string drawAction;
    engine::Ref<Kestrava::AnimationBase> flight;
    std::vector<engine::Ref<Kestrava::AnimationBase>> loose;
    std::vector<engine::Ref<Kestrava::AnimationBase>> hit;
    engine::Ref<Kestrava::AnimationBase> damageNumber;
    engine::Ref<Kestrava::ShakeAnimation> shake;
    int damageMin = 8;
    int damageMax = 15;
    float delay = 0.5f;
    bool repeat = true;

private:
    engine::Routine Volleys();
    engine::Routine Volley();
    void OnEvents(Kestrava::AnimationSequence& sequence);
    void Play(Kestrava::AnimationSequence& sequence, Kestrava::AnimationBase* animation);
    // The creature of a kind made on the stack, facing away from its side; false (logged) when none.
    static bool MakeCreature(Kestrava::CreatureStack& stack, const std::string& kind);

    bool loosed_ = false;
    bool struck_ = false;
};

void RegisterVolleyDemo();

}  // namespace Kestrava::Examples
