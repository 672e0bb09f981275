// The board's side of a creature stack.
#include "model/board/creature_stack.h"

#include "model/creatures/creature.h"

namespace Kestrava {

engine::Object* CreatureStack::creatureObject() const {
    if (engine::Object* o = creatureObject_.get()) return o;
    return object() ? object()->child(0) : nullptr;
}

Creature* CreatureStack::creature() const {
    engine::Object* o = creatureObject();
    return o ? o->GetComponent<Creature>() : nullptr;
}

void CreatureStack::SetCreatureZ(float z) {
    if (engine::Object* o = creatureObject()) {
        engine::Vec3 p = o->transform().position();
        o->transform().SetPosition({p.x, p.y, z});
    }
}

bool CreatureStack::isCreatureVisible() const {
    if (const Creature* c = creature()) return c->isVisible();
    engine::Object* o = creatureObject();
    return o && o->activeSelf();
}

void CreatureStack::SetCreatureVisible(bool visible) {
    if (Creature* c = creature()) {
        c->SetVisible(visible);
        return;
    }
    if (engine::Object* o = creatureObject()) o->SetActive(visible);
}

}  // namespace Kestrava
