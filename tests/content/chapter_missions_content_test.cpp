// The first chapter's battles rise in danger from the first lesson to the boss. Each mission's enemy army,
// rated by the battle events' danger table against the army the hero leads when the chapter's way brings
// him there, gets the grade the chapter means it to have; a map battle event that loads the mission carries
// that army's power, so the map shows the same grade above its node.
#include <string>
#include <vector>

#include "campaign/events/battle_rules.h"
#include "model/catalogue/creature_metadata.h"
#include "model/data/tables.h"
#include "tests/content/mission_power.h"

using contenttest::json;

namespace {

using contenttest::Stack;

struct MissionCase {
    const char* scene;  // the mission scene; the map's battle events load it without the "b1_" in front
    std::vector<Stack> hero;
    int level;
    int row;  // of the danger table: 0 the easiest, the last the boss's
};

// The hero's army on the chapter's way: the seven peasants of the village, one more after the first wolves,
// the five archers, the three scouts after the robbers' ambush, then what the shops sell him (archers,
// peasants, scouts) on the way to the forest and beyond it.
const std::vector<Stack> kPeasants{{"Peasant", 7}};
const std::vector<Stack> kWithArchers{{"Peasant", 8}, {"Archer", 5}};
const std::vector<Stack> kWithScouts{{"Peasant", 8}, {"Archer", 5}, {"Scout", 3}};
const std::vector<Stack> kForest{{"Peasant", 10}, {"Archer", 12}, {"Scout", 3}};
const std::vector<Stack> kBeyond{{"Peasant", 10}, {"Archer", 14}, {"Scout", 3}};
const std::vector<Stack> kFort{{"Peasant", 10}, {"Archer", 14}, {"Scout", 6}};

const MissionCase kChapter[] = {
    {"b1_mission_tutorial1", kPeasants, 1, 0},
    {"b1_mission_tutorial2", kWithArchers, 1, 0},
    {"b1_mission_robbers", kWithArchers, 1, 1},
    {"b1_mission_tutorial3", kWithArchers, 2, 0},
    {"b1_mission_scouts", kWithArchers, 2, 2},
    {"b1_mission_blockpost", kWithScouts, 2, 2},
    {"b1_mission_tutorial4", kWithScouts, 2, 2},
    {"b1_mission_goblins", kWithScouts, 2, 1},
    {"b1_mission_forest", kForest, 3, 3},
    {"b1_mission_bountyhunter", kBeyond, 3, 3},
    {"b1_mission_boss", kFort, 3, 4},
};

class ChapterMissionsContentTest : public contenttest::ContentTest {};

TEST_F(ChapterMissionsContentTest, EachBattleOfTheChapterHasTheDangerItIsMeantToHaveOnTheWayToTheBoss) {
    Kestrava::GameData::CreatureMetadata::PreloadCreatureMetadata();
    const int last = static_cast<int>(Kestrava::GameData::Tables::BattleDanger().size()) - 1;
    for (const MissionCase& c : kChapter) {
        SCOPED_TRACE(c.scene);
        int stacks = 0;
        const std::optional<float> enemy = contenttest::EnemyPower(c.scene, stacks);
        ASSERT_TRUE(enemy) << "every stack names a creature the catalogue has";
        EXPECT_GT(stacks, 0);
        const float hero = contenttest::HeroPower(c.hero, c.level);
        ASSERT_GT(hero, 0.0f) << "the hero's army counts";
        EXPECT_EQ(Kestrava::BattleRules::DangerRow(*enemy, hero), c.row) << "the enemy's power " << *enemy << " against " << hero;
        for (float authored : contenttest::MapBattlePowers(c.scene)) {
            EXPECT_NEAR(authored, *enemy, 0.5f) << "the map's battle event weighs the mission's own army";
            EXPECT_EQ(Kestrava::BattleRules::DangerRow(authored, hero), c.row);
        }
    }
    EXPECT_EQ(kChapter[0].row, 0) << "the chapter opens with an easy battle";
    EXPECT_EQ(std::end(kChapter)[-1].row, last) << "and ends with the boss, the table's last grade";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
