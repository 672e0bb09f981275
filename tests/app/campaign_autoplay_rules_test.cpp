// The unattended campaign's choices: where the hero goes next and which stacks he fields.
#include <gtest/gtest.h>

#include <vector>

#include "app/campaign_autoplay_rules.h"

namespace {

using Kestrava::App::CampaignNodeView;

CampaignNodeView Due(int steps) { return {.due = true, .reachable = true, .steps = steps}; }
// A shop the army needs; `tried` marks one already visited since the last battle, which must not
// be chosen again.
CampaignNodeView Shop(int steps, bool tried = false) {
    return {.reachable = true, .shopNeeded = true, .shopTried = tried, .steps = steps};
}

TEST(CampaignAutoplayRules, TheHeroGoesWhereTheStoryOpenedFirstAndToANearShopTheArmyNeedsBeforeThat) {
    struct Case {
        const char* what;
        std::vector<CampaignNodeView> nodes;
        // Index into `nodes`, or nullopt when no node qualifies.
        std::optional<std::size_t> next;
    };
    const CampaignNodeView unreachable{.due = true, .reachable = false};
    // Reachable but neither due nor a needed shop, so it is never a destination, however near.
    const CampaignNodeView done{.reachable = true, .steps = 1};
    const std::vector<Case> cases = {
        {"the first due node in the story's order", {done, Due(5), Due(1)}, 1},
        {"an unreachable one is passed over", {unreachable, Due(2)}, 1},
        {"a near shop the army needs comes first", {Due(1), Shop(3)}, 1},
        {"a far one waits for the story", {Due(1), Shop(4)}, 0},
        {"a shop visited since the last battle is not", {Due(1), Shop(1, true)}, 0},
        {"with nothing due, the far shop", {done, unreachable, Shop(9)}, 2},
        {"nowhere to go", {done, unreachable, Shop(1, true)}, std::nullopt},
    };
    // The 3 is the most steps at which a needed shop still goes before a due node: Shop(3) wins
    // over Due(1), Shop(4) does not. Among due nodes the list order decides, not the distance, so
    // Due(5) beats a later Due(1).
    for (const Case& c : cases) EXPECT_EQ(Kestrava::App::NextCampaignNode(c.nodes, 3), c.next) << c.what;
}

TEST(CampaignAutoplayRules, TheStrongestStacksAreFieldedWithinTheSlotsAndTheStars) {
    // Each stack is its stars, then its power.
    const std::vector<Kestrava::App::CampaignStack> stacks = {{1, 50}, {2, 300}, {3, 400}, {1, 0}, {1, 80}, {2, 120}};
    EXPECT_EQ(Kestrava::App::ChooseCampaignArmy(stacks, 5, 20), (std::vector<std::size_t>{0, 1, 2, 4, 5}))
        << "no stack of no power";
    // The picks are 400 and 300, yet the indices come back in ascending order, not by strength.
    EXPECT_EQ(Kestrava::App::ChooseCampaignArmy(stacks, 2, 20), (std::vector<std::size_t>{1, 2}));
    // Strongest first: 400 and 300 use 3 + 2 stars; 120 would make 7 and is skipped, but the
    // weaker 80 still fits at exactly 6.
    EXPECT_EQ(Kestrava::App::ChooseCampaignArmy(stacks, 5, 6), (std::vector<std::size_t>{1, 2, 4}))
        << "a stack past the stars stays out";
    EXPECT_TRUE(Kestrava::App::ChooseCampaignArmy({}, 5, 6).empty());
}

}  // namespace
