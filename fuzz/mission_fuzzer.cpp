// A mission scene: any description loads in the headless engine with the first campaign's components (with
// logged errors), its battle is set up as far as it goes within a bounded number of frames, and the scene
// unloads. Nothing may crash, throw out of a frame or hang: the frames are bounded, so a battle that waits
// for ever shows as a time-out.
#include <memory>

#include "battle/battle_scene.h"
#include "battle/stack_builders.h"
#include "content/tome1/tome1.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene_builder.h"
#include "engine/graphics/screen.h"
#include "engine/input/input.h"
#include "engine/platform/json.h"
#include "framework/storage/default_storage.h"
#include "fuzz/fuzz_support.h"
#include "model/books/products_manager.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    static const bool registered = [] {
        engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
        Kestrava::Tome1::RegisterTome1Components();
        return true;
    }();
    (void)registered;
    auto description = engine::ReadJsonUnordered(fuzzing::AsText(data, size));
    if (!description) return 0;
    engine::Screen::SetSize({1366, 768});
    Kestrava::GameData::ProductsManager::SetCurrentProductId(Kestrava::GameData::ProductsManager::Tome1);
    {
        engine::Engine engine;
        engine::Input input(engine, engine::ScreenSize{1366, 768});
        engine::Audio audio(engine, std::make_unique<engine::SilentAudioDevice>());
        Kestrava::GameData::SaveManager::current()->UseStorage(
            std::make_unique<VoTech::DefaultStorage>(fuzzing::EmptyFolder("saves").string()));
        Kestrava::GameData::Save::Reload();
        Kestrava::DungeonSession::Clear();
        // The campaign's kinds were met before, so that no creature card holds the battle's start-up.
        for (const char* kind : {"Orc", "Wolf", "Bandit", "ArcherBandit", "Peasant", "Archer", "Footman"})
            Kestrava::GameData::Save::Current()->Progress().encounteredCreatures.Add(kind);
        engine.builder().LoadSceneNow("fuzz_mission", *description);
        for (int frame = 0; frame < 240; ++frame) {
            engine.Step(1.0f / 60.0f);
            const Kestrava::BattleScene* battle = engine.FindComponent<Kestrava::BattleScene>();
            if (battle && battle->roster().armiesPlaced) {
                for (int more = 0; more < 30; ++more) engine.Step(1.0f / 60.0f);
                break;
            }
        }
        Kestrava::GameData::Save::Reload();
        Kestrava::DungeonSession::Clear();
    }
    return 0;
}
