// The tutorial's bubbles in the forest mission: their texts, the fade-in and -out, the wait that a new tap
// ends (never a tap already held) and whose time runs only while the bubble is fully shown, and the corner
// and arrow bubbles' turning and placing.
#include <gtest/gtest.h>

#include <string>

#include "battle/tutorial/battle_tutorial_message.h"
#include "engine/input/input.h"
#include "framework/localization/localization.h"
#include "model/board/field_tile.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "tests/battle/battle_fixture.h"
#include "ui/pulses.h"

namespace {

using Kestrava::BattleTutorialLogic;
using Kestrava::BattleTutorialMessage;
using Kestrava::BattleTutorialMessageArrow;
using Kestrava::BattleTutorialMessageCorner;
using Kestrava::BattleTutorialPhase;

// Runs the bubbles inside a loaded battle, frame by frame. Each test shows a bubble through the
// battle's tutorials at the tile of the player's first stack. The timing tests take a wait from
// the bubble and ask it for its answer between frames, while the turning tests call the setters
// and compare positions before and after. Bubbles destroy themselves, so a test that outlives one
// watches its object through a Ref instead of the raw pointer.
class TutorialMessageTest : public battletest::BattleTest {
protected:
    // The army is equipped before the mission loads, and the tile is read once the turn loop has
    // begun. A failed ASSERT here makes gtest skip the test body, so the tests can use both
    // pointers unchecked.
    void SetUp() override {
        BattleTest::SetUp();
        Equip(0, "Peasant", 10);
        battle = LoadMission();
        ASSERT_NE(battle, nullptr);
        ASSERT_FALSE(battle->userPlayer()->totalArmy().empty());
        ASSERT_GE(FramesUntil([&] { return battle->startUpPhase() == Kestrava::BattleStartUpPhase::TurnLoop; }), 0);
        tile = battle->userPlayer()->totalArmy().front()->tile();
    }
    // Asks the wait about a phase once per frame until it is done: the frames it took, or -1 past the limit.
    int FramesUntilDone(BattleTutorialMessage::WaitState& wait, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            bool done = false;
            // The wait reports its end through `done`. It is asked before a frame runs, so a wait
            // that is over at the first question gives 0, and one that never ends costs `limit`
            // frames.
            wait.ProcessPhase(*battle, BattleTutorialPhase::SelectStart, done);
            if (done) return i;
            Frames(1);
        }
        return -1;
    }

    Kestrava::BattleScene* battle = nullptr;
    Kestrava::FieldTile* tile = nullptr;
};

TEST_F(TutorialMessageTest, TextsPreferTheirTapVariantAndOtherwiseNameTheTap) {
    const auto plain = BattleTutorialLogic::GetMessage("Tutorial.Mission1Alt.4");
    EXPECT_EQ(plain.baseId, "Tutorial.Mission1Alt.4");
    EXPECT_EQ(plain.realId, "Tutorial.Mission1Alt.4");
    EXPECT_EQ(plain.message, "Tap the marked tile to walk there.");
    // Adding a phrase under the same id plus ".Tap" is enough to switch the next lookup to it:
    // baseId stays as asked, while realId names the phrase that was found.
    VoTech::Localization::UpdatePhrase("en", "Tutorial.Mission1Alt.4.Tap", "Touch the marked tile.");
    const auto tap = BattleTutorialLogic::GetMessage("Tutorial.Mission1Alt.4");
    EXPECT_EQ(tap.baseId, "Tutorial.Mission1Alt.4");
    EXPECT_EQ(tap.realId, "Tutorial.Mission1Alt.4.Tap");
    EXPECT_EQ(tap.message, "Touch the marked tile.");
    // Phrases are set through a static call and would outlast this test. The checks above are
    // EXPECTs, so the variant is withdrawn even when one of them fails.
    VoTech::Localization::UpdatePhrase("en", "Tutorial.Mission1Alt.4.Tap", std::nullopt);
}

TEST_F(TutorialMessageTest, ABubbleFadesInShowsItsTextAndGoesAwayWhenItsTimeHasRunOut) {
    BattleTutorialMessage* bubble = battle->tutorials().ShowTutorialMessageWaitLocalized(
        tile, BattleTutorialLogic::GetMessage("Tutorial.Mission1Alt.1"), false);
    ASSERT_NE(bubble, nullptr);
    EXPECT_NE(dynamic_cast<BattleTutorialMessageCorner*>(bubble), nullptr);
    // The Ref turns empty once the object is destroyed, while `bubble` would dangle. Everything
    // read through `bubble` below therefore stands between the ASSERT on `made` and the wait for
    // its end.
    const engine::Ref<engine::Object> made(bubble->object());
    auto wait = bubble->WaitTutorial(0.5f);
    const int frames = FramesUntilDone(*wait);
    // About 18 frames to fade in (0.3 s), then half a second (30 frames) shown.
    EXPECT_GE(frames, 17 + 29);
    // The two bounds allow 46 to 51 frames: one frame short in each part, three over in all.
    EXPECT_LE(frames, 18 + 30 + 3);
    ASSERT_TRUE(made);
    EXPECT_EQ(bubble->state(), BattleTutorialMessage::State::Closing);
    EXPECT_FALSE(bubble->isVisible());
    const std::string shown = bubble->textMesh->text();
    EXPECT_EQ(shown.rfind("These peasants are your", 0), 0u) << shown;
    EXPECT_NE(shown.find('\n'), std::string::npos) << "wrapped at 28 characters";
    // FramesUntil gives a negative number when its limit passes, so the one comparison catches
    // both a bubble that vanishes too early and one still there after 40 frames.
    EXPECT_GE(FramesUntil([&] { return !made; }, 40), 17) << "it fades out over 0.3 s and is gone";
}

TEST_F(TutorialMessageTest, ATapAlreadyHeldDoesNotCloseTheBubbleButANewOneDoes) {
    input->PointerDown(1, {683, 384});
    Frames(1);
    BattleTutorialMessage* bubble = battle->tutorials().ShowTutorialMessageLocalized(
        tile, BattleTutorialLogic::GetMessage("Tutorial.Mission1Alt.2"), false);
    ASSERT_NE(bubble, nullptr);
    auto wait = bubble->WaitTutorial(BattleTutorialLogic::LongWaitTime);
    // Sixty frames reach well past the fade-in of about 18, so the held tap is also tested against
    // a fully shown bubble.
    EXPECT_EQ(FramesUntilDone(*wait, 60), -1) << "the held tap is no new one";
    EXPECT_TRUE(bubble->isVisible());
    input->PointerUp(1, {683, 384});
    Frames(2);
    EXPECT_EQ(FramesUntilDone(*wait, 10), -1);
    input->PointerDown(1, {683, 384});
    const int frames = FramesUntilDone(*wait, 10);
    // The first question comes before the new press has had a frame to arrive, so the earliest
    // possible answer is 1.
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 3);
    EXPECT_EQ(bubble->state(), BattleTutorialMessage::State::Closing);
    input->PointerUp(1, {683, 384});
}

TEST_F(TutorialMessageTest, TheWaitsTimeRunsOnlyOnceTheBubbleIsFullyShown) {
    BattleTutorialMessage* bubble = battle->tutorials().ShowTutorialMessageLocalized(
        tile, BattleTutorialLogic::GetMessage("Tutorial.Mission1Alt.3"), false);
    ASSERT_NE(bubble, nullptr);
    auto wait = bubble->WaitTutorial(1);
    // Ten frames are fewer than the fade-in takes, so the bubble is not yet visible when the loop
    // ends, and the wait has held the phase each time by returning true.
    for (int i = 0; i < 10; ++i) {
        bool done = false;
        EXPECT_TRUE(wait->ProcessPhase(*battle, BattleTutorialPhase::Decide, done));
        Frames(1);
    }
    EXPECT_FALSE(bubble->isVisible());
    EXPECT_FLOAT_EQ(wait->timeLeft(), 1) << "still fading in";
    ASSERT_GE(FramesUntil([&] { return bubble->isVisible(); }), 0);
    bool done = false;
    wait->ProcessPhase(*battle, BattleTutorialPhase::Decide, done);
    EXPECT_LT(wait->timeLeft(), 1);
}

TEST_F(TutorialMessageTest, ACornerBubbleTurnsItsPictureAndTheObjectsAtItsCorner) {
    auto* bubble = dynamic_cast<BattleTutorialMessageCorner*>(battle->tutorials().ShowTutorialMessageWaitLocalized(
        tile, BattleTutorialLogic::GetMessage("Tutorial.Mission1Alt.5"), false));
    ASSERT_NE(bubble, nullptr);
    VoTech::VoSprite* picture = bubble->object()->GetComponent<VoTech::VoSprite>();
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(bubble->transforms.empty());
    engine::Object* text = bubble->transforms.front().get();
    ASSERT_NE(text, nullptr);
    const engine::Vec2 offset = picture->offset();
    const engine::Vec3 at = text->transform().localPosition();
    // With a zero offset the turned and unturned pictures would look the same, and the sign checks
    // below would prove nothing.
    ASSERT_NE(offset.y, 0);

    bubble->SetDown(true);
    EXPECT_FLOAT_EQ(picture->offset().y, -offset.y);
    EXPECT_FLOAT_EQ(picture->offset().x, offset.x);
    // Mirroring moves the picture by twice its offset, and the text has to travel with it. With an
    // offset of 40 the picture goes from 40 to -40, so a text at 50 ends at -30.
    EXPECT_FLOAT_EQ(text->transform().localPosition().y, at.y - 2 * offset.y);
    bubble->SetDown(true);
    EXPECT_FLOAT_EQ(picture->offset().y, -offset.y) << "the same value changes nothing";
    bubble->SetRight(true);
    EXPECT_FLOAT_EQ(picture->offset().x, -offset.x);
    EXPECT_FLOAT_EQ(text->transform().localPosition().x, at.x - 2 * offset.x);
    bubble->SetDown(false);
    EXPECT_FLOAT_EQ(picture->offset().y, offset.y);
    EXPECT_FLOAT_EQ(text->transform().localPosition().y, at.y);
}

TEST_F(TutorialMessageTest, AnArrowBubbleStandsOverItsTileAndTurnsItsArrow) {
    auto* bubble = dynamic_cast<BattleTutorialMessageArrow*>(battle->tutorials().ShowTutorialMessageArrowLocalized(
        tile, BattleTutorialLogic::GetMessage("Tutorial.Mission1Alt.6"), false));
    ASSERT_NE(bubble, nullptr);
    // The tile and the bubble are seen by different cameras, so the tile's place goes to the
    // screen through the world camera and back into the world through the interface camera.
    const engine::Vec3 expected = battle->hud().uiCamera()->ScreenToWorldPoint(
        battle->hud().worldCamera()->WorldToScreenPoint(tile->transform().position()));
    EXPECT_NEAR(bubble->transform().position().x, expected.x, 1e-3);
    EXPECT_NEAR(bubble->transform().position().y, expected.y, 1e-3);
    EXPECT_FLOAT_EQ(bubble->transform().position().z, 10);
    EXPECT_TRUE(bubble->arrowEnabled());
    VoTech::VoSprite* arrow = bubble->arrow.get();
    ASSERT_NE(arrow, nullptr);
    const engine::Vec2 scale = arrow->scale();
    // The arrow bobs towards what it points at; turning the bubble turns the bob.
    VoTech::PositionPulse* pulse = bubble->arrowPulse.get();
    ASSERT_NE(pulse, nullptr);
    Frames(20);
    const engine::Vec3 offset = pulse->offset;
    ASSERT_NE(offset.y, 0);
    // A known origin with no zero in x or y makes each turn visible as a change of sign.
    pulse->SetOrigin({3, 4, -0.6f});
    bubble->SetRight(true);
    EXPECT_FLOAT_EQ(arrow->scale().x, -scale.x);
    EXPECT_FLOAT_EQ(pulse->origin().x, -3);
    EXPECT_FLOAT_EQ(pulse->offset.x, -offset.x);
    bubble->SetDown(true);
    EXPECT_FLOAT_EQ(arrow->scale().y, -scale.y);
    EXPECT_FLOAT_EQ(pulse->origin().y, -4);
    EXPECT_FLOAT_EQ(pulse->offset.y, -offset.y);
    // Refreshed at once: the arrow stands where the turned bob puts it.
    const float k =
        VoTech::EasePhase(VoTech::Easings::Get(pulse->easing), VoTech::PulsePhase(pulse->elapsed(), pulse->period));
    // The bob stands at origin plus offset times the eased phase k. No frame has run since the
    // turn, so k is still the one the turn used: with an old offset of 10 and k at 0.5, the arrow
    // is at -4 - 5 = -9.
    EXPECT_NEAR(arrow->object()->transform().localPosition().y, -4 - offset.y * k, 1e-3f);
    bubble->SetArrowEnabled(false);
    EXPECT_FALSE(bubble->arrowEnabled());
}

TEST_F(TutorialMessageTest, ABubbleClosedBeforeItStartsIsGoneAtOnce) {
    BattleTutorialMessage* bubble = battle->tutorials().ShowTutorialMessageLocalized(
        tile, BattleTutorialLogic::GetMessage("Tutorial.Mission1Alt.7"), false);
    ASSERT_NE(bubble, nullptr);
    const engine::Ref<engine::Object> made(bubble->object());
    bubble->Close();
    EXPECT_EQ(bubble->state(), BattleTutorialMessage::State::Closing);
    // No frame has passed between showing and closing, so there is nothing to fade out: one frame
    // removes the object instead of the usual 0.3 s.
    Frames(1);
    EXPECT_FALSE(made);
}

}  // namespace
