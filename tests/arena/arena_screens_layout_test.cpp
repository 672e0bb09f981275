// Every text of the arena's two screens fits its frame, in English and in Russian at 1366 × 768 and at
// 683 × 384: the lobby with its shop row turned over, and the finish screen with its count ended and the
// record table of four lines (the longest: three rivals and the player's first record). The layout check is
// the windows' own: a text inside its frame, clear of the other texts and of the pictures beside it, each
// frame on the screen; a screen that does not fit is written into the build folder.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "arena/screens/arena_finish_screen.h"
#include "arena/screens/arena_screen.h"
#include "arena/screens/arena_screens.h"
#include "arena/screens/arena_shop_row.h"
#include "engine/backend/headless/headless_renderer.h"
#include "engine/graphics/image.h"
#include "engine/graphics/screen.h"
#include "engine/platform/prefs.h"
#include "framework/localization/localization.h"
#include "framework/storage/default_storage.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/model/catalogue/catalogue_reset.h"
#include "tests/shell/comics_fixture.h"
#include "tests/ui/layout_check.h"

namespace {

using Kestrava::GameData::ArenaSession;
using VoTech::Localization;

struct LayoutCase {
    engine::SystemLanguage language;
    int width, height;
    const char* name;
};
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class ArenaScreensLayoutTest : public shelltest::ScreenTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override {
        engine::Prefs::Install(nullptr);
        ScreenTest::SetUp();
        Kestrava::Testing::UnloadCatalogues();
        Kestrava::RegisterArenaComponents();
        engine::Screen::SetSize({GetParam().width, GetParam().height});
        Localization::SetCurrentLocale(GetParam().language);
        Kestrava::GameData::SaveManager::current()->UseStorage(std::make_unique<VoTech::DefaultStorage>(folder_.path().string()));
        eng().SetBuildList({"arena", "arena_finish"});
        renderer_ = std::make_unique<engine::HeadlessRenderer>(engine::ScreenSize{GetParam().width, GetParam().height},
                                                               engine::DrawLists::WhenAsked);
    }
    void TearDown() override {
        ArenaSession::Stop(false);
        renderer_.reset();
        Localization::SetCurrentLocale(engine::SystemLanguage::English);
        ScreenTest::TearDown();
        Kestrava::Testing::UnloadCatalogues();
        engine::Prefs::Install(nullptr);
    }

    void ExpectSceneFits(const std::string& what) {
        std::vector<const engine::Object*> roots;
        for (std::size_t i = 0; i < eng().activeScene().rootCount(); ++i) roots.push_back(eng().activeScene().root(i));
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr) << what;
        const std::vector<std::string> faults = layouttest::LayoutCheck(layouttest::ViewOf(*camera)).Faults(roots, *camera);
        if (faults.empty()) return;
        std::string list;
        for (const std::string& fault : faults) list += "\n  " + fault;
        ADD_FAILURE() << what << " (" << GetParam().name << "):" << list << "\n  the picture: " << WritePicture(what);
    }
    std::string WritePicture(const std::string& what) {
        std::string name = std::string(GetParam().name) + " " + what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
        const std::filesystem::path folder = std::filesystem::current_path() / "arena-layout";
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / (name + ".png");
        std::string error;
        if (!engine::WritePng(renderer_->Screenshot(), file.string(), &error)) return "not written: " + error;
        return file.string();
    }

private:
    platformtest::TempFolder folder_;
    std::unique_ptr<engine::HeadlessRenderer> renderer_;
};

TEST_P(ArenaScreensLayoutTest, TheLobbyWithItsShopRow) {
    // The second wave for a hero with archers offers their ability beside two creature offers; the third wave a
    // spell; the tenth the widest title and three creature offers.
    for (const std::int32_t wave : {1, 2, 9}) {
        LoadPlainScene();
        Frames(1);
        ArenaSession::Clear();
        ArenaSession* run = ArenaSession::StartNew();
        run->SetWave(wave);
        run->save().Player().SetGold(123456);
        run->save().Player().AddCreatures(Kestrava::GameData::CreatureMetadata::Find("Archer"), 12);
        ASSERT_TRUE(eng().LoadScene("arena"));
        Frames(2);
        const engine::Ref<Kestrava::ArenaScreen> lobby(eng().FindComponent<Kestrava::ArenaScreen>());
        ASSERT_TRUE(lobby);
        ASSERT_GE(FramesUntil([&] { return !lobby || lobby->isShopShown(); }, 900), 0);
        ASSERT_EQ(lobby->shop->slots().size(), 3u) << wave;
        ExpectSceneFits("the lobby at wave " + std::to_string(wave + 1));
    }
}

TEST_P(ArenaScreensLayoutTest, TheFinishScreenWithFourLinesOfRecords) {
    ArenaSession* run = ArenaSession::StartNew();
    run->SetWave(9);
    run->SetScore(987);
    run->SetState(Kestrava::GameData::ArenaSessionState::Won);
    ArenaSession::SetRecord(0);
    ASSERT_TRUE(eng().LoadScene("arena_finish"));
    Frames(2);
    const engine::Ref<Kestrava::ArenaFinishScreen> screen(eng().FindComponent<Kestrava::ArenaFinishScreen>());
    ASSERT_TRUE(screen);
    ASSERT_GE(FramesUntil([&] { return !screen || screen->isCounted(); }, 900), 0);
    Frames(40);
    ASSERT_EQ(screen->lines().size(), 4u);
    ExpectSceneFits("the finish screen");
}

const LayoutCase kCases[] = {{engine::SystemLanguage::English, 1366, 768, "English 1366x768"},
                             {engine::SystemLanguage::English, 683, 384, "English 683x384"},
                             {engine::SystemLanguage::Russian, 1366, 768, "Russian 1366x768"},
                             {engine::SystemLanguage::Russian, 683, 384, "Russian 683x384"}};

INSTANTIATE_TEST_SUITE_P(Screens, ArenaScreensLayoutTest, ::testing::ValuesIn(kCases), [](const auto& suite) {
    std::string name = suite.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

}  // namespace
