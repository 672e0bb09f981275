// The map's pad reaches every button a tap reaches. Besides the nodes, which the stick walks to and Act fires,
// each of the map's menu buttons has a pad button (Special the hero's, Start the settings'): pressed while the
// map's controls are on, it opens the window the button's tap opens, the window's Cancel gives the map back,
// and the pad button's glyph stands on the button in the pad's mode only.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "campaign/map/map_record.h"
#include "campaign/map/world_map.h"
#include "campaign/windows/hero_popup.h"
#include "engine/core/object.h"
#include "engine/input/input_types.h"
#include "framework/input/vo_input_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/gamepad/gamepad_icon.h"
#include "shell/settings/settings_popup.h"
#include "tests/campaign/map_fixture.h"
#include "ui/popup.h"

namespace campaigntest {
namespace {

using Kestrava::WorldMap;

class MapPadTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The hero's first words at the start heard: the map starts with its controls on.
        (*Kestrava::MapRecord::EventW("start", "Intro"))["enabled"] = false;
    }
    void TearDown() override {
        if (auto* manager = VoTech::VoInputManager::current()) manager->SetMode(VoTech::VoInputMode::Unknown);
        MapTest::TearDown();
    }
    WorldMap* OpenMap() {
        eng().SetBuildList({"b1_worldmap", "b1_mainmenu"});
        EXPECT_TRUE(eng().LoadScene("b1_worldmap"));
        WorldMap* map = nullptr;
        EXPECT_GE(FramesUntil([&] { return (map = WorldMap::current()) && map->mapControlsEnabled(); }, 900), 0);
        pad_ = input->PadConnected("Test pad", "test");
        Frames(1);
        return map;
    }
    // A pad button pressed for a frame, then two frames to act on it.
    void Press(engine::PadButton button) {
        input->PadButtonChanged(pad_, button, true);
        Frames(1);
        input->PadButtonChanged(pad_, button, false);
        Frames(2);
    }
    // The open windows, whatever their kind.
    std::vector<VoTech::Popup*> Windows() { return eng().FindComponents<VoTech::Popup>(); }

private:
    int pad_ = -1;
};

TEST_F(MapPadTest, EveryButtonATapReachesOpensItsWindowByThePadAndCancelGivesTheMapBack) {
    WorldMap* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const struct {
        const char* name;
        VoTech::VoSpriteButton* button;
        engine::PadButton pad;
        Kestrava::GamepadButton glyph;
        std::function<bool(VoTech::Popup*)> isItsWindow;
    } cases[] = {
        {"HeroButton", map->heroMenuButton.get(), engine::PadButton::Special, Kestrava::GamepadButton::Special,
         [](VoTech::Popup* w) { return dynamic_cast<Kestrava::HeroPopup*>(w) != nullptr; }},
        {"SettingsButton", map->settingsMenuButton.get(), engine::PadButton::Start, Kestrava::GamepadButton::Start,
         [](VoTech::Popup* w) { return dynamic_cast<Kestrava::SettingsPopup*>(w) != nullptr; }},
    };
    // Every button a tap reaches on the map outside its nodes has its case.
    std::vector<std::string> buttons;
    for (const VoTech::VoSpriteButton* button : eng().FindComponents<VoTech::VoSpriteButton>())
        if (!button->object()->IsChildOf(map->nodes.get())) buttons.push_back(button->object()->name());
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<std::string>{"HeroButton", "SettingsButton"}));

    const auto glyphOf = [](const VoTech::VoSpriteButton* button) -> const Kestrava::GamepadIcon* {
        const engine::Object* glyph = button ? button->object()->Find("PadGlyph") : nullptr;
        return glyph ? glyph->GetComponent<Kestrava::GamepadIcon>() : nullptr;
    };
    for (const auto& c : cases) {
        const Kestrava::GamepadIcon* glyph = glyphOf(c.button);
        ASSERT_NE(glyph, nullptr) << c.name << " carries its pad button's glyph";
        EXPECT_EQ(glyph->opacity() * glyph->opacityLayer(), 0) << c.name << "'s glyph, outside the pad's mode";
    }

    // The first press brings the pad's mode.
    Press(engine::PadButton::Act);
    ASSERT_EQ(VoTech::VoInputManager::current()->mode(), VoTech::VoInputMode::Gamepad);
    ASSERT_GE(FramesUntil([&] { return map->mapControlsEnabled() && Windows().empty(); }, 600), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Kestrava::GamepadIcon* glyph = glyphOf(c.button);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->gamepadButton(), c.glyph);
        EXPECT_GT(glyph->opacity() * glyph->opacityLayer(), 0) << "shown in the pad's mode";

        Press(c.pad);
        VoTech::Popup* window = nullptr;
        ASSERT_GE(FramesUntil(
                      [&] {
                          for (VoTech::Popup* w : Windows())
                              if (c.isItsWindow(w) && w->isReady() && !w->isAppearing()) window = w;
                          return window != nullptr;
                      },
                      300),
                  0)
            << "the pad button opens the window the tap opens";
        EXPECT_EQ(glyph->opacityLayer(), 0) << "the glyph hides under the window";
        const std::size_t open = Windows().size();
        Press(c.pad);
        EXPECT_EQ(Windows().size(), open) << "no second window while one is open";

        const engine::Ref<VoTech::Popup> alive(window);
        Press(engine::PadButton::Cancel);
        EXPECT_GE(FramesUntil([&] { return !alive; }, 300), 0) << "the window's Cancel closes it";
        EXPECT_GE(FramesUntil([&] { return map->mapControlsEnabled() && Windows().empty(); }, 300), 0);
    }
}

}  // namespace
}  // namespace campaigntest
