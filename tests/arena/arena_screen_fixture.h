// A fresh engine over the game's content for the arena's screens: the first campaign's and the arena's
// components, English texts, the save documents in a folder of the test's own and the preferences in memory;
// the scenes of the build list, whether the run is stored, and whether a scene was asked for.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "arena/screens/arena_screens.h"
#include "engine/platform/prefs.h"
#include "framework/localization/localization.h"
#include "framework/storage/default_storage.h"
#include "model/saves/arena_session.h"
#include "model/saves/save_manager.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/model/catalogue/catalogue_reset.h"
#include "tests/shell/comics_fixture.h"

namespace arenatest {

class ArenaScreenTest : public shelltest::ScreenTest {
protected:
    explicit ArenaScreenTest(std::vector<std::string> scenes) : scenes_(std::move(scenes)) {}

    void SetUp() override {
        engine::Prefs::Install(nullptr);
        ScreenTest::SetUp();
        Kestrava::Testing::UnloadCatalogues();
        Kestrava::RegisterArenaComponents();
        VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
        Kestrava::GameData::SaveManager::current()->UseStorage(
            std::make_unique<VoTech::DefaultStorage>(folder_.path().string()));
        eng().SetBuildList(scenes_);
    }
    void TearDown() override {
        Kestrava::GameData::ArenaSession::Stop(false);
        ScreenTest::TearDown();
        Kestrava::Testing::UnloadCatalogues();
        engine::Prefs::Install(nullptr);
    }

    bool HasRun() {
        return Kestrava::GameData::SaveManager::current()->Read(Kestrava::GameData::ArenaSession::SaveName).has_value();
    }
    // Whether the scene was asked for since the log was last cleared: loaded, or looked for.
    bool Asked(const std::string& scene) const {
        for (const std::string& line : logged)
            if (line.ends_with("scene loaded: " + scene) || line.ends_with("scene not found: " + scene)) return true;
        return false;
    }

private:
    std::vector<std::string> scenes_;
    platformtest::TempFolder folder_;
};

}  // namespace arenatest
