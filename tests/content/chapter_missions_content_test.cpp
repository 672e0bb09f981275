// The first chapter's battles rise in danger from the first lesson to the boss. Each mission's enemy army,
// rated by the battle events' danger table against the army the hero leads when the chapter's way brings
// him there, gets the grade the chapter means it to have; a map battle event that loads the mission carries
// that army's power, so the map shows the same grade above its node.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "campaign/events/battle_rules.h"
#include "model/catalogue/creature_metadata.h"
#include "model/data/tables.h"
#include "model/tome1/player.h"
#include "tests/content/content_fixture.h"

using contenttest::json;

namespace {

struct Stack {
    const char* kind;
    int count;
};

struct MissionCase {
    const char* scene;  // the mission scene; the map's battle events load it without the "b1_" in front
    std::vector<Stack> hero;
    int level;
    int row;  // of the danger table: 0 the easiest, the last the boss's
};

// The hero's army on the chapter's way: the seven peasants of the village, one more after the first wolves,
// the five archers, the three scouts after the robbers' ambush, then what the shops sell him (archers,
// peasants, scouts) as his levels let him lead more.
const std::vector<Stack> kPeasants{{"Peasant", 7}};
const std::vector<Stack> kWithArchers{{"Peasant", 8}, {"Archer", 5}};
const std::vector<Stack> kWithScouts{{"Peasant", 8}, {"Archer", 5}, {"Scout", 3}};
const std::vector<Stack> kBought{{"Peasant", 8}, {"Archer", 10}, {"Scout", 3}};
const std::vector<Stack> kForest{{"Peasant", 10}, {"Archer", 12}, {"Scout", 3}};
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
    {"b1_mission_bountyhunter", kBought, 2, 3},
    {"b1_mission_forest", kForest, 3, 3},
    {"b1_mission_boss", kFort, 3, 4},
};

class ChapterMissionsContentTest : public contenttest::ContentTest {
protected:
    // The power of a kind's stack of `count`, as the danger table weighs it: coolness x count x leadership.
    static std::optional<float> StackPower(const std::string& templatePath, int count) {
        auto file = engine::Resources::LoadJson(templatePath);
        if (!file) return std::nullopt;
        const json* metadata = contenttest::Component(*file, "CreatureMetadata");
        if (!metadata) return std::nullopt;
        const auto* kind = Kestrava::GameData::CreatureMetadata::Find(metadata->value("className", ""));
        if (!kind) return std::nullopt;
        return kind->coolness * static_cast<float>(count) * static_cast<float>(kind->leadership);
    }

    // The enemy army of a mission scene: every stack its builders place.
    std::optional<float> EnemyPower(const std::string& scene, int& stacks) {
        auto file = engine::Resources::LoadJson("scenes/" + scene);
        if (!file) return std::nullopt;
        float power = 0;
        bool ok = true;
        contenttest::WalkObjects(*file, scene, "", [&](const contenttest::FoundObject& found) {
            const json* builder = contenttest::Component(*found.object, "CreatureStackBuilder");
            if (!builder) return;
            ++stacks;
            const auto stack = StackPower(builder->value("creature", ""), builder->value("count", 1));
            if (!stack) ok = false;
            power += stack.value_or(0);
        });
        if (!ok) return std::nullopt;
        return power;
    }

    static float HeroPower(const MissionCase& c) {
        json record = {{"level", c.level}, {"availableArmy", json::array()}, {"selectedArmy", json::array({-1, -1, -1, -1, -1})}};
        for (std::size_t i = 0; i < c.hero.size(); ++i) {
            record["availableArmy"].push_back({{"creature", c.hero[i].kind}, {"count", c.hero[i].count}});
            record["selectedArmy"][i] = static_cast<int>(i);
        }
        Kestrava::Tome1::GameData::Player hero;
        hero.FromElementary(record);
        return hero.ArmyPower();
    }

    // The power of every battle event of the map that loads the mission.
    static std::vector<float> MapBattlePowers(const std::string& scene) {
        std::vector<float> powers;
        auto map = engine::Resources::LoadJson("Tome 1/WorldMap/Map");
        if (!map) return powers;
        const std::string level = scene.substr(scene.find('_') + 1);
        contenttest::WalkObjects(*map, "Map", "", [&](const contenttest::FoundObject& found) {
            const json* event = contenttest::Component(*found.object, "BattleEvent");
            if (event && event->value("levelName", "") == level) powers.push_back(event->value("battlePower", 0.0f));
        });
        return powers;
    }
};

TEST_F(ChapterMissionsContentTest, EachBattleOfTheChapterHasTheDangerItIsMeantToHaveOnTheWayToTheBoss) {
    Kestrava::GameData::CreatureMetadata::PreloadCreatureMetadata();
    const int last = static_cast<int>(Kestrava::GameData::Tables::BattleDanger().size()) - 1;
    for (const MissionCase& c : kChapter) {
        SCOPED_TRACE(c.scene);
        int stacks = 0;
        const std::optional<float> enemy = EnemyPower(c.scene, stacks);
        ASSERT_TRUE(enemy) << "every stack names a creature the catalogue has";
        EXPECT_GT(stacks, 0);
        const float hero = HeroPower(c);
        ASSERT_GT(hero, 0.0f) << "the hero's army counts";
        EXPECT_EQ(Kestrava::BattleRules::DangerRow(*enemy, hero), c.row) << "the enemy's power " << *enemy << " against " << hero;
        for (float authored : MapBattlePowers(c.scene)) {
            EXPECT_NEAR(authored, *enemy, 0.5f) << "the map's battle event weighs the mission's own army";
            EXPECT_EQ(Kestrava::BattleRules::DangerRow(authored, hero), c.row);
        }
    }
    EXPECT_EQ(kChapter[0].row, 0) << "the chapter opens with an easy battle";
    EXPECT_EQ(std::end(kChapter)[-1].row, last) << "and ends with the boss, the table's last grade";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
