// The visual and sound kinds: a fade, a pulse and a shake on a manual tick (with a stop in the middle),
// indicators over a tile, floating texts and indicators without a tile, a sound that never holds its
// sequence, and a sprite play whose events reach the sequence. The floating text itself is tested with the
// interface toolkit.
#include <gtest/gtest.h>

#include <vector>

#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "tests/model/animation/board_animation_fixture.h"

using namespace Kestrava;
using boardanimationtest::kTick;

namespace {

using VisualAnimationsTest = boardanimationtest::BoardAnimationTest;

// A floating text that stays until the test destroys it.
class StillFlyOut final : public engine::Component, public IFieldFlyOut {
public:
    // The stubs report no travel and ignore opacity and running, so the text does nothing by
    // itself.
    float travelled() const override { return 0; }
    void SetOpacity(float) override {}
    void SetRunning(bool) override {}
    engine::Object* flyOutObject() override { return object(); }
};

TEST_F(VisualAnimationsTest, AFadeGoesFromItsStartToItsTargetAndRaisesApplyAtTheEnd) {
    auto* group = Make<VoTech::VoOpacityController>("Group");
    group->SetOpacity(1);
    auto* fade = Make<OpacityAnimation>();
    fade->opaque = group;
    fade->targetOpacity = 0;
    fade->time = 0.5f;
    fade->Play();
    EXPECT_FLOAT_EQ(group->opacity(), 1) << "the frame of Play keeps the start";
    // The fade is linear and takes four ticks: two ticks use 0.25 of the 0.5 seconds, so the
    // opacity stands halfway between 1 and 0, and the two ticks counted below bring it to 0.
    Frames(2, kTick);
    EXPECT_FLOAT_EQ(group->opacity(), 0.5f);
    EXPECT_FALSE(fade->isFinished());
    EXPECT_EQ(Until(fade), 2);
    EXPECT_FLOAT_EQ(group->opacity(), 0);
    EXPECT_TRUE(HasEvent(fade, "apply"));

    // A camera is a valid component but has no opacity. The animation must still raise its event,
    // or whatever waits for "apply" would be held up.
    fade->opaque = Make<engine::Camera>("Not opaque");
    fade->Play();
    EXPECT_TRUE(fade->isFinished()) << "nothing to fade finishes inside Play";
    EXPECT_TRUE(HasEvent(fade, "apply"));
}

TEST_F(VisualAnimationsTest, APulseSwellsToItsScaleAndBackAndAStopPutsTheScaleBack) {
    engine::Object* body = engine::Object::Create("Body");
    auto* pulse = Make<ScalePulseAnimation>();
    pulse->targetTransform = body;
    pulse->scale = {1.2f, 1.2f, 1};
    pulse->time = 0.5f;
    pulse->Play();
    // The first half of the time goes up and the second half comes down, so the peak of 1.2 falls
    // after two of the four ticks.
    Frames(2, kTick);
    EXPECT_FLOAT_EQ(body->transform().localScale().x, 1.2f) << "at half the time";
    EXPECT_EQ(Until(pulse), 2);
    EXPECT_FLOAT_EQ(body->transform().localScale().x, 1);
    EXPECT_TRUE(HasEvent(pulse, "apply"));

    pulse->Play();
    // One tick is half of the way up: 1 + 0.2 / 2 = 1.1. The scale must be off its start here, or
    // the stop below would have nothing to put back.
    Frames(1, kTick);
    EXPECT_FLOAT_EQ(body->transform().localScale().x, 1.1f);
    // Letting go of the sequence is what stops the pulse. No frame runs between this call and the
    // checks, so the scale has to be restored inside it.
    pulse->ReleaseAnimationSequence(nullptr);
    EXPECT_FLOAT_EQ(body->transform().localScale().x, 1) << "stopped halfway, the scale is back at once";
    EXPECT_FALSE(pulse->isFinished()) << "a stop does not finish";
    EXPECT_EQ(pulse->currentEvent(), nullptr);
}

TEST_F(VisualAnimationsTest, AShakeSwingsBothWaysEachTimeAndEndsWhereItBegan) {
    engine::Object* body = engine::Object::Create("Body");
    // The body starts turned by 30, so a shake that swings around zero, or resets the rotation to
    // zero, fails.
    body->transform().SetLocalRotation(30);
    auto* shake = Make<ShakeAnimation>();
    shake->targetTransform = body;
    shake->angle = 10;
    shake->times = 2;
    shake->timePerShake = 0.5f;
    shake->Play();
    std::vector<float> swings;
    // Each swing is read before its tick, so the first entry belongs to the frame of Play and the
    // finished state is not recorded. The limit of 20 ends the loop if the shake does not finish.
    while (!shake->isFinished() && swings.size() < 20) {
        swings.push_back(body->transform().rotation() - 30);
        Frames(1, kTick);
    }
    // One shake is four ticks: out to +10, through the middle, out to -10 and back. Two shakes
    // give eight entries.
    const std::vector<float> expected{0, 10, 0, -10, 0, 10, 0, -10};
    // The sizes must match before the loop below indexes both lists.
    ASSERT_EQ(swings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(swings[i], expected[i], 1e-4f) << "frame " << i;
    EXPECT_FLOAT_EQ(body->transform().rotation(), 30);
    EXPECT_TRUE(HasEvent(shake, "apply"));

    shake->times = 0;
    shake->Play();
    EXPECT_TRUE(shake->isFinished()) << "no shakes finish inside Play";
}

TEST_F(VisualAnimationsTest, AFloatingTextOrIndicatorWithoutATileLogsAndFinishes) {
    auto* text = Make<FlyOutAnimation>();
    engine::Object* prototype = engine::Object::Create("Text");
    // The prototype is usable, so the missing tile is the only reason left for the text not to
    // appear.
    prototype->AddComponent<StillFlyOut>();
    text->flyOutPrototype = prototype;
    text->Play();
    EXPECT_TRUE(text->isFinished());
    EXPECT_EQ(text->flyOut(), nullptr);
    EXPECT_TRUE(Logged("a floating text without a target tile"));

    engine::Object* stored = engine::Object::Create("Arrow");
    auto* indicator = stored->AddComponent<EffectFieldTileIndicator>();
    stored->SetActive(false);
    auto* effect = Make<EffectFieldTileIndicatorAnimation>();
    effect->effectIndicator = indicator;
    effect->Play();
    EXPECT_TRUE(effect->isFinished());
    EXPECT_EQ(effect->effectiveIndicator(), nullptr);
    EXPECT_TRUE(Logged("an indicator without a target tile"));
    Frames(1);
    // The two refusals are logged as messages, not as errors, and the frame after them adds no
    // error either.
    EXPECT_EQ(CountLogged("error"), 0);
}

TEST_F(VisualAnimationsTest, AnEffectIndicatorShowsItsArrowAndIconLiftedByTheCreatureUntilItIsGone) {
    Kestrava::FieldTile* tile = Tile(1, 1);
    // The 120 is the height that the indicator must add to the tile's y below.
    StackOn(tile, hero, 120);
    engine::Object* stored = engine::Object::Create("Arrow");
    auto* indicator = stored->AddComponent<EffectFieldTileIndicator>();
    engine::Object* arrow = engine::Object::Create("Direction", stored);
    engine::Object* icon = engine::Object::Create("Icon", stored);
    for (engine::Object* o : {arrow, icon})
        o->AddComponent<VoTech::VoSprite>()->spriteBundlePath = "SpriteBundles/BattleTiles";
    indicator->arrowSprite = arrow->GetComponent<VoTech::VoSprite>();
    indicator->iconSprite = icon->GetComponent<VoTech::VoSprite>();
    // The stored indicator is switched off once its sprites are wired, and the animation works on
    // a copy of it.
    stored->SetActive(false);

    auto* animation = Make<EffectFieldTileIndicatorAnimation>();
    animation->effectIndicator = indicator;
    // These two settings pick the sprite animations checked below: down gives "arrow_down" and
    // Speed gives "attr_speed".
    animation->down = true;
    animation->type = EffectFieldTileIndicatorType::Speed;
    animation->SetTarget(tile);
    animation->Play();
    // The cast holds because the copy is made from an EffectFieldTileIndicator.
    auto* live = static_cast<EffectFieldTileIndicator*>(animation->effectiveIndicator());
    ASSERT_NE(live, nullptr);
    EXPECT_NE(live, indicator) << "a stored indicator is copied";
    EXPECT_FLOAT_EQ(live->transform().position().y, tile->transform().position().y + 120);
    // Apply comes first so that the sprite takes up its chosen animation before it is compared
    // with the bundle's entry of that name.
    auto shows = [](engine::Ref<VoTech::VoSprite>& s, const char* name) {
        s->Apply();
        return s->currentAnimation() == s->spriteBundle()->FindAnimation(name);
    };
    EXPECT_TRUE(shows(live->arrowSprite, "arrow_down"));
    EXPECT_TRUE(shows(live->iconSprite, "attr_speed"));
    // Passing frames do not end the animation. It waits for the live indicator to finish and
    // notices that in the next frame.
    Frames(2);
    EXPECT_FALSE(animation->isFinished());
    live->Finish();
    Frames(1);
    EXPECT_TRUE(animation->isFinished());
}

TEST_F(VisualAnimationsTest, ASoundNeverHoldsItsSequenceAndASpritePlayPassesItsEventsOn) {
    auto* sound = Make<SoundAnimation>();
    sound->sound = "no_such_sound";
    AnimationSequence* sequence = AnimationSequence::Acquire();
    sequence->Play(sound);
    EXPECT_TRUE(sequence->CheckFinished()) << "dropped in the frame it joined";

    VoTech::VoSprite* knight = Make<VoTech::VoSprite>("Knight");
    knight->spriteBundlePath = "SpriteBundles/DemoCreatures";
    knight->startSprite = "knight_idle";
    Frames(1);
    auto* attack = Make<SimpleSpriteAnimation>();
    attack->sprite = knight;
    attack->animationName = "no_such_animation";
    attack->Play();
    EXPECT_TRUE(attack->isFinished()) << "a missing animation plays nothing";

    attack->animationName = "knight_attack";
    attack->changeAnimationOnStop = true;
    attack->stopAnimationName = "knight_idle";
    sequence->Play(attack);
    int applies = 0, frames = 0;
    // Events are scanned before the finish check, so an "apply" raised in the last frame still
    // counts. The limit of 100 frames ends the loop if the sequence hangs.
    while (frames < 100) {
        sequence->ScanEvents();
        applies += sequence->HasEvent("apply");
        if (sequence->CheckFinished()) break;
        Frames(1, 1.0f / 30);
        ++frames;
    }
    // The sum would pass 1 if the sequence showed the same event in more than one scan.
    EXPECT_EQ(applies, 1);
    // Six frames at 10 a second last 0.6 seconds, about 18 steps of 1/30. The bound of 15 leaves
    // room for rounding at both ends.
    EXPECT_GE(frames, 15) << "six frames at 10 a second";
    knight->Apply();
    EXPECT_EQ(knight->currentAnimation(), knight->spriteBundle()->FindAnimation("knight_idle")) << "the stop animation";
    // Gives back the sequence taken with Acquire, after its last use.
    sequence->Release();
}

}  // namespace
