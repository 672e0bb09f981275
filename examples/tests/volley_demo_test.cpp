// The demo volley scene of the examples, headless at the game's screen size: the archer's arrow flies to
// the knight, its hit bursts over the knight, and the damage number the log names rises over the knight's
// tile and shows on screen, red over the board.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "engine/backend/headless/headless_renderer.h"
#include "engine/core/resource_overlay.h"
#include "engine/core/resources.h"
#include "engine/graphics/screen.h"
#include "examples/board_demo.h"
#include "examples/volley_demo.h"
#include "model/animation/animations.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "render/text/text_label.h"
#include "tests/render/render_fixture.h"
#include "ui/fly_out.h"

namespace {

// One volley is played from a loaded scene, and the log is used as the clock: the test steps
// frames until the damage line appears, then looks at what the hit left behind. The logged damage
// is the reference that the label's text must match. The fixture finds the arrow and the burst by
// name among the scene's roots, and the number among the children of the knight's tile. World
// positions are turned into pixels by OnScreen, which relies on renderer and screen sharing this
// one size.
constexpr engine::ScreenSize kScreen{1366, 768};

class VolleyDemoTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The overlay has to be in place before LoadScene looks for "battle_volley".
        engine::SetResourceOverlay(KESTRAVA_EXAMPLES_SCENES);
        engine::Screen::SetSize(kScreen);
        Kestrava::Examples::RegisterBoardDemo();
        Kestrava::Examples::RegisterVolleyDemo();
        renderer_ = std::make_unique<engine::HeadlessRenderer>(kScreen);
        // A failure here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(engine_->LoadScene("battle_volley"));
        Frames(2);
        knight = engine_->FindObject("Knight")->GetComponent<Kestrava::CreatureStack>();
    }
    void TearDown() override {
        renderer_.reset();
        RenderTest::TearDown();
    }
    // A live copy of a stored template (the flying arrow, the burst), made as a root of the scene.
    engine::Object* LiveCopy(const std::string& name) const {
        // Objects that are switched off are passed over, so a stored template of the same name
        // isn't taken for a copy.
        for (std::size_t i = 0; i < engine_->activeScene().rootCount(); ++i)
            if (engine::Object* o = engine_->activeScene().root(i); o->name() == name && o->activeSelf()) return o;
        return nullptr;
    }
    engine::Object* FlyingArrow() const { return LiveCopy("Arrow"); }
    // The number the log gave as the damage; -1 before it was logged.
    int LoggedDamage() const {
        static const std::string marker = "volley: damage ";
        for (const std::string& l : logged) {
            // A line counts only if a digit follows the marker directly, so stoi has something to
            // read: "volley: damage 12" gives 12.
            const std::size_t at = l.find(marker);
            const std::size_t digits = at == std::string::npos ? at : at + marker.size();
            if (digits != std::string::npos && digits < l.size() && std::isdigit(static_cast<unsigned char>(l[digits])))
                return std::stoi(l.substr(digits));
        }
        return -1;
    }
    engine::Vec2 OnScreen(engine::Vec3 world) const {
        // The world's origin is the middle of the screen and y is flipped: (100, 50) lands on
        // pixel (783, 334).
        return {kScreen.width / 2.0f + world.x, kScreen.height / 2.0f - world.y};
    }

    Kestrava::CreatureStack* knight = nullptr;
    std::unique_ptr<engine::HeadlessRenderer> renderer_;
};

TEST_F(VolleyDemoTest, AnArrowFliesToTheKnightItsHitPlaysAndTheDamageRisesOverIt) {
    ASSERT_NE(knight, nullptr);
    Kestrava::FieldTile* tile = knight->tile();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->index(), (VoTech::IntVector2{9, 3}));

    // Starts far left of the board so that the first position seen always passes the check.
    float lastX = -1e9f;
    int flyingFrames = 0;
    // The limit of 240 frames ends the loop even if no damage is ever logged.
    for (int frame = 0; frame < 240 && LoggedDamage() < 0; ++frame) {
        if (engine::Object* arrow = FlyingArrow()) {
            const float x = arrow->transform().position().x;
            EXPECT_GT(x, lastX) << "the arrow flies right, toward the knight";
            lastX = x;
            ++flyingFrames;
        }
        Frames(1);
    }
    // The flight takes 600 / 900 = 0.67 s, about 40 frames, so 20 is a loose lower bound.
    EXPECT_GT(flyingFrames, 20) << "600 units at 900 a second";
    // At about 15 units a frame, the last position seen must lie close to the tile.
    EXPECT_GT(lastX, tile->transform().position().x - 120);
    ASSERT_TRUE(Logged("volley: arrow hit (9, 3)"));
    const int damage = LoggedDamage();
    EXPECT_GE(damage, 8);
    EXPECT_LE(damage, 15);

    // A few frames let the copy go and the number start to rise.
    Frames(6);
    EXPECT_EQ(FlyingArrow(), nullptr) << "the copy is gone once it has hit";
    VoTech::FlyOut* number = nullptr;
    for (std::size_t i = 0; i < tile->object()->childCount(); ++i)
        if (auto* f = tile->object()->child(i)->GetComponent<VoTech::FlyOut>()) number = f;
    ASSERT_NE(number, nullptr) << "the damage number stands on the knight's tile";
    auto* label = number->object()->GetComponentInChildren<VoTech::VoTextLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "-" + std::to_string(damage));
    EXPECT_GT(number->travelled(), 0);
    EXPECT_NE(LiveCopy("Impact"), nullptr) << "the burst plays over the knight";

    const engine::Image shot = renderer_->Screenshot();
    const engine::Vec2 at = OnScreen(number->object()->transform().position());
    // Counts reddish pixels in a box of 61 × 29 around the number; each match adds 1.
    int red = 0;
    for (int dy = -14; dy <= 14; ++dy)
        for (int dx = -30; dx <= 30; ++dx) {
            const engine::Color32 c = shot.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
            red += c.r > 180 && c.g < 140;
        }
    EXPECT_GT(red, 40) << "the number shows in red";

    // Waits at most 120 more frames, so a volley that never finishes fails the next check instead
    // of hanging.
    for (int frame = 0; frame < 120 && !Logged("volley: done"); ++frame) Frames(1);
    EXPECT_TRUE(Logged("volley: done after"));
    EXPECT_EQ(CountLogged("error"), 0);
    EXPECT_EQ(CountLogged("warning"), 0);
}

}  // namespace
