// A fresh engine over the real assets for the arena's tests: the save documents in a temporary folder, the
// preferences in memory, and small creature kinds made in code for the rules' tables.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/prefs.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/storage/default_storage.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/arena_session.h"
#include "model/saves/save_manager.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/model/catalogue/catalogue_reset.h"

namespace arenatest {

using Kestrava::GameData::ArenaSession;
using Kestrava::GameData::CreatureMetadata;
using Kestrava::GameData::Json;
using Kestrava::GameData::SaveManager;

class ArenaTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = engine::Resources::root();
        engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
        Kestrava::Testing::UnloadCatalogues();
        engine::Prefs::Install(nullptr);
        saves = SaveManager::current();
        ASSERT_NE(saves, nullptr);
        saves->UseStorage(std::make_unique<VoTech::DefaultStorage>(folder_.path().string()));
    }
    void TearDown() override {
        ArenaSession::Stop(false);
        engine::Prefs::Install(nullptr);
        Kestrava::Testing::UnloadCatalogues();
        engine::Resources::SetRoot(previousRoot_);
        EngineTest::TearDown();
    }
    VoTech::VoPlayerPrefs& prefs() { return *VoTech::VoPlayerPrefs::current(); }
    bool HasRun() { return saves->Read(ArenaSession::SaveName).has_value(); }
    // A creature kind of these numbers, alive for the test.
    const CreatureMetadata* Kind(const std::string& name, int level, int leadership = 10, bool shooter = false) {
        auto kind = std::make_unique<CreatureMetadata>();
        kind->className = kind->name = name;
        kind->level = level;
        kind->leadership = leadership;
        kind->isShooter = shooter;
        kinds_.push_back(std::move(kind));
        return kinds_.back().get();
    }

    platformtest::TempFolder folder_;
    SaveManager* saves = nullptr;

private:
    std::string previousRoot_;
    std::deque<std::unique_ptr<CreatureMetadata>> kinds_;
};

}  // namespace arenatest
