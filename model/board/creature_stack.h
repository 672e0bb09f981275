// CreatureStack: a stack of creatures on the battle board, a field object whose tile holds it while it
// lives and keeps its body after it dies. This is the part of the stack that the board works with: the
// side that owns it, whether it is dead, and the creature object it draws (its depth and whether its body
// shows).
//
// Scene fields: "creature" (the creature's object; the stack's first child when not set), "isDead".
#pragma once

#include <cstdint>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/object.h"
#include "model/board/battle_seam.h"
#include "model/board/field_object.h"

namespace Kestrava {

class Creature;

class CreatureStack : public FieldObject {
public:
    void Fields(engine::FieldSet& f) override { f("creature", creatureObject_)("isDead", isDead); }

    FieldObjectType type() const override { return FieldObjectType::Creature; }
    // A dead stack does not block its tile.
    bool isPassable() const override { return isDead; }

    // The side controlling the stack (a component of the battle); null when none was given or it is gone.
    IBattlePlayer* player() const { return player_.get(); }
    void SetPlayer(IBattlePlayer* player) { player_ = player; }

    // The object that draws the creature, and the creature component on it (null when it has none).
    engine::Object* creatureObject() const;
    Creature* creature() const;
    // The creature's drawing depth: the z of its own object, x and y kept.
    void SetCreatureZ(float z);
    // Whether the body shows: the creature's visibility, or for a bare object its active flag.
    bool isCreatureVisible() const;
    void SetCreatureVisible(bool visible);

    bool isDead = false;
    // The rounds the computer player waits before it uses the stack's special actions.
    std::int32_t specialsAIDelay = 0;

private:
    engine::Ref<engine::Object> creatureObject_;
    engine::Ref<IBattlePlayer> player_;
};

}  // namespace Kestrava
