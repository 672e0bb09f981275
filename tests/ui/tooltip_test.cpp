// The tooltip: mirrored away from each edge of an 800 × 600 view (a 240 × 112 bubble to the upper right of its
// point, text at (126, 70)), and its close from every state.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "tests/ui/ui_fixture.h"
#include "ui/tooltip.h"

namespace {

using VoTech::Tooltip;

// Copies the tooltip template, places it and gives it text before its first frame, then follows it
// as it fades in, is shown and closes. MakeTooltip sets everything the layout depends on, so a
// test must not step frames before it has made its changes. An engine::Ref tells when the object
// is really gone, which comes later than the Closed state because the fade-out lies between them.
class TooltipTest : public uitest::UiTest {
protected:
    Tooltip* MakeTooltip(engine::Vec2 at, const std::string& text = "Initiative: who acts first in a round.") {
        // Null means that the template or its Tooltip component is missing; callers that check for
        // it fail there and not on a later access.
        Tooltip* tip = Make<Tooltip>("Popups/Tooltip", 10);
        if (!tip) return nullptr;
        // The whole position is replaced, so the depth of 10 has to be given again.
        tip->transform().SetLocalPosition({at.x, at.y, 10});
        tip->text = text;
        return tip;
    }
    bool Shown(Tooltip* tip) {
        return RunUntil([tip] { return tip->state() == Tooltip::State::Shown; }) >= 0;
    }
    static float Opacity(Tooltip* tip) { return tip->opacityController->opacity(); }
};

struct EdgeCase {
    const char* where;
    engine::Vec2 at;
    bool flipX, flipY;
    // The rule mirrors on either side of an axis: a bubble that already points away from the left or the
    // bottom edge is mirrored towards it all the same.
    bool staysInside;
};

// A flip comes as soon as the bubble and its margin reach the edge. On the right 150 + 240 + 10 is
// exactly 400 and flips, while 149 gives 399 and does not. At the top 178 + 112 + 10 is 300. On
// the left -390 - 10 is -400, and at the bottom -290 - 10 is -300.
TEST_F(TooltipTest, TheBubbleFlipsAwayFromEachEdge) {
    // The view spans x -400..400 and y -300..300; the margin is 10 units.
    const EdgeCase cases[] = {
        {"centre", {0, 0}, false, false, true},
        {"just inside on the right", {149, 0}, false, false, true},
        {"right edge", {150, 0}, true, false, true},
        {"left edge", {-390, 0}, true, false, false},
        {"just inside on the left", {-389, 0}, false, false, true},
        {"top edge", {0, 178}, false, true, true},
        {"bottom edge", {0, -290}, false, true, false},
        {"top right corner", {300, 250}, true, true, true},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.where);
        Tooltip* tip = MakeTooltip(c.at);
        ASSERT_NE(tip, nullptr);
        ASSERT_TRUE(Shown(tip));
        auto* bubble = tip->object()->GetComponent<VoTech::VoSprite>();
        EXPECT_EQ(bubble->scale().x, c.flipX ? -1 : 1);
        EXPECT_EQ(bubble->scale().y, c.flipY ? -1 : 1);
        // The offset is half the bubble's size, 120 by 56, so changing its sign moves the bubble
        // wholly to the other side of the point.
        EXPECT_EQ(bubble->offset().x, c.flipX ? -120 : 120);
        EXPECT_EQ(bubble->offset().y, c.flipY ? -56 : 56);
        // The text changes sides through its position, while the scale of -1 is on the bubble's
        // sprite.
        const engine::Vec3 text = tip->textMesh->transform().localPosition();
        EXPECT_EQ(text.x, c.flipX ? -126 : 126);
        EXPECT_EQ(text.y, c.flipY ? -70 : 70);
        const engine::Rect area = bubble->GetSpriteArea();
        // A bubble mirrored towards its edge lies outside the view: from x -390 it reaches -630.
        // The bounds are not checked for it.
        if (!c.staysInside) {
            engine::DestroyAtOnce(tip->object());
            continue;
        }
        // The sprite's area is relative to the tooltip, so its point is added before comparing
        // with the view.
        EXPECT_GE(c.at.x + area.x, -400);
        EXPECT_LE(c.at.x + area.xMax(), 400);
        EXPECT_GE(c.at.y + area.y, -300);
        EXPECT_LE(c.at.y + area.yMax(), 300);
        engine::DestroyAtOnce(tip->object());
    }
}

TEST_F(TooltipTest, ItFadesInOverAppearTimeAndShowsItsTextWrapped) {
    Tooltip* tip = MakeTooltip({0, 0}, "Defence lowers the damage of every blow the stack takes from the enemy.");
    ASSERT_NE(tip, nullptr);
    Frames(1);
    EXPECT_EQ(Opacity(tip), 0);
    EXPECT_NE(tip->textMesh->text().find('\n'), std::string::npos);
    const int frames = RunUntil([tip] { return tip->isVisible(); });
    // At 60 frames a second this is 0.3 to 0.35 seconds, not counting the frame already stepped
    // above.
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 21);
    EXPECT_EQ(Opacity(tip), 1);
}

TEST_F(TooltipTest, ClosingWhileFadingInFadesOutFromWhereItWas) {
    Tooltip* tip = MakeTooltip({0, 0});
    int closed = 0;
    tip->onClose = [&closed] { ++closed; };
    engine::Ref<Tooltip> ref(tip);
    ASSERT_GE(RunUntil([tip] { return Opacity(tip) > 0.3f; }), 0);
    const float reached = Opacity(tip);
    tip->Close();
    EXPECT_EQ(tip->state(), Tooltip::State::Closed);
    // The callback comes inside Close, while the object still has its fade-out ahead.
    EXPECT_EQ(closed, 1);
    Frames(1);
    ASSERT_TRUE(ref);
    // One frame later the opacity is a little below where it was, neither jumping to full first
    // nor dropping straight to 0.
    EXPECT_LT(Opacity(tip), reached);
    EXPECT_GT(Opacity(tip), 0);
    tip->Close();
    EXPECT_EQ(closed, 1);
    EXPECT_GE(RunUntil([&] { return !ref; }), 0);
}

TEST_F(TooltipTest, ClosingBeforeItStartedDestroysItWithoutTellingAnyone) {
    Tooltip* tip = MakeTooltip({0, 0});
    int closed = 0;
    tip->onClose = [&closed] { ++closed; };
    engine::Ref<Tooltip> ref(tip);
    // No frame has run yet, so nothing was ever visible: there is no fade and onClose is not
    // called.
    tip->Close();
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(closed, 0);
}

TEST_F(TooltipTest, AShownTooltipClosesOnceAndGoesAway) {
    Tooltip* tip = MakeTooltip({0, 0});
    int closed = 0;
    tip->onClose = [&closed] { ++closed; };
    engine::Ref<Tooltip> ref(tip);
    ASSERT_TRUE(Shown(tip));
    tip->Close();
    tip->Close();
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(closed, 1);
    const int frames = RunUntil([&] { return !ref; });
    // From full opacity the fade-out takes as long as the fade-in.
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 21);
}

}  // namespace
