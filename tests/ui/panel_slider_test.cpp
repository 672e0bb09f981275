// The panel slider: a vertical swipe and a short sideways one are left alone; a longer sideways drag is taken
// (unless the owner refuses it), reported as it goes and when it ends; switching the slider off mid-drag ends
// the drag; touches that begin outside its area are not its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "framework/input/vo_input_manager.h"
#include "tests/ui/ui_fixture.h"
#include "ui/panel_slider.h"

namespace uitest {
namespace {

using VoTech::PanelSlider;

class PanelSliderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Object* o = engine::Object::Create("Banners");
        o->transform().SetLocalPosition({50, 0, 0});
        slider = o->AddComponent<PanelSlider>();
        slider->touchArea = {-100, -50, 200, 100};
        slider->onStart = [this](PanelSlider*) {
            ++starts;
            return allowStart;
        };
        slider->onOffset = [this](PanelSlider*, float offset) { offsets.push_back(offset); };
        slider->onStop = [this](PanelSlider*, float offset) { stops.push_back(offset); };
        Frames(1);
    }
    // A finger's path through world points, one point a frame from the next frame on: down at the first, moves
    // through the others, up at the last.
    void Drag(const std::vector<engine::Vec2>& path) {
        const std::int64_t first = eng().time().frameCount + 1;
        std::string text;
        for (std::size_t i = 0; i < path.size(); ++i) {
            const char* what = i == 0 ? "down" : i + 1 == path.size() ? "up" : "move";
            text += std::to_string(first + static_cast<std::int64_t>(i)) + " " + what + " " +
                    std::to_string(static_cast<int>(path[i].x + 400)) + " " +
                    std::to_string(static_cast<int>(300 - path[i].y)) + " 1\n";
        }
        PlayScript(text);
    }

    PanelSlider* slider = nullptr;
    bool allowStart = true;
    int starts = 0;
    std::vector<float> offsets, stops;
};

TEST_F(PanelSliderTest, AVerticalSwipeAndAShortSidewaysOneAreLeftAlone) {
    Drag({{50, 0}, {52, 40}, {50, 90}, {55, -40}, {50, -40}});
    Frames(8);
    Drag({{50, 0}, {60, 0}, {75, 0}, {75, 0}});
    Frames(8);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(slider->grabbed());
    EXPECT_TRUE(offsets.empty());
    EXPECT_TRUE(stops.empty());
    EXPECT_EQ(slider->candidateCount(), 0u);
}

TEST_F(PanelSliderTest, ASidewaysDragBeyondTheGrabOffsetIsTakenReportedAndEnded) {
    Drag({{50, 0}, {40, 0}, {20, 0}, {-10, 5}, {-10, 5}});
    // Taken in the frame the finger is 30 to the left, not while it was 10 to the left.
    ASSERT_GE(RunUntil([&] { return slider->grabbed(); }, 10), 0);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(slider->offset(), -30, 1e-3f);
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_NEAR(offsets.front(), -30, 1e-3f);
    Frames(1);
    EXPECT_NEAR(slider->offset(), -60, 1e-3f);
    Frames(4);
    EXPECT_FALSE(slider->grabbed());
    EXPECT_FLOAT_EQ(slider->offset(), 0);
    ASSERT_GE(offsets.size(), 3u);
    EXPECT_NEAR(offsets.back(), -60, 1e-3f);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NEAR(stops[0], -60, 1e-3f);
}

TEST_F(PanelSliderTest, AnOwnerThatRefusesTheStartLeavesTheTouchToOthers) {
    allowStart = false;
    Drag({{50, 0}, {90, 0}, {120, 0}, {120, 0}});
    Frames(6);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(slider->grabbed());
    EXPECT_TRUE(offsets.empty());
    EXPECT_TRUE(stops.empty());
}

TEST_F(PanelSliderTest, SwitchingTheSliderOffMidDragEndsTheDrag) {
    Drag({{50, 0}, {90, 0}, {100, 0}, {110, 0}, {120, 0}, {120, 0}});
    ASSERT_GE(RunUntil([&] { return slider->grabbed(); }, 10), 0);
    Frames(1);
    slider->SetEnabled(false);
    EXPECT_FALSE(slider->grabbed());
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NEAR(stops[0], 50, 1e-3f);
    Frames(5);
    EXPECT_EQ(stops.size(), 1u);
}

TEST_F(PanelSliderTest, ATouchThatBeginsOutsideTheAreaIsNotTheSliders) {
    // The area stands around the slider's world centre (50, 0): x from -50 to 150, y from -50 to 50.
    Drag({{-60, 0}, {0, 0}, {40, 0}, {40, 0}});
    Frames(6);
    Drag({{50, 60}, {120, 60}, {160, 60}, {160, 60}});
    Frames(6);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(slider->grabbed());
}

}  // namespace
}  // namespace uitest
