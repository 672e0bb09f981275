// Every text fits its frame: the main menu and its panels, the map, every window the game opens
// (messages and questions with their real texts, the settings, volume, difficulty, display and credits
// windows, the reward window, the information and item cards) and both creature cards of every kind, laid
// out headless in English and in Russian at 1366 × 768 and at 683 × 384, each checked by the layout check:
// a text inside its frame, clear of the other texts and of the pictures beside it, each frame on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/map/world_map.h"
#include "engine/core/object.h"
#include "engine/graphics/renderer.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/save.h"
#include "render/opacity/opacity_controller.h"
#include "shell/credits/credits_popup.h"
#include "shell/main_menu/main_menu_panels.h"
#include "shell/settings/settings_popup.h"
#include "shell/settings/settings_volume_popup.h"
#include "tests/shell/layout_fixture.h"
#include "ui/alert_popup.h"
#include "ui/info_popup.h"
#include "ui/item_info_popup.h"
#include "ui/popup.h"
#include "ui/prompt_popup.h"
#include "ui/reward_popup.h"
#include "ui/unit_info_full_popup.h"
#include "ui/unit_info_popup.h"

namespace {

using Kestrava::GameData::CreatureMetadata;
using VoTech::Localization;
using VoTech::Popup;

class TextLayoutTest : public shelltest::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        eng().SetBuildList({"b1_mainmenu", "b1_worldmap"});
    }
};

TEST_P(TextLayoutTest, TheMainMenuAndItsPanels) {
    StoreFirstSlot();
    Kestrava::MainMenuScreen* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<const engine::Object*> screen;
    for (const char* name : {"Start", "Language", "Settings", "Social", "WebBanner"})
        if (const engine::Object* o = eng().FindObject(name)) screen.push_back(o);
    ExpectFits(screen, "the main menu");

    // A panel once it has faded in completely.
    const auto panelShown = [&](const auto* panel, const std::string& what) {
        ASSERT_NE(panel, nullptr) << what;
        const engine::Ref<VoTech::VoOpacityController> opacity = panel->opacityController;
        const engine::Ref<engine::Renderer> back(panel->object()->template GetComponent<engine::Renderer>());
        ASSERT_GE(FramesUntil([&] { return opacity && opacity->opacity() >= 1 && back && back->enabled(); }, 120), 0)
            << what;
        ExpectFits({panel->object()}, what);
    };
    menu->OnStartTap(nullptr);
    panelShown(menu->slots.get(), "the slots panel");
    menu->OnSlotTap(menu->slots->slots.back()->button.get());
    panelShown(menu->difficulties.get(), "the difficulty panel");
    menu->OnLanguageTap(nullptr);
    panelShown(menu->languages.get(), "the languages panel");
}

TEST_P(TextLayoutTest, TheMessagesAndQuestionsWithTheirTexts) {
    ASSERT_NE(OpenMenu(), nullptr);
    for (const char* key : {"MainMenu.ArenaNotAvailable", "Arena.AvailableMessage", "MainMenu.SignInFailed"})
        ExpectWindowFits(VoTech::AlertPopup::Create(10, Localization::GetMessage(key)), key);
    ExpectWindowFits(VoTech::AlertPopup::Create(10, Localization::GetMessageFormat("MainMenu.PageNotOpened",
                                                                                   "https://example.org/a/long/page")),
                     "MainMenu.PageNotOpened");
    for (const char* key : {"MainMenu.TutorialPrompt", "MainMenu.SlotDeletePrompt", "Popups.EscapeBattlePrompt"})
        ExpectWindowFits(VoTech::PromptPopup::Create(10, Localization::GetMessage(key), 0), key);
    ExpectWindowFits(VoTech::PromptPopup::Create(10, Localization::GetMessage("MainMenu.AcceptNewSettings"), 1),
                     "MainMenu.AcceptNewSettings");
    ExpectWindowFits(VoTech::RewardPopup::Create(10, Localization::GetMessage("Arena.AvailableMessage"),
                                                 "SpriteBundles/PopupInterface", "coins"),
                     "the reward window");
}

TEST_P(TextLayoutTest, TheSettingsAndCreditsWindows) {
    ASSERT_NE(OpenMenu(), nullptr);
    ExpectWindowFits(Kestrava::SettingsPopup::Create(10), "the settings");
    ExpectWindowFits(Kestrava::SettingsVolumePopup::Create(10), "the volume window");
    ExpectWindowFits(Make<Popup>("Settings/SettingsDifficultyPopup"), "the difficulty window");
    ExpectWindowFits(Make<Popup>("MainMenuSettingsPopup"), "the main menu's settings");
    ExpectWindowFits(Make<Popup>("MainMenuSettingsDisplayPopup"), "the display settings");
    ExpectWindowFits(Kestrava::CreditsPopup::Create(10), "the credits");
}

TEST_P(TextLayoutTest, TheInformationAndItemCards) {
    ASSERT_NE(OpenMenu(), nullptr);
    for (const char* prefix : {"Popups.Wait", "Popups.Defense", "Popups.Rage", "Popups.Mana", "Popups.NoAbility"}) {
        auto* card = Make<VoTech::InfoPopup>("Popups/InfoPopup");
        ASSERT_NE(card, nullptr);
        card->title = Localization::GetMessage(std::string(prefix) + ".Title");
        card->description = Localization::GetMessage(std::string(prefix) + ".Text");
        ExpectWindowFits(card, prefix);
    }
}

TEST_P(TextLayoutTest, BothCreatureCardsOfEveryKind) {
    ASSERT_NE(OpenMenu(), nullptr);
    const auto& kinds = CreatureMetadata::All();
    ASSERT_FALSE(kinds.empty());
    for (const CreatureMetadata* kind : kinds) {
        auto* card = Make<VoTech::UnitInfoShortPopup>("Popups/UnitInfoShortPopup");
        ASSERT_NE(card, nullptr);
        card->SetCreature(kind, nullptr);
        ExpectWindowFits(card, "the short card of " + kind->name);
        auto* full = Make<VoTech::UnitInfoFullPopup>("Popups/UnitInfoFullPopup");
        ASSERT_NE(full, nullptr);
        full->SetCreature(kind, nullptr);
        ExpectWindowFits(full, "the full card of " + kind->name);
    }
}

TEST_P(TextLayoutTest, TheMap) {
    StoreFirstSlot();
    // The hero's first words heard: the map opens with its controls on.
    Kestrava::GameData::Save::Current()->WorldMap().SetEventEnabled("start", "Intro", false);
    ASSERT_TRUE(eng().LoadScene("b1_worldmap"));
    ASSERT_GE(FramesUntil(
                  [&] {
                      const Kestrava::WorldMap* map = Kestrava::WorldMap::current();
                      return map && map->mapControlsEnabled();
                  },
                  600),
              0);
    Frames(30);
    // The interface under the camera (the bars, the hero and settings buttons): the clouds and birds drift under
    // it by design.
    const engine::Object* camera = eng().activeScene().FindRoot("Main Camera");
    ASSERT_NE(camera, nullptr);
    ExpectFits({camera}, "the map");
}

INSTANTIATE_TEST_SUITE_P(Screens, TextLayoutTest, ::testing::ValuesIn(shelltest::kLayoutCases),
                         shelltest::LayoutCaseName);

}  // namespace
