// ItemComponent: the "Item" component of an item template as a live copy carries it. The catalogue
// (GameData::Item) reads the same fields straight from the template files; the battle's copy of an item
// template, made for the effects it carries, keeps them here, so that its "Item" component is a known type.
#pragma once

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "model/catalogue/item.h"

namespace Kestrava {

class ItemComponent final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { entry.Fields(f); }

    GameData::Item entry;
};

}  // namespace Kestrava
