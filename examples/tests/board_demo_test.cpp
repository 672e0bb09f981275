// The demo battle board scene of the examples, drawn headless at the game's screen size: every tile of the
// board is there, the chosen tiles carry their move and target accents, and the hover border follows the
// mouse from tile to tile and leaves the board with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/backend/headless/headless_renderer.h"
#include "engine/core/resource_overlay.h"
#include "engine/graphics/screen.h"
#include "engine/input/input.h"
#include "examples/board_demo.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "tests/render/render_fixture.h"

namespace {

using Kestrava::FieldTile;
using Kestrava::FieldTileAccent;
using Kestrava::FieldTileBorder;
using VoTech::IntVector2;

constexpr engine::ScreenSize kScreen{1366, 768};

class BoardDemoTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::SetResourceOverlay(KESTRAVA_EXAMPLES_SCENES);
        engine::Screen::SetSize(kScreen);
        Kestrava::Examples::RegisterBoardDemo();
        renderer_ = std::make_unique<engine::HeadlessRenderer>(kScreen);
        input_ = std::make_unique<engine::Input>(eng(), kScreen);
        ASSERT_TRUE(engine_->LoadScene("battle_board"));
        Frames(2);
        field = engine_->FindObject("Board")->GetComponent<Kestrava::Field>();
        demo = engine_->FindObject("Board")->GetComponent<Kestrava::Examples::DemoBoard>();
    }
    void TearDown() override {
        input_.reset();
        renderer_.reset();
        RenderTest::TearDown();
    }
    // A tile's centre in screen pixels from the top left: one world unit is one pixel, the camera at 0, 0.
    engine::Vec2 OnScreen(IntVector2 index) const {
        const engine::Vec3 p = field->GetPositionAtIndex(index.x, index.y);
        return {kScreen.width / 2.0f + p.x, kScreen.height / 2.0f - p.y};
    }
    void MouseTo(engine::Vec2 topLeft) {
        input_->MouseMoved(input_->FromTopLeft(topLeft));
        Frames(1);
    }
    engine::Image Shot() { return renderer_->Screenshot(); }
    static engine::Color32 Pixel(const engine::Image& shot, engine::Vec2 at) {
        return shot.At(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    static int Brightness(engine::Color32 c) { return c.r + c.g + c.b; }

    Kestrava::Field* field = nullptr;
    Kestrava::Examples::DemoBoard* demo = nullptr;

private:
    std::unique_ptr<engine::HeadlessRenderer> renderer_;
    std::unique_ptr<engine::Input> input_;
};

TEST_F(BoardDemoTest, TheBoardHasTheMissionsSizeAndTheChosenAccents) {
    ASSERT_NE(field, nullptr);
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(field->rows, 7);
    EXPECT_EQ(field->columns, 11);
    EXPECT_EQ(field->tiles().size(), 73u);  // four rows of 11, three of 10
    EXPECT_EQ(field->GetTileAtIndex(6, 3)->accent(), FieldTileAccent::Selected);
    EXPECT_EQ(field->GetTileAtIndex(8, 3)->accent(), FieldTileAccent::Move);  // two to the right
    EXPECT_EQ(field->GetTileAtIndex(4, 1)->accent(), FieldTileAccent::Move);  // two to the lower left
    EXPECT_EQ(field->GetTileAtIndex(9, 3)->accent(), FieldTileAccent::None);  // three away
    EXPECT_EQ(field->GetTileAtIndex(10, 3)->accent(), FieldTileAccent::Enemy);
    EXPECT_EQ(field->GetTileAtIndex(9, 1)->accent(), FieldTileAccent::EnemyHalf);
    EXPECT_EQ(field->GetTileAtIndex(1, 2)->accent(), FieldTileAccent::Ally);
    EXPECT_TRUE(field->GetTileAtIndex(10, 3)->pulsing());
    EXPECT_TRUE(Logged("board of 73 tiles: 19 in reach, 5 targets"));
}

TEST_F(BoardDemoTest, TheScreenShowsTheTilesAndTheirAccents) {
    // The plain tiles are drawn, the move range brighter than them, nothing outside the board.
    const engine::Image shot = Shot();
    const engine::Color32 plain = Pixel(shot, OnScreen({0, 0}));
    const engine::Color32 reach = Pixel(shot, OnScreen({7, 4}));
    const engine::Color32 outside = Pixel(shot, {20, 20});
    EXPECT_GT(Brightness(plain), Brightness(outside) + 60);
    EXPECT_GT(Brightness(reach), Brightness(plain) + 60);
    // The enemy's marker ring is red, 27 pixels left of its tile's centre.
    const engine::Vec2 enemy = OnScreen({10, 3});
    const engine::Color32 ring = Pixel(shot, {enemy.x - 27, enemy.y});
    EXPECT_GT(ring.r, 150);
    EXPECT_LT(ring.g, 110);
}

TEST_F(BoardDemoTest, TheHoverBorderFollowsTheMouse) {
    EXPECT_EQ(demo->hovered(), nullptr);
    const engine::Vec2 first = OnScreen({6, 3});
    const engine::Color32 edgeBefore = Pixel(Shot(), {first.x + 47, first.y});  // on the right vertical edge
    MouseTo(first);
    FieldTile* a = field->GetTileAtIndex(6, 3);
    EXPECT_EQ(demo->hovered(), a);
    EXPECT_EQ(a->border(), FieldTileBorder::Hover);
    EXPECT_GT(Brightness(Pixel(Shot(), {first.x + 47, first.y})), Brightness(edgeBefore) + 150);  // a white rim now
    MouseTo(OnScreen({7, 4}));
    FieldTile* b = field->GetTileAtIndex(7, 4);
    EXPECT_EQ(demo->hovered(), b);
    EXPECT_EQ(b->border(), FieldTileBorder::Hover);
    EXPECT_EQ(a->border(), FieldTileBorder::None);
    MouseTo({10, 10});  // off the board
    EXPECT_EQ(demo->hovered(), nullptr);
    EXPECT_EQ(b->border(), FieldTileBorder::None);
    EXPECT_TRUE(Logged("board hover (6, 3)"));
    EXPECT_TRUE(Logged("board hover (7, 4)"));
    EXPECT_TRUE(Logged("board hover none"));
}

}  // namespace
