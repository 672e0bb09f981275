/*
 * Selects a save slot, loads its data and stores the campaign save back, all in one pass at start.
 * The slot must be selected and reloaded before the current save is fetched, and storing is
 * enabled only once that save is ready.
 */
#include "examples/save_slot_demo.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"

namespace Kestrava::Examples {

using Kestrava::GameData::Save;
using Kestrava::GameData::SaveManager;

void SaveSlotDemo::Start() {
    SaveManager* manager = SaveManager::current();
    if (!manager || slot < 0 || slot >= Save::SlotCount) {
        engine::Log::Error("save slot demo: no save slot " + std::to_string(slot));
        return;
    }
    manager->SetCurrentSlot(slot);
    manager->ReloadSlotData();
    // Asked before Store runs, so it tells whether the slot held a save beforehand.
    const bool stored = Save::PeekSaveAtSlot(slot) != nullptr;
    Save* save = Save::Current();
    const std::string name = "save slot " + std::to_string(slot);
    if (stored) {
        engine::Log::Info(name + ": read and stored again (level " + std::to_string(save->Player().level()) + ")");
    } else {
        // Only a new game takes the configured difficulty; a stored one keeps its own.
        save->Progress().InitializeDifficulty(difficulty);
        engine::Log::Info(name + ": new game stored");
    }
    manager->SetStoreEnabled(true);
    save->Store();
}

void RegisterSaveSlotDemo() { engine::ComponentRegistry::Register<SaveSlotDemo>("SaveSlotDemo"); }

}  // namespace Kestrava::Examples
