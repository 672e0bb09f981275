// Sprite buttons play "<name>", "<name>_tap" and "<name>_disabled" from their sprite's bundle as they press,
// release and turn disabled; without a disabled animation they keep or restore the normal one.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input.h"
#include "engine/input/input_script_player.h"
#include "render/buttons/buttons.h"
#include "tests/render/sprites/sprite_fixture.h"

namespace {

using spritetest::Animation;

// Each animation in these tests shows a different atlas frame, so the frame the sprite displays
// tells which animation the button chose. The camera's half-height of 300 on a 600-pixel-high
// screen makes one world unit one pixel, and the scripted point 400 300 is the screen centre, on
// the camera's axis.
class SpriteButtonLooksTest : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        engine::Screen::SetSize({800, 600});
        input = std::make_unique<engine::Input>(*engine_, engine::ScreenSize{800, 600});
        engine::Object* o = engine::Object::Create("UI Camera");
        o->transform().SetLocalPosition({0, 0, -100});
        auto* camera = o->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(300);
    }
    // The script was built on *input, so it has to go before the input does. The engine is torn
    // down while the input still exists.
    void TearDown() override {
        script.reset();
        engine_.reset();
        input.reset();
        SpriteTest::TearDown();
    }

    VoTech::VoSpriteButton* MakeButton(const char* atlas, nlohmann::json animations) {
        ServeAtlas(atlas, spritetest::Atlas(3, std::move(animations)));
        ServeBundle(atlas, {atlas});
        VoTech::VoSprite* sprite = MakeSprite(std::string("SpriteBundles/") + atlas, "play");
        auto* button = sprite->object()->AddComponent<VoTech::VoSpriteButton>();
        button->TouchArea = {-10, -5, 20, 10};
        return button;
    }
    // Frame numbers in the text are absolute, not counted from this call: a script started after 3
    // frames with "5 down" acts within the next 3 frames.
    void PlayScript(const std::string& text) {
        script = std::make_unique<engine::InputScriptPlayer>(*input, engine::ParseInputScript(text, "test script"));
    }
    static int Shown(VoTech::VoSpriteButton* b) { return ShownFrame(b->object()->GetComponent<VoTech::VoSprite>()); }

    std::unique_ptr<engine::Input> input;
    std::unique_ptr<engine::InputScriptPlayer> script;
};

TEST_F(SpriteButtonLooksTest, PressReleaseAndDisablePlayTheirAnimations) {
    auto* button = MakeButton(
        "Looks", {Animation("play", 0, 1, 0), Animation("play_tap", 1, 1, 0), Animation("play_disabled", 2, 1, 0)});
    // The checks fall after frames 1, 3 and 7, so they see the button before the press at 2, while
    // held, and after the release at 5.
    PlayScript("2 down 400 300 1\n5 up 400 300 1\n");
    Frames(1);
    EXPECT_EQ(Shown(button), 0);
    Frames(2);
    EXPECT_EQ(Shown(button), 1);
    Frames(4);
    EXPECT_EQ(Shown(button), 0);
    button->IsEnabled = false;
    Frames(1);
    EXPECT_EQ(Shown(button), 2);
    button->IsEnabled = true;
    Frames(1);
    EXPECT_EQ(Shown(button), 0);
}

TEST_F(SpriteButtonLooksTest, WithoutADisabledAnimationTheNormalOneIsKeptOrRestored) {
    auto* button = MakeButton("Plain", {Animation("play", 0, 1, 0), Animation("play_tap", 1, 1, 0)});
    Frames(2);
    button->IsEnabled = false;
    Frames(1);
    // The frame alone would also be 0 if the button had ignored the change, so the state is
    // checked as well.
    EXPECT_EQ(button->state(), VoTech::VoButtonState::Disabled);
    EXPECT_EQ(Shown(button), 0);

    button->IsEnabled = true;
    PlayScript("5 down 400 300 1\n");
    Frames(3);
    EXPECT_EQ(Shown(button), 1);
    // Disabled in mid-press, with the tap frame showing: here the normal animation has to be put
    // back, not merely kept.
    button->IsEnabled = false;
    Frames(1);
    EXPECT_EQ(Shown(button), 0);
}

// A sprite with a described base material of its own wears the disabled material while disabled and gets
// its own back, with its sharing, every time it is enabled again.
TEST_F(SpriteButtonLooksTest, TheDisabledMaterialIsWornOnlyWhileDisabled) {
    auto* button = MakeButton("Tinted", {Animation("play", 0, 1, 0)});
    VoTech::VoSprite* sprite = button->object()->GetComponent<VoTech::VoSprite>();
    sprite->baseMaterialData = {{"shader", "VoTech/Sprite"}, {"colors", {{"_Color", {1, 0, 0, 1}}}}};
    sprite->baseMaterialInstance = true;
    button->SendStateMessages = true;
    auto* modifier = button->object()->AddComponent<VoTech::VoSpriteButtonDisabledMaterial>();
    modifier->target = sprite;
    modifier->material = {{"shader", "VoTech/Sprite"}, {"colors", {{"_Color", {0, 0, 1, 1}}}}};
    // Looks the material up afresh on each call, because the sprite's material is exchanged
    // between checks.
    const auto tint = [sprite] { return sprite->material()->material()->color(); };
    const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};

    Frames(2);
    EXPECT_EQ(tint(), red);
    // The second round would catch a modifier that lost the sprite's own material, or its instance
    // flag, after restoring it once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        button->IsEnabled = false;
        Frames(1);
        EXPECT_EQ(tint(), blue);
        EXPECT_FALSE(sprite->baseMaterialInstance);
        button->IsEnabled = true;
        Frames(1);
        EXPECT_EQ(tint(), red);
        EXPECT_TRUE(sprite->baseMaterialInstance);
    }
}

}  // namespace
