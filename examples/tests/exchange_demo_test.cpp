// The demo exchange scene of the examples, headless: after each blow the struck stack's badge shows the
// count and health the damage rules give, a blow that kills creatures plays the count animation over the
// badge, and the end state is the hand-computed one.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/resource_overlay.h"
#include "engine/graphics/screen.h"
#include "examples/exchange_demo.h"
#include "model/board/creature_hit_animations.h"
#include "model/board/creature_stack.h"
#include "model/board/creature_stack_indication.h"
#include "model/creatures/creature.h"
#include "model/effects/effect_visual_objects.h"
#include "render/text/vo_text_mesh.h"
#include "tests/render/render_fixture.h"

namespace {

class ExchangeDemoTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::SetResourceOverlay(KESTRAVA_EXAMPLES_SCENES);
        engine::Screen::SetSize({1366, 768});
        Kestrava::Examples::RegisterExchangeDemo();
        ASSERT_TRUE(engine_->LoadScene("battle_exchange"));
        Frames(2);
        footmen = engine_->FindObject("Footmen")->GetComponent<Kestrava::CreatureStack>();
        orcs = engine_->FindObject("Orcs")->GetComponent<Kestrava::CreatureStack>();
    }
    // Whether a live copy of an animation kind stands in the scene.
    template <class T>
    bool Playing() const {
        for (std::size_t i = 0; i < engine_->activeScene().rootCount(); ++i)
            if (engine_->activeScene().root(i)->GetComponent<T>()) return true;
        return false;
    }
    static std::string Count(Kestrava::CreatureStack* stack) { return BadgeOf(stack)->creatureCountText->text(); }

    Kestrava::CreatureStack* footmen = nullptr;
    Kestrava::CreatureStack* orcs = nullptr;
};

TEST_F(ExchangeDemoTest, EveryBlowLeavesTheHandComputedCountsOnTheBadges) {
    ASSERT_NE(footmen, nullptr);
    ASSERT_NE(orcs, nullptr);
    ASSERT_TRUE(footmen->indication);
    ASSERT_TRUE(orcs->indication);
    EXPECT_EQ(Count(footmen), "8");
    EXPECT_EQ(Count(orcs), "6");
    // The effects they start under show their visuals and arrows, and change initiative only.
    EXPECT_NE(footmen->creature()->object()->GetComponentInChildren<Kestrava::SimpleEffectVisualObject>(true), nullptr);
    EXPECT_NE(orcs->creature()->object()->GetComponentInChildren<Kestrava::SpriteEffectVisualObject>(true), nullptr);
    EXPECT_EQ(BadgeOf(footmen)->effectIndication(), Kestrava::CreatureStackEffectIndication::Positive);
    EXPECT_EQ(BadgeOf(orcs)->effectIndication(), Kestrava::CreatureStackEffectIndication::Negative);
    EXPECT_EQ(footmen->initiative(), footmen->creature()->attributes.initiative + 2);
    EXPECT_EQ(orcs->initiative(), orcs->creature()->attributes.initiative - 1);

    // After each blow: footmen count and top, orcs count and top (worked out in tests/model/CMakeLists.txt).
    struct After {
        int footmen, footmenTop, orcs, orcsTop;
    };
    const After table[] = {{8, 22, 5, 30}, {7, 16, 5, 30}, {6, 10, 5, 30},
                           {6, 10, 5, 8},  {6, 10, 4, 16}, {5, 10, 4, 16}};
    std::size_t blow = 0;
    bool sawCount = false, sawHit = false;
    int before = footmen->totalHitPoints() + orcs->totalHitPoints();
    for (int frame = 0; frame < 600 && blow < std::size(table); ++frame) {
        Frames(1, 1.0f / 60);
        sawCount = sawCount || Playing<Kestrava::CreatureCountAnimation>();
        sawHit = sawHit || Playing<Kestrava::CreatureHitAnimation>();
        const int now = footmen->totalHitPoints() + orcs->totalHitPoints();
        if (now == before) continue;
        before = now;
        const After& a = table[blow++];
        SCOPED_TRACE(blow);
        EXPECT_EQ(footmen->count, a.footmen);
        EXPECT_EQ(footmen->hitPoints, a.footmenTop);
        EXPECT_EQ(orcs->count, a.orcs);
        EXPECT_EQ(orcs->hitPoints, a.orcsTop);
        EXPECT_EQ(Count(footmen), std::to_string(a.footmen));
        EXPECT_EQ(Count(orcs), std::to_string(a.orcs));
        EXPECT_FLOAT_EQ(BadgeOf(footmen)->healthBar->value(), a.footmenTop / 22.0f);
        EXPECT_FLOAT_EQ(BadgeOf(orcs)->healthBar->value(), a.orcsTop / 30.0f);
    }
    EXPECT_EQ(blow, std::size(table));
    EXPECT_TRUE(sawHit) << "the health bar drains over the struck stack";
    EXPECT_TRUE(sawCount) << "fallen creatures show as the count changing";
    Frames(180, 1.0f / 60);
    EXPECT_FALSE(Playing<Kestrava::CreatureHitAnimation>()) << "the sequences let their animations go";
    EXPECT_FALSE(Playing<Kestrava::CreatureCountAnimation>());
}

}  // namespace
