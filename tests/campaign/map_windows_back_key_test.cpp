// The back key (Escape) closes every window the map opens for the hero, from its template: the shop, the
// army, the hero and both items windows (the reward window's own test has its back key); the level-up window
// alone stays, since closing it would leave the level owed (only a choice or its continue button takes it).
#include <gtest/gtest.h>

#include <string>

#include "campaign/windows/hero_items_popup.h"
#include "engine/input/input_types.h"
#include "model/data/player_types.h"
#include "tests/campaign/window_fixture.h"

namespace campaigntest {
namespace {

class MapWindowsBackKeyTest : public WindowTest {
protected:
    // The window from its template at the map's depth, switched on (the shop's is made switched off, to be
    // filled first).
    VoTech::Popup* Make(const std::string& path) {
        engine::Object* made = eng().Instantiate(path, engine::Vec3{0, 0, Z});
        if (!made) return nullptr;
        if (auto* items = made->GetComponent<Kestrava::HeroItemsPopup>())
            items->slot = Kestrava::GameData::PlayerItemSlot::Weapon;
        made->SetActive(true);
        return made->GetComponent<VoTech::Popup>();
    }
    // Escape pressed and let go, as a keyboard gives it.
    void Back() {
        input->KeyPressed(engine::kBackKey);
        Frames(1);
        input->KeyReleased(engine::kBackKey);
        Frames(2);
    }
};

TEST_F(MapWindowsBackKeyTest, EveryWindowButTheLevelUpClosesOnTheBackKey) {
    const struct {
        const char* path;
        bool closes;
    } cases[] = {
        {"Tome 1/WorldMap/ShopPopup", true},         {"Tome 1/Prefabs/ArmyPopup", true},
        {"Tome 1/Prefabs/HeroPopup", true},          {"Tome 1/Prefabs/HeroItemsPopup", true},
        {"Tome 1/Prefabs/ExtendedItemsPopup", true}, {"Tome 1/Prefabs/LevelUpPopup", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        VoTech::Popup* window = Make(c.path);
        ASSERT_NE(window, nullptr);
        const engine::Ref<VoTech::Popup> open(window);
        ASSERT_TRUE(Shown(window));
        Back();
        if (c.closes) {
            EXPECT_TRUE(!open || window->isFinished());
            EXPECT_GE(FramesUntil([&] { return !open; }, 120), 0);
        } else {
            Frames(30);
            ASSERT_TRUE(open);
            EXPECT_FALSE(window->isFinished());
            engine::Destroy(window->object());
            Frames(1);
        }
    }
}

}  // namespace
}  // namespace campaigntest
