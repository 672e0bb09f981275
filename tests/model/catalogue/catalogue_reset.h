// Tests that load catalogues from their own content start and end with every catalogue unloaded and the first
// book's folder current.
#pragma once

#include "model/catalogue/book_resources.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/item.h"
#include "model/catalogue/spell_template.h"

namespace Kestrava::Testing {

inline void UnloadCatalogues() {
    GameData::CreatureMetadata::UnloadCatalogue();
    GameData::Item::UnloadCatalogue();
    GameData::SpellTemplate::UnloadCatalogue();
    GameData::BookResources::SetPath("Tome 1/");
}

}  // namespace Kestrava::Testing
