// The floating text: it rises and fades over its time and then is gone; the fly-out animation hands a copy
// to a battle tile, which lets a second one rise only after the first, and waits until its copy is gone.
#include <gtest/gtest.h>

#include "render/opacity/opacity_controller.h"
#include "tests/model/animation/board_animation_fixture.h"
#include "ui/fly_out.h"
#include "ui/ui.h"

using namespace Kestrava;
using boardanimationtest::kTick;

namespace {

class FlyOutTest : public boardanimationtest::BoardAnimationTest {
protected:
    void SetUp() override {
        BoardAnimationTest::SetUp();
        VoTech::RegisterUiComponents();
    }
    // A floating text template: an inactive object with a FlyOut and its opacity controller.
    engine::Object* FlyOutPrototype(float time, float speed) {
        engine::Object* o = engine::Object::Create("Damage");
        auto* controller = o->AddComponent<VoTech::VoOpacityController>();
        auto* text = o->AddComponent<VoTech::FlyOut>();
        text->time = time;
        text->speed = speed;
        text->opacityController = controller;
        // The template must stay inactive, or it would rise and fade itself; the animation
        // activates only the copy it makes.
        o->SetActive(false);
        return o;
    }
};

TEST_F(FlyOutTest, AFloatingTextRisesFadesAndIsGoneAfterItsTimeAndTheAnimationWaitsForIt) {
    Kestrava::FieldTile* tile = Tile(1, 1);
    StackOn(tile, enemy);
    auto* animation = Make<FlyOutAnimation>();
    engine::Object* prototype = FlyOutPrototype(1, 48);
    animation->flyOutPrototype = prototype;
    EXPECT_TRUE(animation->isFinished()) << "nothing shown before Play";
    animation->SetTarget(tile);
    animation->Play();
    engine::Object* shown = animation->flyOut();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(prototype->activeSelf()) << "the template stays stored";
    EXPECT_EQ(shown->parent(), tile->object());
    // The reference shows later that the copy was destroyed, which the raw pointer could not.
    const engine::Ref<VoTech::FlyOut> text(shown->GetComponent<VoTech::FlyOut>());
    const float startY = shown->transform().position().y;
    EXPECT_FLOAT_EQ(startY, tile->transform().position().y + field->newFlyoutHeight);
    Frames(4, kTick);
    // The checks below use the text's own clock and not four ticks, so they hold whichever frame
    // it starts counting in. After 0.4 seconds, for example, it has risen 19.2 units and its
    // opacity is 0.6.
    const float elapsed = text->timeElapsed();
    EXPECT_GT(elapsed, 0.3f);
    EXPECT_FLOAT_EQ(text->travelled(), 48 * elapsed);
    EXPECT_FLOAT_EQ(shown->transform().position().y, startY + 48 * elapsed);
    EXPECT_NEAR(text->opacityController->opacity(), 1 - elapsed, 1e-5f) << "falls linearly";
    EXPECT_FALSE(animation->isFinished());
    const int more = Until(animation);
    // Adding 0.5 before the cut rounds to the nearest whole number of frames, so a quotient such
    // as 5.9999 still counts as 6.
    EXPECT_EQ(more, static_cast<int>((1 - elapsed) / kTick + 0.5f)) << "gone once its second has passed";
    EXPECT_FALSE(text);
    EXPECT_EQ(animation->currentEvent(), nullptr);
}

TEST_F(FlyOutTest, TwoFloatingTextsOnATileRiseOneAfterTheOther) {
    Kestrava::FieldTile* tile = Tile(2, 1);
    engine::Object* prototype = FlyOutPrototype(1, 80);
    auto* first = Make<FlyOutAnimation>("First");
    auto* second = Make<FlyOutAnimation>("Second");
    // The order of the Play calls decides who waits: the first text is already on the tile when
    // the second is handed over.
    for (FlyOutAnimation* a : {first, second}) {
        a->flyOutPrototype = prototype;
        a->SetTarget(tile);
        a->Play();
    }
    auto* waiting = second->flyOut()->GetComponent<VoTech::FlyOut>();
    EXPECT_FALSE(waiting->enabled()) << "held until the first has risen 30 units";
    // At 80 units a second the 30 units take 0.375 seconds, so the second text has to stay
    // disabled through these two frames and be released within the next three.
    Frames(2, kTick);
    EXPECT_FALSE(waiting->enabled()) << "the first has risen at most 20";
    Frames(3, kTick);
    EXPECT_TRUE(waiting->enabled());
    // The first text lives for a whole second, so it still exists here and its height can be read.
    EXPECT_GE(first->flyOut()->GetComponent<VoTech::FlyOut>()->travelled(), 30);
}

}  // namespace
