// The demo's save slot: selects a slot, reads the campaign save stored there (a new game's when there is
// none) and stores it again, as the main menu does when a slot is chosen.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/field_set.h"

namespace Kestrava::Examples {

// Logs "save slot <n>: new game stored" or "save slot <n>: read and stored again (level <l>)".
class SaveSlotDemo final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("slot", slot)("difficulty", difficulty); }
    void Start() override;

    std::int32_t slot = 1;
    std::int32_t difficulty = 1;  // of a new game
};

void RegisterSaveSlotDemo();

}  // namespace Kestrava::Examples
