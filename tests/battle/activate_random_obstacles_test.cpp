// Random obstacles: a mission shows one of its obstacle groups per battle, never the same one twice in a row
// when it has more than one, and only that group's obstacles stand on the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "battle/activate_random_obstacles.h"
#include "engine/core/random.h"
#include "model/board/field.h"
#include "model/board/field_object.h"
#include "model/board/field_tile.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::ActivateRandomObstacles;

// The raw draw that makes Random::Range(0, span) give `index`.
std::uint32_t DrawFor(std::uint32_t index, std::uint32_t span) {
    return static_cast<std::uint32_t>(((static_cast<std::uint64_t>(index) << 32) + (1u << 16)) / span);
}

class RandomObstaclesRuleTest : public ::testing::Test {
protected:
    void SetUp() override { ActivateRandomObstacles::SetLastActive(-1); }
    void TearDown() override { ActivateRandomObstacles::SetLastActive(-1); }
    // How often each group is chosen in `draws` choices from a fixed seed.
    static std::map<std::int32_t, int> Counts(std::int32_t groups, std::int32_t last, int draws) {
        engine::ScopedRandomSource source(std::make_unique<engine::TwisterRandom>(1234u));
        std::map<std::int32_t, int> counts;
        for (int i = 0; i < draws; ++i) ++counts[ActivateRandomObstacles::ChooseGroup(groups, last)];
        return counts;
    }
};

TEST_F(RandomObstaclesRuleTest, TheLastGroupIsSkippedAndTheOthersKeepTheirOrder) {
    struct Case {
        std::int32_t groups, last;
        std::uint32_t draw, span, expected;
    };
    const Case cases[] = {
        {3, 1, 0, 2, 0},  // below the last group: as drawn
        {3, 1, 1, 2, 2},  // at or above it: one further
        {3, 0, 0, 2, 1},  {3, 2, 1, 2, 1},
        {3, 4, 2, 3, 2},   // a group remembered from a larger mission: all three can come
        {3, -1, 0, 3, 0},  // no choice yet
        {2, 0, 0, 1, 1},   // two groups alternate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.groups) + " groups, last " + std::to_string(c.last));
        auto scripted = std::make_unique<engine::ScriptedRandom>();
        scripted->Push(DrawFor(c.draw, c.span));
        engine::ScriptedRandom* script = scripted.get();
        engine::ScopedRandomSource source(std::move(scripted));
        EXPECT_EQ(ActivateRandomObstacles::ChooseGroup(c.groups, c.last), static_cast<std::int32_t>(c.expected));
        EXPECT_EQ(script->draws(), 1u);
    }
}

TEST_F(RandomObstaclesRuleTest, FromAFixedSeedTheOtherTwoOfThreeGroupsComeAboutEquallyOften) {
    const auto counts = Counts(3, 1, 2000);
    EXPECT_EQ(counts.count(1), 0u) << "the group shown last is never shown again at once";
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_NEAR(counts.at(0), 1000, 80);
    EXPECT_NEAR(counts.at(2), 1000, 80);

    const auto remembered = Counts(3, 4, 3000);
    ASSERT_EQ(remembered.size(), 3u) << "an index the mission does not have leaves every group possible";
    for (const auto& [group, n] : remembered) EXPECT_NEAR(n, 1000, 90) << group;
}

TEST_F(RandomObstaclesRuleTest, OneGroupIsAlwaysChosen) {
    engine::ScopedRandomSource source(std::make_unique<engine::TwisterRandom>(5u));
    for (const std::int32_t last : {-1, 0, 3})
        for (int i = 0; i < 20; ++i) EXPECT_EQ(ActivateRandomObstacles::ChooseGroup(1, last), 0) << last;
}

class RandomObstaclesMissionTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        ActivateRandomObstacles::SetLastActive(-1);
    }
    void TearDown() override {
        ActivateRandomObstacles::SetLastActive(-1);
        BattleTest::TearDown();
    }
    // The forest mission with three groups of one obstacle each, at three tiles of the middle row, and the
    // script that shows one of them; `groups` of them when fewer are asked for.
    void ServeMission(int groups = 3) {
        nlohmann::json mission = ForestMission();
        nlohmann::json& root = MissionRoot(mission);
        root["components"][0]["placeables"] = {{"ref", "Mission/Obstacles"}};
        root["components"].push_back({{"type", "ActivateRandomObstacles"}});
        nlohmann::json obstacles = {{"name", "Obstacles"}, {"children", nlohmann::json::array()}};
        const int xs[] = {-100, 0, 100};
        for (int i = 0; i < groups; ++i)
            obstacles["children"].push_back({{"name", "Group " + std::to_string(i)},
                                             {"children",
                                              {{{"name", "Rock " + std::to_string(i)},
                                                {"position", {xs[i], 20, 0}},
                                                {"components", {{{"type", "Obstacle"}}}}}}}});
        root["children"].push_back(obstacles);
        engine::Resources::Override("scenes/b1_mission_rocks", mission.dump());
    }
    // A battle of the mission, after whatever scene stood before.
    Kestrava::BattleScene* Battle() {
        LoadPlainScene();
        Frames(2);
        return LoadMission("b1_mission_rocks");
    }
    // The group that is active, checking that it is the only one and that only its rock holds a tile.
    int ActiveGroup(Kestrava::BattleScene* battle) {
        engine::Object* obstacles = battle ? battle->roster().placeables.get() : nullptr;
        EXPECT_NE(obstacles, nullptr);
        if (!obstacles) return -1;
        int active = -1, count = 0;
        for (std::size_t i = 0; i < obstacles->childCount(); ++i) {
            engine::Object* group = obstacles->child(i);
            auto* rock = group->GetComponentInChildren<Kestrava::Obstacle>(true);
            EXPECT_NE(rock, nullptr);
            if (group->activeSelf()) {
                active = static_cast<int>(i);
                ++count;
                EXPECT_NE(rock->tile(), nullptr) << "the shown group's rock stands on the board";
                if (rock->tile()) {
                    const auto& held = rock->tile()->placeables();
                    EXPECT_NE(std::find(held.begin(), held.end(), engine::Ref<Kestrava::Placeable>(rock)), held.end());
                }
            } else {
                EXPECT_EQ(rock->tile(), nullptr) << "a hidden group's rock holds no tile";
            }
        }
        EXPECT_EQ(count, 1);
        return active;
    }
};

TEST_F(RandomObstaclesMissionTest, EachBattleShowsOneGroupAndTheNextShowsAnother) {
    ServeMission();
    engine::Random::Seed(7);
    std::set<int> seen;
    int previous = -1;
    for (int battle = 0; battle < 6; ++battle) {
        SCOPED_TRACE(battle);
        const int active = ActiveGroup(Battle());
        ASSERT_GE(active, 0);
        EXPECT_NE(active, previous);
        EXPECT_EQ(ActivateRandomObstacles::lastActive(), active);
        seen.insert(active);
        previous = active;
    }
    EXPECT_GE(seen.size(), 2u);
}

TEST_F(RandomObstaclesMissionTest, TheSameSeedShowsTheSameGroups) {
    ServeMission();
    std::vector<int> first, second;
    for (std::vector<int>* run : {&first, &second}) {
        ActivateRandomObstacles::SetLastActive(-1);
        for (std::uint32_t battle = 0; battle < 3; ++battle) {
            engine::Random::Seed(99 + battle);
            run->push_back(ActiveGroup(Battle()));
        }
    }
    EXPECT_EQ(first, second);
}

TEST_F(RandomObstaclesMissionTest, AMissionWithOneGroupAlwaysShowsIt) {
    ServeMission(1);
    ActivateRandomObstacles::SetLastActive(2);
    EXPECT_EQ(ActiveGroup(Battle()), 0);
    EXPECT_EQ(ActivateRandomObstacles::lastActive(), 0);
}

}  // namespace
