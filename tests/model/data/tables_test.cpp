// The rule tables: the curves, clamps and look-ups read from the shared and the first campaign's tables.
#include <gtest/gtest.h>

#include <numeric>

#include "framework/localization/localization.h"
#include "model/data/tables.h"
#include "model/tome1/tome1_tables.h"
#include "tests/framework/localization/localization_fixture.h"

namespace {

using namespace Kestrava::GameData;
namespace Tome1 = Kestrava::Tome1::GameData;

// Checks the rule tables by calling their look-ups with values inside the range, on its edges and
// beyond it. Some tests build a small DifficultyInfo or DungeonInfo by hand so that the expected
// number can be worked out from the test alone; others read the shared tables or those of the
// first campaign. The attribute texts need localization files, so they are tested on a fixture of
// their own.
TEST(TablesTest, ArmyExtraFactorFollowsTheCurveBetweenItsPoints) {
    DifficultyInfo d;
    // Each point is a factor followed by its leadership. Between points the factor runs in a
    // straight line: 200 is halfway from 100 to 300, so it gives 0.1 + 0.5 * 0.2 = 0.2. Outside
    // the points the nearest end holds.
    d.leadershipExtra = {{0.1f, 100}, {0.3f, 300}};
    struct Case {
        std::int32_t leadership;
        float extra;
    };
    for (const Case c :
         {Case{50, 0.1f}, Case{100, 0.1f}, Case{200, 0.2f}, Case{250, 0.25f}, Case{300, 0.3f}, Case{1000, 0.3f}})
        EXPECT_NEAR(d.GetArmyExtraFactorForLeadership(c.leadership), c.extra, 1e-6f) << c.leadership;

    d.leadershipExtra.clear();
    EXPECT_EQ(d.GetArmyExtraFactorForLeadership(500), 0.0f);
    // Three points: the segment is chosen by the highest point at or below the leadership.
    d.leadershipExtra = {{0.0f, 0}, {1.0f, 10}, {0.0f, 20}};
    // 15 lies between the points at 10 and 20, halfway from 1.0 down to 0.0. Carrying on the first
    // segment would give 1.5.
    EXPECT_NEAR(d.GetArmyExtraFactorForLeadership(15), 0.5f, 1e-6f);
    // The first campaign's rows carry no points, so the extra factor is always 0.
    for (const DifficultyInfo& row : Tome1::Tables::Difficulties())
        EXPECT_EQ(row.GetArmyExtraFactorForLeadership(400), 0.0f);
}

TEST(TablesTest, DungeonLevelIsClampedToTheLevelsThereAre) {
    DungeonInfo dungeon;
    dungeon.BaseLevel = 4;
    dungeon.Levels.resize(3);
    // The index is the hero level less the base level, held within the list: 5 - 4 = 1, while 1 -
    // 4 = -3 becomes 0 and 11 - 4 = 7 becomes 2.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{1, 0}, {4, 0}, {5, 1}, {6, 2}, {11, 2}};
    for (auto [heroLevel, expected] : cases) EXPECT_EQ(dungeon.GetDungeonForLevel(heroLevel), expected) << heroLevel;
    dungeon.Levels.clear();
    // With no levels the answer is still 0, which is then no valid index into Levels.
    EXPECT_EQ(dungeon.GetDungeonForLevel(6), 0);
}

TEST(TablesTest, BattleDangerPicksTheFirstRowWhoseFactorCoversTheRatio) {
    struct Case {
        float battle, army;
        std::int32_t row;
    };
    // The ratio is battle over army, and a row's factor is included: 60 / 100 still gets row 0. An
    // army of 0 or less has no usable ratio and takes the last row, even against a battle of 0.
    for (const Case c : {Case{50, 100, 0}, Case{60, 100, 0}, Case{80, 100, 1}, Case{105, 100, 2}, Case{120, 100, 3},
                         Case{200, 100, 4}, Case{10, 0, 4}, Case{0, 0, 4}, Case{10, -5, 4}}) {
        EXPECT_EQ(Tables::GetBattleDangerRow(c.battle, c.army), c.row) << c.battle << "/" << c.army;
    }
    EXPECT_EQ(Tables::BattleDanger()[2].icon, "icon_battle_3");
    EXPECT_EQ(Tables::BattleDanger()[4].icon, "icon_battle_5");
}

TEST(TablesTest, UnitPlacementHasARowForOneToSevenUnits) {
    EXPECT_TRUE(Tables::UnitPlacementFor(0).empty());
    EXPECT_TRUE(Tables::UnitPlacementFor(8).empty());
    EXPECT_TRUE(Tables::UnitPlacementFor(-1).empty());
    for (std::int32_t n = 1; n <= 7; ++n) {
        auto row = Tables::UnitPlacementFor(n);
        // Stops the test on a wrong size, since sorted.back() below needs at least one element.
        ASSERT_EQ(row.size(), static_cast<std::size_t>(n));
        // Every row gives each unit its own position, and the positions stay within the line of 7.
        std::vector<std::int32_t> sorted(row.begin(), row.end());
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << n;
        EXPECT_LE(sorted.back(), 6);
    }
    const std::vector<std::int32_t> five{3, 1, 0, 2, 4};
    // Begin and end come from separate calls, so both calls must return views of the same stored
    // row.
    EXPECT_EQ(std::vector<std::int32_t>(Tables::UnitPlacementFor(5).begin(), Tables::UnitPlacementFor(5).end()), five);
}

TEST(TablesTest, AttributeLevelsSumTheirColumnsInclusive) {
    // Running totals of the leadership row: level 3 is 20 + 30 + 40 = 90.
    const std::int32_t leadership[] = {0, 20, 50, 90, 140, 200, 270, 350};
    for (std::int32_t level = 0; level <= 7; ++level) {
        EXPECT_EQ(Tome1::Tables::AttributeLevelValue(0, level), leadership[level]) << level;
        for (std::size_t row = 1; row < 5; ++row) EXPECT_EQ(Tome1::Tables::AttributeLevelValue(row, level), level);
    }
    EXPECT_EQ(Tome1::Tables::AttributeLevelValue(0, -1), 0);
    EXPECT_EQ(Tome1::Tables::AttributeLevelValue(0, 9), 350);  // beyond the table: its last column
    // Row 5 is past the five attribute rows, and an unknown row gives 0 instead of the last one.
    EXPECT_EQ(Tome1::Tables::AttributeLevelValue(5, 3), 0);
}

TEST(TablesTest, FirstCampaignLevelsRiseAndDifficultiesGetHarder) {
    const auto& levels = Tome1::Tables::Levels();
    EXPECT_EQ(levels[1].Leadership, 200);
    EXPECT_EQ(levels[11].Leadership, 1300);
    EXPECT_EQ(levels[11].XP, 40000);
    // Strictly rising: two levels with equal XP would fail.
    for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_GT(levels[i].XP, levels[i - 1].XP) << i;
    const auto& d = Tome1::Tables::Difficulties();
    EXPECT_LT(d[0].armyFactor, d[1].armyFactor);
    EXPECT_LT(d[1].armyFactor, d[2].armyFactor);
    EXPECT_GT(d[0].goldIncomeFactor, d[2].goldIncomeFactor);
    EXPECT_EQ(d[2].armyExtraMaxLeadership, 500);
    EXPECT_FLOAT_EQ(d[2].dungeonXPFactor, 0.1f);
}

TEST(TablesTest, FlagsAndAttributesKeepTheirNames) {
    EXPECT_EQ(Flags::All().size(), 20u);
    for (std::string_view ability : Flags::StoryAbilities())
        EXPECT_NE(std::find(Flags::All().begin(), Flags::All().end(), ability), Flags::All().end()) << ability;
    EXPECT_EQ(Tables::GetAttribute(PlayerAttribute::Knowledge).Id, "Knowledge");
    EXPECT_EQ(Tables::GetAttribute(PlayerAttribute::Wisdom).Icon, "icon_wisdom");
    EXPECT_EQ(AttributeKey(PlayerAttribute::Endurance), "endurance");
    EXPECT_EQ(ItemSlotKey(PlayerItemSlot::Armor), "armor");
    // ItemSlotKey gives lower-case keys, while this look-up takes the capitalised name. An unknown
    // name yields no value instead of a default slot.
    EXPECT_EQ(ItemSlotFromName("Belt"), PlayerItemSlot::Belt);
    EXPECT_FALSE(ItemSlotFromName("Ring").has_value());
}

class AttributeTextTest : public localizationtest::LocalizationTest {};

TEST_F(AttributeTextTest, TitlesAndDescriptionsComeFromTheAttributesFile) {
    ConfigureEnglishAndRussian();
    // The description differs from the attribute's name, so finding it below proves that the file
    // was read.
    File("Localization/en/Attributes.json", R"({"Spirit": {"Title": "Spirit", "Description": "Rage."}})");
    EXPECT_EQ(Tables::GetAttribute(PlayerAttribute::Spirit).GetLocalizedTitle(), "Spirit");
    EXPECT_EQ(Tables::GetAttribute(PlayerAttribute::Spirit).GetLocalizedDescription(), "Rage.");
}

}  // namespace
