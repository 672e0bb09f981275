// The black screen: sized to the screen from its template, fading in (or shown at once), kept across scene
// loads, and fading out until it removes itself.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/scene_builder.h"
#include "engine/graphics/screen.h"
#include "render/quads/background.h"
#include "render/quads/black_screen.h"
#include "tests/render/render_fixture.h"

using VoTech::VoBlackScreen;

namespace {

// These tests drive a black screen through its whole life with frames of a fixed length and sample
// the cover's opacity after each one. Creation sizes the camera and the cover at once, the first
// frame starts the cover, and later frames move the fade. Hiding runs the fade the other way and
// ends with the object destroyed. For that reason the tests hold handles that turn false, and
// check them before each read.
class BlackScreenTest : public rendertest::RenderTest {
protected:
    static constexpr float kStep = 0.125f;  // exact in binary, so the fades land on known values
};

TEST_F(BlackScreenTest, TheCoverIsSizedToTheScreen) {
    struct Case {
        int width, height;
        float size, quadWidth, quadHeight;
    };
    // The cover is the camera's view plus one unit on each side. At size 384 the view is 768 high
    // and 768 × 4 / 3 = 1024 wide, which gives 1026 × 770; at size 540 it is 1920 × 1080, which
    // gives 1922 × 1082.
    for (const Case& c : {Case{2048, 1536, 384, 1026, 770}, Case{1920, 1080, 540, 1922, 1082}}) {
        SCOPED_TRACE(c.width);
        // Must come before Create, which works out the sizes within the call: they are checked
        // before a frame has run.
        engine::Screen::SetSize({c.width, c.height});
        VoBlackScreen* screen = VoBlackScreen::Create(false);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->camera);
        ASSERT_TRUE(screen->background);
        EXPECT_FLOAT_EQ(screen->camera->orthographicSize(), c.size);
        EXPECT_FLOAT_EQ(screen->background->backgroundSize().x, c.quadWidth);
        EXPECT_FLOAT_EQ(screen->background->backgroundSize().y, c.quadHeight);
        // The size is known earlier, but the quad exists only once the background has started.
        Frames(1);
        const VoTech::VoQuadMesh* quad = screen->background->quad();
        ASSERT_NE(quad, nullptr);
        EXPECT_FLOAT_EQ(quad->vertices()[2].x - quad->vertices()[0].x, c.quadWidth);
        EXPECT_FLOAT_EQ(quad->vertices()[0].y - quad->vertices()[1].y, c.quadHeight);
        engine::DestroyAtOnce(screen->object());
    }
}

TEST_F(BlackScreenTest, ShownAtOnceItIsFullyBlackFromTheFirstFrame) {
    VoBlackScreen* screen = VoBlackScreen::Create(true);
    ASSERT_NE(screen, nullptr);
    VoTech::VoBackground* cover = screen->background.get();
    EXPECT_FALSE(cover->meshRenderer()->enabled());  // nothing shows before it starts
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(cover->opacity(), 1);
    EXPECT_TRUE(cover->meshRenderer()->enabled());
    EXPECT_EQ(cover->quad()->mesh()->colors()[0].a, 255);
    // The black comes from the material's colour, while the fade is carried by the alpha of the
    // vertices.
    EXPECT_EQ(cover->currentMaterial()->color(), engine::Color::Black());
}

TEST_F(BlackScreenTest, ItFadesInOverAThirdOfASecondAndStaysAcrossSceneLoads) {
    VoBlackScreen* screen = VoBlackScreen::Create(false);
    engine::Ref<VoTech::VoBackground> cover = screen->background;
    // The first frame only starts the fade and leaves the opacity at 0, so the time counts from
    // the next frame on.
    Frames(1, kStep);
    EXPECT_LT(cover->opacity(), 1);
    std::vector<float> seen{cover->opacity()};
    // Four more samples make five with the one above. The last two are both 1, which shows that
    // the fade stops at its end: 0.375 / 0.3 would be 1.25.
    for (int i = 0; i < 4; ++i) {
        Frames(1, kStep);
        seen.push_back(cover->opacity());
    }
    // 0 at the start, then each frame adds 0.125 s: 0.125 / 0.3, 0.25 / 0.3, and 0.375 passes the end.
    const std::vector<float> expected{0, 0.125f / 0.3f, 0.25f / 0.3f, 1, 1};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-6) << i;

    // The new scene holds no black screen of its own, so a cover found afterwards can only be the
    // one made before the load.
    engine_->builder().LoadSceneNow("next", nlohmann::json::parse(R"({"objects": [{"name": "Thing"}]})"));
    Frames(1, kStep);
    ASSERT_TRUE(cover);
    EXPECT_FLOAT_EQ(cover->opacity(), 1);
}

TEST_F(BlackScreenTest, HideFadesOutOverFourTenthsOfASecondAndRemovesTheCover) {
    VoBlackScreen* screen = VoBlackScreen::Create(true);
    // Lets the cover start fully black, so that the fade-out begins from a known 1.
    Frames(1, kStep);
    engine::Ref<engine::Object> object = screen->object();
    engine::Ref<VoTech::VoBackground> cover = screen->background;
    engine::WaitHandle hidden = screen->Hide();
    // Hide only begins the fade. The opacity drops with the next frame, and the returned handle
    // finishes when the fade is over.
    EXPECT_FLOAT_EQ(cover->opacity(), 1);
    EXPECT_FALSE(hidden.finished());
    std::vector<float> seen;
    // The limit of ten frames ends the loop even if the object never goes, so that a failure is
    // reported and the test does not hang.
    while (object && seen.size() < 10) {
        Frames(1, kStep);
        if (cover) seen.push_back(cover->opacity());
    }
    EXPECT_FALSE(object);
    EXPECT_TRUE(hidden.finished());
    // 0.275 / 0.4, 0.15 / 0.4, 0.025 / 0.4, then below 0: the cover ends at 0 and goes.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 0.275f / 0.4f, 1e-5);
    EXPECT_NEAR(seen[2], 0.025f / 0.4f, 1e-5);
    // The fourth frame passes the end, and the cover may or may not still be there to be sampled
    // at 0, so both three and four samples are accepted.
    EXPECT_LE(seen.size(), 4u);
}

TEST_F(BlackScreenTest, HidingDuringTheFadeInEndsTheFadeIn) {
    VoBlackScreen* screen = VoBlackScreen::Create(false);
    // Two frames bring the fade-in to 0.125 / 0.3, about 0.42: visible, but far from done.
    Frames(2, kStep);
    engine::Ref<VoTech::VoBackground> cover = screen->background;
    screen->Hide();
    float previous = cover->opacity();
    for (int i = 0; i < 3 && cover; ++i) {
        Frames(1, kStep);
        // The fade-out can finish within these frames, so the handle is checked again after each
        // one before the cover is read.
        if (!cover) break;
        // The fall must be strict in every frame. A fade-in that kept running would write its
        // rising values in between.
        EXPECT_LT(cover->opacity(), previous);
        previous = cover->opacity();
    }
}

}  // namespace
