// The board's side of a creature stack.
#include "model/board/creature_stack.h"

namespace Kestrava {

engine::Object* CreatureStack::creatureObject() const {
    if (engine::Object* o = creature.get()) return o;
    return object() ? object()->child(0) : nullptr;
}

void CreatureStack::SetCreatureZ(float z) {
    if (engine::Object* o = creatureObject()) {
        engine::Vec3 p = o->transform().position();
        o->transform().SetPosition({p.x, p.y, z});
    }
}

bool CreatureStack::isCreatureVisible() const {
    engine::Object* o = creatureObject();
    return o && o->activeSelf();
}

void CreatureStack::SetCreatureVisible(bool visible) {
    if (engine::Object* o = creatureObject()) o->SetActive(visible);
}

}  // namespace Kestrava
