// Every text fits its frame: the main menu and its panels, the map's stand-in, every window the game opens
// (messages and questions with their real texts, the settings, volume, difficulty, display and credits
// windows, the reward window, the information and item cards) and both creature cards of every kind, laid
// out headless in English and in Russian at 1366 × 768 and at 683 × 384, each checked by the layout check:
// a text inside its frame, clear of the other texts and of the pictures beside it, each frame on the screen.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/tome1/shell/main_menu_screen.h"
#include "engine/backend/headless/headless_renderer.h"
#include "engine/core/object.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "engine/platform/prefs.h"
#include "framework/localization/localization.h"
#include "framework/storage/default_storage.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "shell/credits/credits_popup.h"
#include "render/opacity/opacity_controller.h"
#include "shell/main_menu/main_menu_panels.h"
#include "shell/settings/settings_popup.h"
#include "shell/settings/settings_volume_popup.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/model/catalogue/catalogue_reset.h"
#include "tests/shell/comics_fixture.h"
#include "tests/ui/layout_check.h"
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
using Kestrava::GameData::SaveManager;
using VoTech::Localization;
using VoTech::Popup;

struct LayoutCase {
    engine::SystemLanguage language;
    int width, height;
    const char* name;
};
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class TextLayoutTest : public shelltest::ScreenTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override {
        engine::Prefs::Install(nullptr);
        ScreenTest::SetUp();
        Kestrava::Testing::UnloadCatalogues();
        engine::Screen::SetSize({GetParam().width, GetParam().height});
        Localization::SetCurrentLocale(GetParam().language);
        SaveManager::current()->UseStorage(std::make_unique<VoTech::DefaultStorage>(folder_.path().string()));
        eng().SetBuildList({"b1_mainmenu", "b1_worldmap"});
        renderer_ = std::make_unique<engine::HeadlessRenderer>(engine::ScreenSize{GetParam().width, GetParam().height},
                                                               engine::DrawLists::WhenAsked);
    }
    void TearDown() override {
        renderer_.reset();
        Localization::SetCurrentLocale(engine::SystemLanguage::English);
        ScreenTest::TearDown();
        Kestrava::Testing::UnloadCatalogues();
        engine::Prefs::Install(nullptr);
    }

    Kestrava::MainMenuScreen* OpenMenu() {
        if (!eng().LoadScene("b1_mainmenu")) return nullptr;
        for (int i = 0; i < 300; ++i) {
            Frames(1);
            if (auto* menu = eng().FindComponent<Kestrava::MainMenuScreen>(); menu && menu->isReady()) return menu;
        }
        return nullptr;
    }
    // The camera that shows the object's layer.
    engine::Camera* CameraFor(const engine::Object& o) {
        for (engine::Camera* camera : eng().FindComponents<engine::Camera>())
            if (camera->enabled() && camera->Culls(o.layer())) return camera;
        return nullptr;
    }
    // Every fault of the layout check under the roots, one failure that lists them.
    void ExpectFits(const std::vector<const engine::Object*>& roots, const std::string& what) {
        ASSERT_FALSE(roots.empty());
        engine::Camera* camera = CameraFor(*roots.front());
        ASSERT_NE(camera, nullptr) << what;
        const std::vector<std::string> faults = layouttest::LayoutCheck(layouttest::ViewOf(*camera)).Faults(roots, *camera);
        if (faults.empty()) return;
        std::string list;
        for (const std::string& fault : faults) list += "\n  " + fault;
        ADD_FAILURE() << what << " (" << GetParam().name << "):" << list << "\n  the picture: " << WritePicture(what);
    }
    // The window once it has appeared completely, checked and closed; a window that never appears fails.
    void ExpectWindowFits(Popup* window, const std::string& what) {
        ASSERT_NE(window, nullptr) << what;
        const engine::Ref<Popup> shown(window);
        ASSERT_GE(FramesUntil([&] { return !shown || (shown->isReady() && !shown->isAppearing()); }, 240), 0) << what;
        ASSERT_TRUE(shown) << what;
        ExpectFits({shown->object()}, what);
        shown->Close();
        FramesUntil([&] { return !shown; }, 120);
    }
    template <class Window>
    Window* Make(const std::string& templatePath, float z = 10) {
        engine::Object* o = eng().Instantiate(templatePath, engine::Vec3{0, 0, z});
        return o ? o->GetComponent<Window>() : nullptr;
    }
    // A campaign in the first slot, so that the slots panel shows a dated slot beside the empty ones.
    void StoreFirstSlot() {
        SaveManager* saves = SaveManager::current();
        saves->SetCurrentSlot(0);
        saves->ReloadSlotData();
        Kestrava::GameData::Save::Current()->Store();
        Frames(2);
    }

    // The screen as it stands, into the test's folder in the build tree; the file's path.
    std::string WritePicture(const std::string& what) {
        std::string name = std::string(GetParam().name) + " " + what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
        const std::filesystem::path folder = std::filesystem::current_path() / "text-layout";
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
        ASSERT_GE(FramesUntil([&] { return opacity && opacity->opacity() >= 1 && back && back->enabled(); }, 120), 0) << what;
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
    ExpectWindowFits(VoTech::AlertPopup::Create(10, Localization::GetMessageFormat("MainMenu.PageNotOpened", "https://example.org/a/long/page")),
                     "MainMenu.PageNotOpened");
    for (const char* key : {"MainMenu.TutorialPrompt", "MainMenu.SlotDeletePrompt", "Popups.EscapeBattlePrompt"})
        ExpectWindowFits(VoTech::PromptPopup::Create(10, Localization::GetMessage(key), 0), key);
    ExpectWindowFits(VoTech::PromptPopup::Create(10, Localization::GetMessage("MainMenu.AcceptNewSettings"), 1),
                     "MainMenu.AcceptNewSettings");
    ExpectWindowFits(VoTech::RewardPopup::Create(10, Localization::GetMessage("Arena.AvailableMessage"), "SpriteBundles/PopupInterface", "coins"),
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

TEST_P(TextLayoutTest, TheMapsStandIn) {
    StoreFirstSlot();
    ASSERT_TRUE(eng().LoadScene("b1_worldmap"));
    Frames(120);
    std::vector<const engine::Object*> screen;
    for (std::size_t i = 0; i < eng().activeScene().rootCount(); ++i) screen.push_back(eng().activeScene().root(i));
    ExpectFits(screen, "the map's stand-in");
}

const LayoutCase kCases[] = {{engine::SystemLanguage::English, 1366, 768, "English 1366x768"},
                             {engine::SystemLanguage::English, 683, 384, "English 683x384"},
                             {engine::SystemLanguage::Russian, 1366, 768, "Russian 1366x768"},
                             {engine::SystemLanguage::Russian, 683, 384, "Russian 683x384"}};

INSTANTIATE_TEST_SUITE_P(Screens, TextLayoutTest, ::testing::ValuesIn(kCases), [](const auto& suite) {
    std::string name = suite.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

}  // namespace
