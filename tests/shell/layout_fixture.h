// The layout tests' fixture: a fresh engine in one language at one screen size (English and Russian, at
// 1366 × 768 and at 683 × 384), a save folder of its own, the main menu opened on request, and the layout
// check of a screen's roots or of a window once it has appeared, which names every text that passes its
// frame, runs into another or cuts through a picture, and every frame off the screen, with the picture
// written into the build folder. The map's reward windows are made from the map's own templates and checked
// with the card their information button opens.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "campaign/map/map_windows.h"
#include "content/tome1/shell/main_menu_screen.h"
#include "engine/backend/headless/headless_renderer.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/image.h"
#include "engine/graphics/screen.h"
#include "engine/platform/prefs.h"
#include "framework/localization/localization.h"
#include "framework/storage/default_storage.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/model/catalogue/catalogue_reset.h"
#include "tests/shell/comics_fixture.h"
#include "tests/ui/layout_check.h"
#include "ui/popup.h"
#include "ui/reward_popup.h"

namespace shelltest {

struct LayoutCase {
    engine::SystemLanguage language;
    int width, height;
    const char* name;
};
inline void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

inline const LayoutCase kLayoutCases[] = {{engine::SystemLanguage::English, 1366, 768, "English 1366x768"},
                                          {engine::SystemLanguage::English, 683, 384, "English 683x384"},
                                          {engine::SystemLanguage::Russian, 1366, 768, "Russian 1366x768"},
                                          {engine::SystemLanguage::Russian, 683, 384, "Russian 683x384"}};
inline std::string LayoutCaseName(const ::testing::TestParamInfo<LayoutCase>& c) {
    std::string name = c.param.name;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
}

class LayoutTest : public ScreenTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override {
        engine::Prefs::Install(nullptr);
        ScreenTest::SetUp();
        Kestrava::Testing::UnloadCatalogues();
        engine::Screen::SetSize({GetParam().width, GetParam().height});
        VoTech::Localization::SetCurrentLocale(GetParam().language);
        Kestrava::GameData::SaveManager::current()->UseStorage(
            std::make_unique<VoTech::DefaultStorage>(folder_.path().string()));
        renderer_ = std::make_unique<engine::HeadlessRenderer>(engine::ScreenSize{GetParam().width, GetParam().height},
                                                               engine::DrawLists::WhenAsked);
    }
    void TearDown() override {
        renderer_.reset();
        VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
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
    // The topmost camera that shows the object's layer.
    engine::Camera* CameraFor(const engine::Object& o) {
        engine::Camera* found = nullptr;
        for (engine::Camera* camera : eng().FindComponents<engine::Camera>())
            if (camera->enabled() && camera->object()->activeInHierarchy() && camera->Culls(o.layer()) &&
                (!found || camera->depth() > found->depth()))
                found = camera;
        return found;
    }
    // Every fault of the layout check under the roots, one failure that lists them.
    void ExpectFits(const std::vector<const engine::Object*>& roots, const std::string& what) {
        ASSERT_FALSE(roots.empty()) << what;
        engine::Camera* camera = CameraFor(*roots.front());
        ASSERT_NE(camera, nullptr) << what;
        const std::vector<std::string> faults =
            layouttest::LayoutCheck(layouttest::ViewOf(*camera)).Faults(roots, *camera);
        if (faults.empty()) return;
        std::string list;
        for (const std::string& fault : faults) list += "\n  " + fault;
        ADD_FAILURE() << what << " (" << GetParam().name << "):" << list << "\n  the picture: " << WritePicture(what);
    }
    // The window once it has appeared completely, checked and closed; a window that never appears fails.
    void ExpectWindowFits(VoTech::Popup* window, const std::string& what) {
        ASSERT_NE(window, nullptr) << what;
        const engine::Ref<VoTech::Popup> shown(window);
        ASSERT_GE(FramesUntil([&] { return !shown || (shown->isReady() && !shown->isAppearing()); }, 240), 0) << what;
        ASSERT_TRUE(shown) << what;
        ExpectFits({shown->object()}, what);
        shown->Close();
        FramesUntil([&] { return !shown; }, 120);
    }
    // The windows of the first campaign's map, made from the templates its scene names.
    static Kestrava::MapWindows MapsWindows() {
        const nlohmann::json map =
            nlohmann::json::parse(std::ifstream(std::string(KESTRAVA_ASSETS_DIR) + "/scenes/b1_worldmap.json"));
        nlohmann::json fields;
        const auto find = [&fields](const auto& self, const nlohmann::json& node) -> void {
            if (node.is_object() && node.contains("rewardPopupPrototype")) fields = node;
            if (node.is_structured())
                for (const auto& child : node) self(self, child);
        };
        find(find, map);
        const auto named = [&fields](const char* field) {
            return engine::Template{fields.value(field, std::string()), nullptr, {}};
        };
        EXPECT_FALSE(fields.is_null()) << "the map names no reward window";
        return Kestrava::MapWindows(named("rewardPopupPrototype"), named("infoPopupPrototype"),
                                    named("unitInfoShortPopupPrototype"), named("itemInfoPopupPrototype"),
                                    named("chatPrototype"));
    }
    // A reward window that `show` opens, checked once it has appeared; then the card its information button
    // opens in front of it, checked and closed; then the reward closed. A reward with no card, or a card that
    // never appears, fails.
    void ExpectRewardAndCardFit(const std::function<engine::WaitHandle()>& show, const std::string& what) {
        const engine::WaitHandle gone = show();
        ASSERT_FALSE(gone.null()) << what << " opens no reward";
        const engine::Ref<VoTech::RewardPopup> reward(eng().FindComponent<VoTech::RewardPopup>());
        ASSERT_TRUE(reward) << what;
        ASSERT_GE(FramesUntil([&] { return !reward || (reward->isReady() && !reward->isAppearing()); }, 240), 0)
            << what;
        ASSERT_TRUE(reward) << what;
        ExpectFits({reward->object()}, what);
        ASSERT_TRUE(reward->hintButton && reward->hintButton->IsEnabled) << what << " has no card to open";
        reward->hintButton->DoTap();
        VoTech::Popup* card = nullptr;
        FramesUntil(
            [&] {
                for (VoTech::Popup* p : eng().FindComponents<VoTech::Popup>())
                    if (p != reward.get()) card = p;
                return card != nullptr;
            },
            60);
        ExpectWindowFits(card, what + "'s card");
        reward->Close();
        EXPECT_GE(FramesUntil([&] { return gone.finished(); }, 240), 0) << what << " does not close";
    }
    template <class Window>
    Window* Make(const std::string& templatePath, float z = 10) {
        engine::Object* o = eng().Instantiate(templatePath, engine::Vec3{0, 0, z});
        return o ? o->GetComponent<Window>() : nullptr;
    }
    // A campaign in the first slot, so that the slots panel shows a dated slot beside the empty ones.
    void StoreFirstSlot() {
        Kestrava::GameData::SaveManager* saves = Kestrava::GameData::SaveManager::current();
        saves->SetCurrentSlot(0);
        saves->ReloadSlotData();
        Kestrava::GameData::Save::Current()->Store();
        Frames(2);
    }
    // Every root of the scene.
    std::vector<const engine::Object*> SceneRoots() {
        std::vector<const engine::Object*> roots;
        for (std::size_t i = 0; i < eng().activeScene().rootCount(); ++i) roots.push_back(eng().activeScene().root(i));
        return roots;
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

}  // namespace shelltest
