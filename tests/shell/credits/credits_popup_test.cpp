// The credits window of the current book: it closes by its close button, and its name lists show one name at
// a time, each held for the wait time and cross-faded to the next over half a second, round and round; a list
// of one name shows it for good.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/tome1/shell/credits_popup.h"
#include "render/opacity/opacity_controller.h"
#include "render/text/vo_text_mesh.h"
#include "tests/shell/settings/settings_fixture.h"

namespace {

using Kestrava::CreditsPopup;

constexpr float kFrame = 0.05f;

class CreditsPopupTest : public shelltest::ShellWindowTest {
protected:
    Kestrava::Tome1::CreditsPopup* Open() {
        CreditsPopup* popup = CreditsPopup::Create(CreditsPopup::MainMenuDepth);
        auto* credits = dynamic_cast<Kestrava::Tome1::CreditsPopup*>(popup);
        EXPECT_NE(credits, nullptr) << "the first book's credits carry the rotating lists";
        if (credits) {
            credits->qaWaitTime = 1;
            EXPECT_TRUE(Shown(credits));
        }
        return credits;
    }
    // The index of the one fully shown line of a list, -1 when none or several are.
    static int ShownLine(const std::vector<engine::Ref<VoTech::VoOpacityController>>& nodes) {
        int shown = -1;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const float o = nodes[i]->opacity();
            if (o == 1) {
                if (shown >= 0) return -1;
                shown = static_cast<int>(i);
            } else if (o != 0) {
                return -1;
            }
        }
        return shown;
    }
};

TEST_F(CreditsPopupTest, TheCurrentBooksWindowOpensAtItsDepthAndClosesByItsButton) {
    Kestrava::Tome1::CreditsPopup* credits = Open();
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->transform().position().z, CreditsPopup::MainMenuDepth);
    const engine::Ref<CreditsPopup> window(credits);
    TapAt(WorldOf(credits, "Close"));
    EXPECT_GE(RunUntil([&] { return !window; }), 0);
    EXPECT_EQ(VoTech::Popup::popupsCount(), 0);
}

TEST_F(CreditsPopupTest, EachListShowsItsNamesInTurnHeldAndCrossFaded) {
    Kestrava::Tome1::CreditsPopup* credits = Open();
    ASSERT_NE(credits, nullptr);
    for (const auto* list : {&credits->names(), &credits->namesThx()}) {
        ASSERT_EQ(list->size(), 3u);
        EXPECT_EQ(ShownLine(*list), 0);
    }
    // Each line's text fades with its own node, which fades with the window.
    engine::Object* second = credits->qaContainer->child(1);
    EXPECT_EQ(second->GetComponent<VoTech::VoTextMesh>()->effectiveOpacity(), 0);
    EXPECT_EQ(credits->names()[1]->opacityController.get(), credits->opacityController.get());

    // Sampled every frame of 1/20 s: which line is fully shown, and how long each cross-fade takes.
    std::vector<int> order{ShownLine(credits->names())};
    std::vector<int> holds{0};
    int fadeFrames = 0, fades = 0;
    bool inFade = false;
    for (int frame = 0; frame < 4 * 30; ++frame) {
        Frames(1, kFrame);
        const int shown = ShownLine(credits->names());
        if (shown < 0) {
            ++fadeFrames;
            if (!inFade) ++fades;
            inFade = true;
            const float sum =
                credits->names()[0]->opacity() + credits->names()[1]->opacity() + credits->names()[2]->opacity();
            EXPECT_NEAR(sum, 1, 1e-4) << "one name fades out as the next fades in";
            continue;
        }
        if (inFade) holds.push_back(0);
        inFade = false;
        ++holds.back();
        if (shown != order.back()) order.push_back(shown);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
    for (std::size_t i = 1; i + 1 < holds.size(); ++i) EXPECT_NEAR(holds[i], 20, 1) << "each name held a second";
    ASSERT_GE(fades, 4);
    // Half a second at 20 frames a second: ten steps, of which the first shows both ends' start.
    EXPECT_NEAR(static_cast<float>(fadeFrames) / static_cast<float>(fades), 10, 1);
    EXPECT_EQ(ShownLine(credits->namesThx()), ShownLine(credits->names())) << "both lists keep one pace";
}

TEST_F(CreditsPopupTest, AListOfOneNameStaysShownAndRunsNoRoutine) {
    engine::Resources::Override("Tome 1/Prefabs/CreditsPopup", R"({"name": "Credits", "components": [
        {"type": "VoOpacityController", "startOpacity": 0},
        {"type": "Kestrava.Tome1.CreditsPopup", "opacityController": {"ref": "Credits"},
         "qaContainer": {"ref": "Credits/Testers"}, "thxContainer": {"ref": "Credits/Thanks"}}],
      "children": [
        {"name": "Testers", "children": [{"name": "Only", "components": [
            {"type": "TextMesh", "text": "Pell Rusk", "font": "Fonts/DemoSans+24"},
            {"type": "VoTextMesh", "opacityController": {"ref": "Credits"}}]}]},
        {"name": "Thanks"}]})");
    CreditsPopup* popup = CreditsPopup::Create(CreditsPopup::MainMenuDepth);
    ASSERT_TRUE(Shown(popup));
    auto* credits = dynamic_cast<Kestrava::Tome1::CreditsPopup*>(popup);
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(credits->names().empty());
    EXPECT_TRUE(credits->namesThx().empty());
    auto* only = credits->qaContainer->child(0)->GetComponent<VoTech::VoTextMesh>();
    Frames(200, kFrame);
    EXPECT_EQ(only->effectiveOpacity(), 1) << "shown for good";
    EXPECT_EQ(credits->qaContainer->child(0)->GetComponent<VoTech::VoOpacityController>(), nullptr);
}

TEST_F(CreditsPopupTest, ClosingFadesTheNamesOutWithTheWindow) {
    Kestrava::Tome1::CreditsPopup* credits = Open();
    ASSERT_NE(credits, nullptr);
    auto* first = credits->qaContainer->child(0)->GetComponent<VoTech::VoTextMesh>();
    EXPECT_EQ(first->effectiveOpacity(), 1);
    credits->Close();
    Frames(2, kFrame);
    EXPECT_LT(first->effectiveOpacity(), 1);
    EXPECT_GT(first->effectiveOpacity(), 0);
}

}  // namespace
