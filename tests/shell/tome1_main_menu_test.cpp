// The first campaign's main menu: it makes the first campaign current, ends an arena run and fits its
// background to the screen; an arena opened by a campaign slot is announced on the one menu start that finds
// it and the arena's extra hero is presented once ever; with the arena closed neither window shows; and the
// Russian arena label is shrunk from its authored size once, however often the panel is laid out again.
#include <gtest/gtest.h>

#include <memory>

#include "content/tome1/shell/main_menu_screen.h"
#include "engine/graphics/text_mesh.h"
#include "engine/platform/prefs.h"
#include "framework/localization/localization.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/storage/default_storage.h"
#include "model/books/products_manager.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/quads/background_area.h"
#include "shell/menu_background.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/shell/comics_fixture.h"
#include "ui/alert_popup.h"
#include "ui/reward_popup.h"

namespace {

using Kestrava::GameData::ArenaSession;
using Kestrava::GameData::ProductsManager;
using Kestrava::GameData::Save;
using Kestrava::GameData::SaveManager;
using Kestrava::Tome1::MainMenuScreen;
using VoTech::Localization;

class Tome1MainMenuTest : public shelltest::ScreenTest {
protected:
    void SetUp() override {
        engine::Prefs::Install(nullptr);
        ScreenTest::SetUp();
        Localization::SetCurrentLocale(engine::SystemLanguage::English);
        SaveManager::current()->UseStorage(std::make_unique<VoTech::DefaultStorage>(folder_.path().string()));
        eng().SetBuildList({"b1_mainmenu"});
    }
    void TearDown() override {
        ArenaSession::Stop(false);
        ScreenTest::TearDown();
        engine::Prefs::Install(nullptr);
    }
    // Loads the menu and runs it until it has hidden its curtain and asked its questions.
    MainMenuScreen* OpenMenu() {
        if (!eng().LoadScene("b1_mainmenu")) return nullptr;
        for (int i = 0; i < 300; ++i) {
            Frames(1);
            if (auto* menu = eng().FindComponent<MainMenuScreen>(); menu && menu->isReady()) return menu;
        }
        return nullptr;
    }
    // A campaign in the slot that has won the battle which opens the arena.
    void StoreArenaOpeningSlot(int slot) {
        SaveManager* saves = SaveManager::current();
        saves->SetCurrentSlot(slot);
        saves->ReloadSlotData();
        Save* save = Save::Current();
        save->WorldMap().data()["nodes"]["7"]["events"]["Battle"]["enabled"] = false;
        save->Store();
        Frames(1);
        saves->SetCurrentSlot(0);
        saves->ReloadSlotData();
    }
    // The window of this kind that is open (not closing), after up to `frames` frames; null when none came.
    template <class Window>
    Window* WaitForWindow(int frames = 60) {
        for (int i = 0; i < frames; ++i) {
            for (Window* w : eng().FindComponents<Window>())
                if (!w->isFinished() && w->isVisible()) return w;
            Frames(1);
        }
        return nullptr;
    }
    VoTech::VoPlayerPrefs& prefs() { return *VoTech::VoPlayerPrefs::current(); }

private:
    platformtest::TempFolder folder_;
};

TEST_F(Tome1MainMenuTest, TheBackgroundShowsTheMiddleOfItsArtOnNarrowScreensAndStretchesOnWideOnes) {
    struct Case {
        float aspect, x, width;
    };
    const std::vector<Case> cases{
        {4.0f / 3.0f, (1 - 1024.0f / 1364.0f) / 2, 1024.0f / 1364.0f}, {1364.0f / 768.0f, 0, 1}, {21.0f / 9.0f, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        const engine::Rect area = Kestrava::MenuBackgroundArea(c.aspect);
        EXPECT_NEAR(area.x, c.x, 1e-5);
        EXPECT_NEAR(area.width, c.width, 1e-5);
        EXPECT_FLOAT_EQ(area.y, 0);
        EXPECT_FLOAT_EQ(area.height, 1);
    }
}

TEST_F(Tome1MainMenuTest, TheMenuMakesTheFirstCampaignCurrentEndsAnArenaRunAndFitsItsBackground) {
    engine::Screen::SetSize({1024, 768});
    ProductsManager::SetCurrentProductId(ProductsManager::Tome2);
    ArenaSession::StartNew();
    MainMenuScreen* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ProductsManager::CurrentProductId(), ProductsManager::Tome1);
    EXPECT_EQ(ArenaSession::Current(), nullptr);
    VoTech::VoBackgroundArea* background = menu->background.get();
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->enabled());
    EXPECT_NEAR(background->uvArea.width * 1364, 1024, 0.5);
    EXPECT_NEAR(background->backgroundSize().x, 1024, 0.5);
    EXPECT_NEAR(background->backgroundSize().y, 768, 0.5);
}

TEST_F(Tome1MainMenuTest, WithTheArenaClosedNeitherWindowShowsAndThePresentationStaysUnset) {
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(WaitForWindow<VoTech::AlertPopup>(), nullptr);
    EXPECT_EQ(WaitForWindow<VoTech::RewardPopup>(1), nullptr);
    EXPECT_FALSE(prefs().HasKey(MainMenuScreen::PromoShownKey));
    EXPECT_EQ(prefs().GetInt(ArenaSession::IsAvailableKey, -1), 0);  // decided: closed
}

TEST_F(Tome1MainMenuTest, TheMenuStartThatFindsTheArenaOpenAnnouncesItAndTheExtraHeroIsPresentedOnce) {
    StoreArenaOpeningSlot(1);
    ASSERT_NE(OpenMenu(), nullptr);
    VoTech::AlertPopup* alert = WaitForWindow<VoTech::AlertPopup>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message, Localization::GetMessage("Arena.AvailableMessage"));
    EXPECT_FLOAT_EQ(alert->transform().position().z, MainMenuScreen::ArenaAlertDepth);
    EXPECT_EQ(eng().FindComponent<VoTech::RewardPopup>(), nullptr);  // the hero waits for the alert
    alert->Close();
    VoTech::RewardPopup* reward = WaitForWindow<VoTech::RewardPopup>();
    ASSERT_NE(reward, nullptr);
    EXPECT_FLOAT_EQ(reward->transform().position().z, MainMenuScreen::PromoDepth);
    EXPECT_TRUE(reward->image->HasSprite("elementalist"));
    EXPECT_EQ(prefs().GetInt(MainMenuScreen::PromoShownKey, 0), 1);
    EXPECT_EQ(prefs().GetInt(ArenaSession::IsAvailableKey, -1), 1);
    reward->Close();
    Frames(30);

    // The next menu start knows the arena is open: no announcement, and the hero was presented already.
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(WaitForWindow<VoTech::AlertPopup>(), nullptr);
    EXPECT_EQ(WaitForWindow<VoTech::RewardPopup>(1), nullptr);
}

TEST_F(Tome1MainMenuTest, AnArenaKnownOpenIsNotAnnouncedButItsHeroIsPresentedOnce) {
    prefs().SetInt(ArenaSession::IsAvailableKey, 1);
    ASSERT_NE(OpenMenu(), nullptr);
    VoTech::RewardPopup* reward = WaitForWindow<VoTech::RewardPopup>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(eng().FindComponent<VoTech::AlertPopup>(), nullptr);
    reward->Close();
    Frames(30);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(WaitForWindow<VoTech::RewardPopup>(), nullptr);
}

TEST_F(Tome1MainMenuTest, InRussianTheArenaLabelIsShrunkFromItsAuthoredSizeOnce) {
    const auto arenaLabel = [&](MainMenuScreen* menu) {
        return menu->startSmall->arenaButton->object()->GetComponentInChildren<engine::TextMesh>(true);
    };
    MainMenuScreen* english = OpenMenu();
    ASSERT_NE(english, nullptr);
    const float authored = arenaLabel(english)->characterSize();
    Localization::SetCurrentLocale(engine::SystemLanguage::Russian);
    MainMenuScreen* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(arenaLabel(menu)->characterSize(), authored * MainMenuScreen::RussianArenaLabelScale);
    // Every resolution change lays the start panel out again.
    menu->OnResolutionChange({1366, 768}, {1024, 768});
    menu->OnResolutionChange({1024, 768}, {1366, 768});
    EXPECT_FLOAT_EQ(arenaLabel(menu)->characterSize(), authored * MainMenuScreen::RussianArenaLabelScale);
    Localization::SetCurrentLocale(engine::SystemLanguage::English);
}

}  // namespace
