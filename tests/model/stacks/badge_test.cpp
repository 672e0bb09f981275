// Stack badges: the count and health after each hit and healing, the side, the boss mark, the effect arrow,
// the damage hint's rows and visibility, and the hit and count animations.
#include <gtest/gtest.h>

#include "model/animation/animation_sequence.h"
#include "model/board/creature_hit_animations.h"
#include "model/board/creature_stack_indication.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/cropped_sprite.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "tests/model/stacks/stack_fixture.h"

namespace {

using Kestrava::CreatureDamageIndicator;
using Kestrava::CreatureStack;
using Kestrava::CreatureStackIndication;
using stacktest::StackTest;

class BadgeTest : public StackTest {
protected:
    void SetUp() override {
        StackTest::SetUp();
        // Set after the base makes the recording and before a test makes its stacks, so that they
        // get a badge; the helpers below read through BadgeOf without asking whether there is one.
        recording->badge = "Battle/CreatureStackIndication";
    }
    static std::string CountText(CreatureStack* stack) { return BadgeOf(stack)->creatureCountText->text(); }
    // A missing controller reads as -1, which matches neither shown (1) nor hidden (0), so either
    // check fails instead of passing by accident.
    static float Shown(VoTech::VoOpacityController* controller) { return controller ? controller->opacity() : -1; }
    static float HealthValue(CreatureStack* stack) { return BadgeOf(stack)->healthBar->value(); }
};

TEST_F(BadgeTest, ABadgeIsMadeInFrontOfTheStackWithItsCountHealthAndSide) {
    CreatureStack* left = Stack({1, 1}, 7, nlohmann::json::object(), hero, {});
    CreatureStack* right = Stack({2, 1}, 3, nlohmann::json::object(), enemy);
    ASSERT_TRUE(left->indication);
    ASSERT_TRUE(right->indication);
    CreatureStackIndication* badge = BadgeOf(left);
    EXPECT_EQ(badge->object()->parent(), left->object());
    EXPECT_FLOAT_EQ(badge->transform().position().z, left->transform().position().z - 1);
    EXPECT_EQ(CountText(left), "7");
    EXPECT_FLOAT_EQ(HealthValue(left), 1);
    EXPECT_FLOAT_EQ(Shown(badge->creatureCountOpacity.get()), 1);
    EXPECT_FLOAT_EQ(Shown(badge->bossOpacity.get()), 0);
    EXPECT_FLOAT_EQ(Shown(badge->healthBar->opacity.get()), 0) << "the health bar shows only with showHealthBar";
    EXPECT_FALSE(badge->rightSide());
    EXPECT_TRUE(BadgeOf(right)->rightSide());
}

TEST_F(BadgeTest, APlateSetOffTheBadgeMovesToTheSideFacingTheMiddle) {
    CreatureStack* stack = Stack({1, 1}, 2, nlohmann::json::object(), hero);
    CreatureStackIndication* badge = BadgeOf(stack);
    engine::Transform& plate = badge->background->transform();
    const float x = badge->transform().position().x;
    // The plate is put 30 to the right of the badge, and turning the badge mirrors it to 30 on the
    // left. The same side is then set twice, which must leave the plate in place and not flip it.
    plate.SetPosition({x + 30, plate.position().y, plate.position().z});
    badge->SetRightSide(true);
    EXPECT_FLOAT_EQ(plate.position().x, x - 30);
    badge->SetRightSide(true);
    EXPECT_FLOAT_EQ(plate.position().x, x - 30) << "the distance is kept, not added again";
    badge->SetRightSide(false);
    EXPECT_FLOAT_EQ(plate.position().x, x + 30);
}

TEST_F(BadgeTest, TheNumbersFollowEveryHitAndHealing) {
    CreatureStack* stack = Stack({2, 0}, 5, nlohmann::json::object(), enemy);
    struct Step {
        int hit;  // negative: a healing that regrows
        const char* count;
        float health;
    };
    // The steps build on each other from 5 creatures of 10, 50 hit points in all: 4 leaves 46, 13
    // leaves 33, healing 17 brings back 50, and 49 leaves 1. The count includes the wounded top
    // creature, and the bar is that creature's share alone: 33 is four creatures with the top one
    // at 3 of 10.
    const Step steps[] = {{4, "5", 0.6f}, {13, "4", 0.3f}, {-17, "5", 1.0f}, {49, "1", 0.1f}};
    for (const Step& step : steps) {
        if (step.hit > 0) {
            stack->TakeRawDamage(nullptr, nullptr, step.hit, false, false, nullptr);
        } else {
            // Resurrect is the kind of healing that can raise the count: of the 17 points, 7 fill
            // the top creature and 10 bring back the fifth.
            stack->TakeHealing(nullptr, nullptr, -step.hit, Kestrava::CreatureStackHealing::Resurrect, nullptr);
        }
        EXPECT_EQ(CountText(stack), step.count) << step.hit;
        EXPECT_FLOAT_EQ(HealthValue(stack), step.health) << step.hit;
    }
    stack->TakeRawDamage(nullptr, nullptr, 1, false, false, nullptr);
    EXPECT_TRUE(stack->isDead);
    EXPECT_FLOAT_EQ(Shown(BadgeOf(stack)->creatureCountOpacity.get()), 0) << "a dead stack's count is hidden";
}

TEST_F(BadgeTest, ABossShowsItsMarkAndNeverTheCount) {
    CreatureStack* stack = Stack({1, 1}, 1, nlohmann::json::object(), enemy);
    // The type is changed after the badge was made, so ShowIndication has to run again before the
    // badge follows it.
    stack->indicationType = Kestrava::CreatureStackIndicationType::Boss;
    stack->ShowIndication();
    EXPECT_FLOAT_EQ(Shown(BadgeOf(stack)->bossOpacity.get()), 1);
    EXPECT_FLOAT_EQ(Shown(BadgeOf(stack)->creatureCountOpacity.get()), 0);
    stack->HideIndication();
    EXPECT_FLOAT_EQ(Shown(BadgeOf(stack)->bossOpacity.get()), 0);
}

TEST_F(BadgeTest, TheBarShowsWhileLookedAtAndStaysOnlyWithShowHealthBar) {
    CreatureStack* stack = Stack({1, 1}, 2, nlohmann::json::object(), hero);
    VoTech::VoOpacityController* bar = BadgeOf(stack)->healthBar->opacity.get();
    stack->ShowBar();
    EXPECT_FLOAT_EQ(Shown(bar), 1);
    stack->HideBar();
    EXPECT_FLOAT_EQ(Shown(bar), 0);
    // With the flag set, the same pair of calls ends with the bar still shown.
    stack->showHealthBar = true;
    stack->ShowBar();
    stack->HideBar();
    EXPECT_FLOAT_EQ(Shown(bar), 1);
}

TEST_F(BadgeTest, TheArrowPlaysTheCombinedIndication) {
    CreatureStack* stack = Stack({1, 1}, 2, nlohmann::json::object(), hero);
    auto* bless = engine::Object::Create("Bless")->AddComponent<stacktest::TestBuilder>();
    bless->className = "Bless";
    auto* curse = engine::Object::Create("Curse")->AddComponent<stacktest::TestBuilder>();
    curse->className = "Curse";
    curse->indication = Kestrava::CreatureStackEffectIndication::Negative;
    Kestrava::EffectRules::Apply(bless, hero, stack, 1);
    EXPECT_EQ(BadgeOf(stack)->effectIndication(), Kestrava::CreatureStackEffectIndication::Positive);
    // Applying the effect is enough to bring the badge up to date; no refresh is called here.
    Kestrava::EffectRules::Apply(curse, enemy, stack, 1);
    EXPECT_EQ(BadgeOf(stack)->effectIndication(), Kestrava::CreatureStackEffectIndication::Both);
    EXPECT_STREQ(CreatureStackIndication::ArrowFor(Kestrava::CreatureStackEffectIndication::Both), "arrow_double");
    EXPECT_STREQ(CreatureStackIndication::ArrowFor(Kestrava::CreatureStackEffectIndication::None), "");
}

// In hint mode a stack's mark stands on its creature's picture, not above it over the tiles behind.
TEST_F(BadgeTest, TheHintModeMarkStandsOnTheCreaturesPicture) {
    CreatureStack* stack = Stack({1, 1}, 4, nlohmann::json::object(), hero);
    CreatureStackIndication* badge = BadgeOf(stack);
    ASSERT_NE(badge, nullptr);
    VoTech::VoOpacityController* mark = badge->helpVisual.get();
    ASSERT_NE(mark, nullptr);
    stack->SetHelpEnabled(true);
    EXPECT_FLOAT_EQ(mark->opacity(), 1);
    const float height = stack->creature()->GetVisualHeight();
    // With a height of 0 no y could lie between the two bounds below, so a picture without a size
    // is caught here first.
    ASSERT_GT(height, 0);
    const float y = mark->transform().localPosition().y;
    EXPECT_GT(y, 0);
    EXPECT_LT(y, height) << "the mark is below the top of the creature's picture";
    stack->SetHelpEnabled(false);
    EXPECT_FLOAT_EQ(mark->opacity(), 0);
}

TEST_F(BadgeTest, TheHintsRowFollowsTheLengthOfItsText) {
    struct Row {
        int min, max;
        std::size_t row;
    };
    // Rows go by characters, not by value: 12-18 has 5 and takes row 0, 120-180 has 7 and takes
    // row 1, 1200-1800 has 9 and takes row 2. 12345 is a larger number than any of those but only
    // 5 characters long, so it is back in row 0.
    for (const Row& r : {Row{12, 18, 0}, Row{120, 180, 1}, Row{1200, 1800, 2}, Row{12345, 12345, 0}, Row{5, 5, 0}}) {
        const std::string text =
            r.min == r.max ? std::to_string(r.min) : std::to_string(r.min) + "-" + std::to_string(r.max);
        EXPECT_EQ(CreatureDamageIndicator::ConfigFor(text.size()), r.row) << text;
    }
}

TEST_F(BadgeTest, TheHintShowsOnlyWhenSetVisibleAndActive) {
    CreatureStack* stack = Stack({1, 1}, 2, nlohmann::json::object(), hero);
    CreatureDamageIndicator* hint = BadgeOf(stack)->damageIndicator.get();
    EXPECT_FALSE(hint->isRequired());
    // Being required and being set are separate states: a hint can be waited for before it has
    // numbers.
    hint->MarkAsRequired();
    EXPECT_TRUE(hint->isRequired());
    EXPECT_FALSE(hint->isSet());
    hint->SetDamage(120, 180);
    EXPECT_TRUE(hint->isSet());
    EXPECT_FALSE(hint->shown()) << "set while hidden";
    EXPECT_EQ(hint->value->text(), "120-180");
    EXPECT_FLOAT_EQ(hint->icon->transform().localPosition().x, -38);
    hint->Show(true);
    EXPECT_TRUE(hint->shown());
    // Inactive overrides visible. The hint is made active again before the damage becomes 0 to 0,
    // so that the next check is about the damage.
    hint->Activate(false);
    EXPECT_FALSE(hint->shown());
    hint->Activate(true);
    hint->SetDamage(0, 0);
    EXPECT_FALSE(hint->shown());
    EXPECT_TRUE(hint->isSet()) << "a hint of nothing stays set";
    hint->Clear();
    EXPECT_FALSE(hint->isRequired());
}

TEST_F(BadgeTest, TheHealthBarClampsItsValueAndCropsTheFill) {
    // The crop is the part of the width that is not filled, after the value is held between 0 and
    // 1: of 58, a value of 0.5 cuts 29, 1.3 counts as 1 and cuts nothing, and -0.2 counts as 0 and
    // cuts all 58.
    EXPECT_EQ(Kestrava::CreatureHealthBar::CropFor(58, 1.3f), 0);
    EXPECT_EQ(Kestrava::CreatureHealthBar::CropFor(58, -0.2f), 58);
    EXPECT_EQ(Kestrava::CreatureHealthBar::CropFor(58, 0.5f), 29);
    CreatureStack* stack = Stack({1, 1}, 2, nlohmann::json::object(), hero);
    Kestrava::CreatureHealthBar* bar = BadgeOf(stack)->healthBar.get();
    Frames(1);
    bar->SetValue(1.3f);
    EXPECT_FLOAT_EQ(bar->value(), 1);
    bar->SetValue(0.25f);
    // The width is read from the sprite, so the check holds for whatever picture the bar has. At
    // 0.25 three quarters are cut from the right, rounded down: a width of 58 would lose 43, not
    // 43.5.
    const float width = bar->top->GetSpriteArea().width;
    ASSERT_GT(width, 0);
    EXPECT_EQ(bar->top->crop.right, static_cast<int>(std::floor(width * 0.75f)));
}

TEST_F(BadgeTest, TheDrainLastsThreeQuartersOfASecondForAWholeBar) {
    using Kestrava::CreatureHitAnimation;
    // The length goes with the distance drained: 58 of 58 takes 0.75 s and 5.8 of 58 a tenth of
    // that. Swell rises from 1 to 2 at the halfway point and is back at 1.5 by three quarters.
    EXPECT_FLOAT_EQ(CreatureHitAnimation::DrainLength(0, 58, 58), 0.75f);
    EXPECT_FLOAT_EQ(CreatureHitAnimation::DrainLength(0, 5.8f, 58), 0.075f);
    EXPECT_FLOAT_EQ(CreatureHitAnimation::Swell(0), 1);
    EXPECT_FLOAT_EQ(CreatureHitAnimation::Swell(0.5f), 2);
    EXPECT_FLOAT_EQ(CreatureHitAnimation::Swell(0.75f), 1.5f);
}

TEST_F(BadgeTest, AHitAnimationPlaysThroughAndASequenceLetsItGo) {
    CreatureStack* stack = Stack({2, 0}, 2, nlohmann::json::object(), enemy);
    engine::Object* copy = eng().Instantiate("Battle/CreatureHitAnimation", {0, 0, 0});
    auto* hit = copy->GetComponent<Kestrava::CreatureHitAnimation>();
    ASSERT_NE(hit, nullptr);
    // Drains from full to empty, the longest drain there is, which the frame count below relies
    // on.
    hit->Configure(stack, 1.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(hit->transform().position().z, 40);
    EXPECT_FLOAT_EQ(hit->transform().position().x, stack->transform().position().x);
    const engine::Ref<engine::Object> alive = copy;
    Kestrava::AnimationSequence* sequence = Kestrava::AnimationSequence::Acquire();
    // From here the sequence holds the animation, which is why hit can still be read after it
    // finishes; only Release lets the object be destroyed.
    sequence->Play(hit);
    // 0.2 s in, 0.75 s draining, 0.2 s out: about 35 frames at 30 a second.
    int frames = 0;
    while (!hit->isFinished() && frames < 100) {
        Frames(1, 1.0f / 30);
        ++frames;
    }
    EXPECT_TRUE(hit->isFinished());
    EXPECT_GE(frames, 33);
    EXPECT_LE(frames, 38);
    EXPECT_TRUE(alive) << "a held animation waits for its sequence";
    sequence->Release();
    Frames(1);
    EXPECT_FALSE(alive);
}

TEST_F(BadgeTest, AnAnimationStoppedEarlyWithoutASequenceIsDestroyed) {
    CreatureStack* stack = Stack({2, 0}, 2, nlohmann::json::object(), enemy);
    for (const char* path : {"Battle/CreatureHitAnimation", "Battle/CreatureCountAnimation"}) {
        SCOPED_TRACE(path);
        engine::Object* copy = eng().Instantiate(path, {0, 0, 0});
        auto* animation = copy->GetComponent<Kestrava::BadgeAnimation>();
        ASSERT_NE(animation, nullptr);
        // Only the hit animation is configured; for the count animation the cast gives null and
        // the step is passed over.
        if (auto* hit = dynamic_cast<Kestrava::CreatureHitAnimation*>(animation)) hit->Configure(stack, 1, 0.5f, false);
        const engine::Ref<engine::Object> alive = copy;
        animation->Play();
        Frames(3, 1.0f / 30);
        EXPECT_FALSE(animation->isFinished());
        animation->Stop();
        // Stop finishes the animation at once, but the object lasts until the next frame, so
        // isFinished is read before that frame.
        EXPECT_TRUE(animation->isFinished());
        Frames(1);
        EXPECT_FALSE(alive);
    }
}

TEST_F(BadgeTest, ACountAnimationShowsTheOldAndTheNewCountInTheSidesColour) {
    CreatureStack* stack = Stack({2, 0}, 5, nlohmann::json::object(), enemy);
    engine::Object* copy = eng().Instantiate("Battle/CreatureCountAnimation", {0, 0, 0});
    auto* count = copy->GetComponent<Kestrava::CreatureCountAnimation>();
    ASSERT_NE(count, nullptr);
    count->Configure(stack, 5, 3);
    EXPECT_EQ(count->countTopText->text(), "5");
    EXPECT_EQ(count->countBottomText->text(), "3");
    const engine::Ref<engine::Object> alive = copy;
    count->Play();
    // Nothing holds it: it destroys itself in the frame it finishes, so it is watched through its handle.
    int frames = 0;
    // The handle is tested before count is used, since count dangles once the object is gone. The
    // limit of 100 frames ends the loop if the animation never goes.
    while (alive && frames < 100) {
        EXPECT_FALSE(count->isFinished());
        Frames(1, 1.0f / 30);
        ++frames;
    }
    EXPECT_FALSE(alive) << "nothing held it: it destroyed itself";
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 34);
}

}  // namespace
