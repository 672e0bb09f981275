// Each chapter's battles rise in danger from its first battle to its boss. Each mission's enemy army, rated
// by the battle events' danger table against the army the hero leads when the chapter's way brings him
// there, gets the grade the chapter means it to have; a map battle event that loads the mission carries that
// army's power, so the map shows the same grade above its node. The side battles off the later chapters'
// main roads stand below their boss's grade.
#include <string>
#include <vector>

#include "campaign/events/battle_rules.h"
#include "model/catalogue/creature_metadata.h"
#include "model/data/tables.h"
#include "tests/content/chapter_armies.h"

namespace {

using contenttest::ChapterBattle;

struct ChapterCase {
    const char* name;
    std::span<const ChapterBattle> battles;
    int first;  // the grade of the chapter's first battle
};
void PrintTo(const ChapterCase& c, std::ostream* out) { *out << c.name; }

class ChapterMissionsContentTest : public contenttest::ContentTest,
                                   public ::testing::WithParamInterface<ChapterCase> {};

TEST_P(ChapterMissionsContentTest, EachBattleOfTheChapterHasTheDangerItIsMeantToHaveOnTheWayToTheBoss) {
    Kestrava::GameData::CreatureMetadata::PreloadCreatureMetadata();
    const int last = static_cast<int>(Kestrava::GameData::Tables::BattleDanger().size()) - 1;
    const std::span<const ChapterBattle> battles = GetParam().battles;
    ASSERT_FALSE(battles.empty());
    for (const ChapterBattle& c : battles) {
        SCOPED_TRACE(c.scene);
        int stacks = 0;
        const std::optional<float> enemy = contenttest::EnemyPower(c.scene, stacks);
        ASSERT_TRUE(enemy) << "every stack names a creature the catalogue has";
        EXPECT_GT(stacks, 0);
        const float hero = contenttest::HeroPower(*c.hero, c.level);
        ASSERT_GT(hero, 0.0f) << "the hero's army counts";
        EXPECT_EQ(Kestrava::GameData::Tables::GetBattleDangerRow(*enemy, hero), c.row)
            << "the enemy's power " << *enemy << " against " << hero;
        const std::vector<float> authored = contenttest::MapBattlePowers(c.scene);
        EXPECT_EQ(authored.size(), 1u) << "one battle event of the map loads it";
        for (float power : authored) {
            EXPECT_NEAR(power, *enemy, 0.5f) << "the map's battle event weighs the mission's own army";
            EXPECT_EQ(Kestrava::GameData::Tables::GetBattleDangerRow(power, hero), c.row);
        }
        if (c.side) { EXPECT_LT(c.row, last) << "a side battle stands below the boss"; }
    }
    EXPECT_EQ(battles.front().row, GetParam().first) << "the chapter opens with a fair battle";
    EXPECT_FALSE(battles.back().side);
    EXPECT_EQ(battles.back().row, last) << "and ends with the boss, the table's last grade";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterMissionsContentTest,
                         ::testing::Values(ChapterCase{"First", contenttest::kFirstChapter, 0},
                                           ChapterCase{"Second", contenttest::kSecondChapter, 1},
                                           ChapterCase{"Third", contenttest::kThirdChapter, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
