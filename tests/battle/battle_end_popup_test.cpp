// The end-of-battle window made headless from its template: one slot per kind a side lost (merged by kind,
// summoned stacks left out), the small layout up to five kinds a side and the large one with its own sprite
// bundle beyond, slots past the layout's places dropped, and the healing part hidden.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/result/battle_end_popup.h"
#include "battle/result/battle_result.h"
#include "engine/core/engine.h"
#include "render/opacity/opacity_controller.h"
#include "render/quads/cropped_sprite.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattleEndPopup;
using Kestrava::BattlePlayer;
using Kestrava::BattleResult;
using Kestrava::CreatureStack;
using Kestrava::PlayerSide;

// These tests open the end-of-battle window without fighting a battle. SetUp makes two bare
// players and fills the shared BattleResult by hand, Add turns rows of losses into stacks of one
// side, and Open hands all the stacks to the window and runs frames until its animation is done.
// The tests then read the slots, texts, opacities and sprite bundles. Losses and changes to the
// result have to be in place before Open, since the window is filled from them.
struct Lost {
    std::string kind;
    std::int32_t start, left;
    bool summoned = false;
};

class BattleEndPopupTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        LoadPlainScene();
        hero_ = Side("Hero", PlayerSide::Player);
        enemy_ = Side("Enemy", PlayerSide::Enemy);
        // The result is shared by the whole program, so it is cleared before its fields are set
        // and nothing from an earlier test remains. A reward of 120 less 30 for healing should
        // show as 90.
        BattleResult::current() = {};
        BattleResult::current().isConfigured = true;
        BattleResult::current().win = true;
        BattleResult::current().goldPlus = 120;
        BattleResult::current().goldMinus = 30;
        BattleResult::current().xp = 40;
    }
    static BattlePlayer* Side(const std::string& name, PlayerSide side) {
        auto* player = engine::Object::Create(name)->AddComponent<BattlePlayer>();
        player->SetSide(side);
        return player;
    }
    void Add(BattlePlayer* side, const std::vector<Lost>& losses) {
        for (const Lost& l : losses) {
            // The stack is built with the creatures that are left, and startCount then records how
            // many there were. The loss is the difference: {"Bandit", 5, 2} should give a slot of
            // 3.
            CreatureStack* stack = StackOf(l.kind, l.left);
            stack->SetPlayer(side);
            stack->startCount = l.start;
            stack->isDead = l.left == 0;
            stack->isSummoned = l.summoned;
            stacks_.push_back(stack);
        }
    }
    // The window from its template, handed the stacks, opened, and run until its sequence has played.
    BattleEndPopup* Open(bool noHealing = false) {
        engine::Object* made = eng().Instantiate("Battle/BattleEndPopup", engine::Vec3{0, 0, 20});
        BattleEndPopup* popup = made ? made->GetComponent<BattleEndPopup>() : nullptr;
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        EXPECT_FALSE(made->activeSelf());  // inactive until the battle hands it the stacks
        // noHealing and the stacks are set while the window is still inactive; activating it comes
        // last, so that its sequence starts with everything it needs.
        popup->noHealing = noHealing;
        popup->SetBattle(stacks_, hero_, enemy_);
        made->SetActive(true);
        EXPECT_GE(FramesUntil([&] { return popup->isAnimationDone(); }), 0);
        return popup;
    }
    // Returns kind and count in slot order, and checks on the way that each slot is visible and
    // that its shading text shows the same number. Empty references are skipped, so a missing slot
    // shows up as a shorter list.
    static std::vector<std::pair<std::string, std::int32_t>> Slots(
        const std::vector<engine::Ref<Kestrava::BattleEndPopupSlot>>& slots) {
        std::vector<std::pair<std::string, std::int32_t>> out;
        for (const auto& held : slots) {
            const auto* slot = held.get();
            if (!slot) continue;
            out.emplace_back(slot->creature->className, slot->count);
            EXPECT_TRUE(slot->object()->activeInHierarchy()) << slot->creature->className;
            EXPECT_EQ(slot->shadingText.get()->text(), std::to_string(slot->count));
        }
        return out;
    }
    static std::string BundleOf(const engine::Object* object) {
        const auto* sprite = object->GetComponent<VoTech::VoSprite>();
        return sprite && sprite->spriteBundle() ? sprite->spriteBundle()->path() : "(none)";
    }

    BattlePlayer* hero_ = nullptr;
    BattlePlayer* enemy_ = nullptr;
    // Stacks of both sides share this one list in the order they were added; the window tells them
    // apart by their player.
    std::vector<CreatureStack*> stacks_;
};

using SlotList = std::vector<std::pair<std::string, std::int32_t>>;

TEST_F(BattleEndPopupTest, FiveKindsASideUseTheSmallLayout) {
    Add(hero_, {{"Peasant", 12, 8},
                {"Archer", 5, 0},
                {"Peasant", 6, 0},
                {"Footman", 4, 4},
                {"Healer", 3, 1},
                {"Scout", 2, 0},
                {"Knight", 2, 1},
                {"Wolf", 5, 0, true}});
    Add(enemy_, {{"Orc", 4, 0}, {"Wolf", 4, 0}, {"Bandit", 5, 2}, {"ArcherBandit", 3, 0}, {"Peon", 6, 0}});
    BattleEndPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->usesLargeLayout());
    // Two peasant stacks make one slot; the untouched footmen and the summoned wolves make none.
    EXPECT_EQ(Slots(popup->heroSlots()),
              (SlotList{{"Peasant", 10}, {"Archer", 5}, {"Healer", 2}, {"Scout", 2}, {"Knight", 1}}));
    EXPECT_EQ(Slots(popup->enemySlots()),
              (SlotList{{"Orc", 4}, {"Wolf", 4}, {"Bandit", 3}, {"ArcherBandit", 3}, {"Peon", 6}}));
    for (std::size_t i = 0; i < popup->heroSlots().size(); ++i) {
        // Each slot hangs under the place with its own index, so the places fill from the first
        // onwards without gaps.
        EXPECT_EQ(popup->heroSlots()[i].get()->object()->parent(), popup->leftSlots5[i].get());
        EXPECT_TRUE(popup->heroSlots()[i].get()->healed);
    }
    EXPECT_EQ(popup->enemySlots()[0].get()->object()->parent(), popup->rightSlots5[0].get());
    EXPECT_EQ(BundleOf(popup->object()), popup->bundleFor5);
    EXPECT_EQ(popup->xpFill.get()->spriteBundle, popup->bundleFor5);
    EXPECT_EQ(popup->goldText.get()->text(), "90");
    EXPECT_EQ(popup->recoveryText.get()->text(), "-30");
    EXPECT_FLOAT_EQ(popup->recoveryOpacity.get()->opacity(), 1);
}

TEST_F(BattleEndPopupTest, SixKindsOnEitherSideUseTheLargeLayoutAndItsBundle) {
    Add(hero_,
        {{"Peasant", 12, 8}, {"Archer", 5, 0}, {"Footman", 4, 3}, {"Healer", 3, 1}, {"Scout", 2, 0}, {"Knight", 2, 1}});
    // Eight kinds, each with a loss, one more than the side has places. The footmen come last and
    // are the ones missing from the expected list.
    Add(enemy_, {{"Orc", 4, 0},
                 {"Wolf", 4, 0},
                 {"Bandit", 5, 2},
                 {"ArcherBandit", 3, 0},
                 {"Peon", 6, 0},
                 {"WulfLeader", 1, 0},
                 {"Knight", 2, 0},
                 {"Footman", 3, 0}});
    BattleEndPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->usesLargeLayout());
    EXPECT_EQ(popup->heroSlots().size(), 6u);
    // Seven places on a side: the eighth kind is left out.
    EXPECT_EQ(Slots(popup->enemySlots()), (SlotList{{"Orc", 4},
                                                    {"Wolf", 4},
                                                    {"Bandit", 3},
                                                    {"ArcherBandit", 3},
                                                    {"Peon", 6},
                                                    {"WulfLeader", 1},
                                                    {"Knight", 2}}));
    for (std::size_t i = 0; i < popup->enemySlots().size(); ++i)
        EXPECT_EQ(popup->enemySlots()[i].get()->object()->parent(), popup->rightSlots7[i].get());
    // Six hero slots and seven enemy slots make 13. Inactive children are counted too, so the
    // eighth kind must have no slot at all, not merely a hidden one.
    EXPECT_EQ(popup->object()->GetComponentsInChildren<Kestrava::BattleEndPopupSlot>(true).size(), 13u);
    EXPECT_EQ(BundleOf(popup->object()), popup->bundleFor7);
    EXPECT_EQ(popup->xpFill.get()->spriteBundle, popup->bundleFor7);
    // Sprites anywhere in the window, inactive ones included, must have left the small layout's
    // bundle; one that still used it would be named in the failure. Sprites without a bundle are
    // passed over.
    for (const VoTech::VoSprite* sprite : popup->object()->GetComponentsInChildren<VoTech::VoSprite>(true)) {
        if (!sprite->spriteBundle()) continue;
        EXPECT_NE(sprite->spriteBundle()->path(), popup->bundleFor5) << sprite->object()->name();
    }
}

TEST_F(BattleEndPopupTest, WithoutHealingNoBadgeNoHeartsAndTheGoldStaysAtTheReward) {
    Add(hero_, {{"Peasant", 12, 8}});
    Add(enemy_, {{"Orc", 4, 0}});
    // Open(true) hides the healing part, while the gold text comes from the result; with goldMinus
    // at 0 the text stays at the full 120.
    BattleResult::current().goldMinus = 0;
    BattleEndPopup* popup = Open(true);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->heroSlots().size(), 1u);
    EXPECT_FALSE(popup->heroSlots()[0].get()->healed);
    EXPECT_FLOAT_EQ(popup->recoveryOpacity.get()->opacity(), 0);
    EXPECT_FLOAT_EQ(popup->rewardOpacity.get()->opacity(), 1);
    EXPECT_EQ(popup->goldText.get()->text(), "120");
}

TEST_F(BattleEndPopupTest, OkRunsItsHandlerOnceAndCloses) {
    Add(enemy_, {{"Orc", 4, 0}});
    BattleEndPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    int runs = 0;
    popup->OK = [&runs] { ++runs; };
    // The window destroys itself after OK, so a raw pointer could not be tested afterwards. The
    // reference turns false once its object is gone, which is what the last wait looks for.
    const engine::Ref<BattleEndPopup> held(popup);
    popup->OnButtonOKTap(nullptr);
    // A second tap before any frame has run must be ignored, or the handler would run twice.
    popup->OnButtonOKTap(nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(popup->isFinished());
    EXPECT_GE(FramesUntil([&] { return !held; }), 0);
}

}  // namespace
