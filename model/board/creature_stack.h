// CreatureStack: a stack of creatures on the battle board, a field object whose tile holds it while it
// lives and keeps its body after it dies. This is the part of the stack that the board works with: the
// side that owns it, whether it is dead, and the creature object it draws (its depth and whether its body
// shows).
//
// Scene fields: "creature" (the creature's object; the stack's first child when not set), "isDead".
#pragma once

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/object.h"
#include "model/board/battle_seam.h"
#include "model/board/field_object.h"

namespace Kestrava {

class CreatureStack : public FieldObject {
public:
    void Fields(engine::FieldSet& f) override { f("creature", creature)("isDead", isDead); }

    FieldObjectType type() const override { return FieldObjectType::Creature; }
    // A dead stack does not block its tile.
    bool isPassable() const override { return isDead; }

    // The side controlling the stack (a component of the battle); null when none was given or it is gone.
    IBattlePlayer* player() const { return player_.get(); }
    void SetPlayer(IBattlePlayer* player) { player_ = player; }

    // The object that draws the creature.
    engine::Object* creatureObject() const;
    // The creature's drawing depth: the z of its own object, x and y kept.
    void SetCreatureZ(float z);
    bool isCreatureVisible() const;
    void SetCreatureVisible(bool visible);

    engine::Ref<engine::Object> creature;
    bool isDead = false;

private:
    engine::Ref<IBattlePlayer> player_;
};

}  // namespace Kestrava
