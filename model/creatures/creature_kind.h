// CreatureKind: the "CreatureMetadata" component of a creature template as a live object carries it. The
// catalogue (GameData::CreatureMetadata) reads the same fields straight from the template files; a stack's
// copy of the template keeps them here, so that the copy knows its kind without a look-up.
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "model/catalogue/creature_metadata.h"

namespace Kestrava {

class CreatureKind final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { entry.Fields(f); }

    GameData::CreatureMetadata entry;
};

}  // namespace Kestrava
