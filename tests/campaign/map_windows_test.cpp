// The map's windows: each opens in front of the map with what it was given and hands back a wait that
// finishes once the window is gone; a template without its window is logged and opens nothing.
#include <gtest/gtest.h>

#include "campaign/map/map_windows.h"
#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "tests/campaign/map_fixture.h"
#include "ui/alert_popup.h"
#include "ui/info_popup.h"
#include "ui/reward_popup.h"

namespace campaigntest {
namespace {

using Kestrava::MapWindows;

class MapWindowsTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        LoadPlainScene();
    }
    MapWindows windows{engine::Template{"RewardPopup", nullptr, {}}, engine::Template{"Popups/InfoPopup", nullptr, {}}};
};

TEST_F(MapWindowsTest, AnInformationWindowShowsWhatItWasGivenAndItsWaitEndsWhenItIsGone) {
    engine::WaitHandle gone = windows.ShowInfo("Old mill", "Flour for the army.", nullptr, "");
    Frames(1);
    auto infos = eng().FindComponents<VoTech::InfoPopup>();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0]->title, "Old mill");
    EXPECT_EQ(infos[0]->description, "Flour for the army.");
    EXPECT_FLOAT_EQ(infos[0]->transform().position().z, MapWindows::PopupZ);
    Frames(3);
    EXPECT_FALSE(gone.finished()) << "open until closed";
    engine::Destroy(infos[0]->object());
    Frames(1);
    EXPECT_TRUE(gone.finished());
}

TEST_F(MapWindowsTest, AMessageAndARewardWindowEachWaitUntilTheyAreGone) {
    engine::WaitHandle message = windows.ShowMessage("The bridge is out.");
    engine::WaitHandle reward = windows.ShowReward("Seven peasants join you.", "SpriteBundles/Tome1WorldMap", "spot_common", "7");
    Frames(1);
    auto alerts = eng().FindComponents<VoTech::AlertPopup>();
    auto rewards = eng().FindComponents<VoTech::RewardPopup>();
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_EQ(rewards.size(), 1u);
    ASSERT_TRUE(rewards[0]->imageText);
    EXPECT_EQ(rewards[0]->imageText->text(), "7") << "the comment under the image";
    EXPECT_FALSE(message.finished());
    EXPECT_FALSE(reward.finished());
    engine::Destroy(alerts[0]->object());
    Frames(1);
    EXPECT_TRUE(message.finished());
    EXPECT_FALSE(reward.finished());
    engine::Destroy(rewards[0]->object());
    Frames(1);
    EXPECT_TRUE(reward.finished());
}

TEST_F(MapWindowsTest, ATemplateWithoutItsWindowOpensNothingAndItsWaitIsOver) {
    platformtest::LogCapture log;
    const MapWindows wrong{engine::Template{"Popups/InfoPopup", nullptr, {}}, engine::Template{}};
    EXPECT_TRUE(wrong.ShowReward("text", "SpriteBundles/Tome1WorldMap", "spot_common", "").finished());
    EXPECT_TRUE(wrong.ShowInfo("title", "text", nullptr, "").finished());
    EXPECT_TRUE(log.Has("map: the reward window's template holds no window"));
    EXPECT_TRUE(log.Has("map: the information window's template holds no window"));
    Frames(1);
    EXPECT_TRUE(eng().FindComponents<VoTech::InfoPopup>().empty()) << "the wrong window is not left behind";
}

}  // namespace
}  // namespace campaigntest
