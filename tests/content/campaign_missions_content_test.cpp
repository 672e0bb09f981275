// The battle missions of the build: every enemy stack names a kind the catalogue has, with creatures in it;
// the second and third chapters' battles rise in power along each chapter's main road to a battle with its
// boss, and each has the danger its chapter means it to have against the army the hero leads when the story
// brings him there; the final battle's victory runs the game's ending, a routine its script has.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "campaign/events/battle_rules.h"
#include "campaign/story/mission3_9_script.h"
#include "campaign/story/story_table.h"
#include "campaign/story/tome1_world_map_script.h"
#include "engine/core/object.h"
#include "model/catalogue/creature_metadata.h"
#include "battle/result/battle_result.h"
#include "model/data/tables.h"
#include "model/tome1/tables.h"
#include "tests/content/mission_power.h"

using contenttest::json;
using Kestrava::GameData::CreatureMetadata;

namespace {

using contenttest::Stack;

struct DangerCase {
    const char* mission;  // the scene without the "b1_" in front
    const std::vector<Stack>* hero;
    int level;
    int row;  // of the danger table
};

// The hero's army through the second chapter: what the first left him, the two healers and two footmen who
// join and those the chapter's shops sell; then through the third, where the arbalesters and paladins join
// and the peasants stay home.
const std::vector<Stack> kSchool{{"Peasant", 12}, {"Archer", 16}, {"Scout", 6}};
const std::vector<Stack> kWithHealers{{"Peasant", 12}, {"Archer", 16}, {"Scout", 6}, {"Healer", 6}};
const std::vector<Stack> kPyromancers{{"Peasant", 14}, {"Archer", 18}, {"Scout", 8}, {"Healer", 6}};
const std::vector<Stack> kWithFootmen{{"Peasant", 14}, {"Archer", 18}, {"Scout", 8}, {"Healer", 6}, {"Footman", 8}};
const std::vector<Stack> kTower{{"Peasant", 16}, {"Archer", 20}, {"Scout", 10}, {"Healer", 8}, {"Footman", 10}};
const std::vector<Stack> kNorth{{"Archer", 24}, {"Scout", 12}, {"Healer", 10}, {"Footman", 12}, {"Arbalester", 4}};
const std::vector<Stack> kArbalesters{{"Archer", 24}, {"Scout", 12}, {"Healer", 10}, {"Footman", 12}, {"Arbalester", 10}};
const std::vector<Stack> kPaladins{{"Archer", 26}, {"Healer", 12}, {"Footman", 14}, {"Arbalester", 12}, {"Paladin", 3}};
const std::vector<Stack> kPass{{"Archer", 28}, {"Healer", 14}, {"Footman", 16}, {"Arbalester", 14}, {"Paladin", 5}};

const DangerCase kDangers[] = {
    {"mission2_1", &kSchool, 3, 1},      {"mission2_2", &kWithHealers, 3, 1}, {"mission2_3", &kPyromancers, 4, 2},
    {"mission2_4", &kWithFootmen, 4, 2}, {"mission2_5", &kWithFootmen, 5, 3}, {"mission2_6", &kTower, 6, 3},
    {"mission2_7", &kTower, 6, 4},       {"mission3_1", &kNorth, 6, 1},       {"mission3_2", &kArbalesters, 6, 1},
    {"mission3_3", &kArbalesters, 7, 2}, {"mission3_4", &kArbalesters, 7, 2}, {"mission3_5", &kPaladins, 8, 2},
    {"mission3_6", &kPaladins, 8, 3},    {"mission3_7", &kPass, 9, 3},        {"mission3_8", &kPass, 10, 3},
    {"mission3_9", &kPass, 10, 4},
};

// Every battle of the campaign in the order the story brings the hero to it, each won once: the first chapter's,
// then the second's and the third's with their side battles on the way.
const char* const kCampaign[] = {
    "mission_tutorial1", "mission_tutorial2", "mission_robbers", "mission_tutorial3", "mission_scouts",
    "mission_blockpost", "mission_tutorial4", "mission_goblins", "mission_bountyhunter", "mission_forest",
    "mission_boss",      "mission2_1",        "mission2_s1",     "mission2_2",        "mission2_s2",
    "mission2_s3",       "mission2_3",        "mission2_s4",     "mission2_s5",       "mission2_4",
    "mission2_s6",       "mission2_s7",       "mission2_5",      "mission2_s8",       "mission2_s9",
    "mission2_6",        "mission2_7",        "mission3_1",      "mission3_s1",       "mission3_2",
    "mission3_s2",       "mission3_s3",       "mission3_3",      "mission3_s4",       "mission3_s5",
    "mission3_4",        "mission3_s6",       "mission3_5",      "mission3_s7",       "mission3_6",
    "mission3_s8",       "mission3_s9",       "mission3_7",      "mission3_s10",      "mission3_s11",
    "mission3_8",        "mission3_9",
};

class CampaignMissionsContentTest : public contenttest::ContentTest {
protected:
    struct Mission {
        float power = 0;
        bool boss = false;
        std::vector<json> scriptReferences;
    };
    // Every scene of the build that builds a battle, by name.
    std::map<std::string, Mission> Missions() {
        std::map<std::string, Mission> missions;
        auto build = engine::Resources::LoadJson("scenes/build");
        if (!build) return missions;
        for (const json& scene : build->value("scenes", json::array())) {
            const std::string name = scene.get<std::string>();
            auto description = engine::Resources::LoadJson("scenes/" + name);
            if (!description) {
                ADD_FAILURE() << name << " does not load";
                continue;
            }
            bool battle = false;
            Mission m;
            contenttest::WalkObjects(*description, name, "", [&](const contenttest::FoundObject& found) {
                for (const json& c : (*found.object)["components"]) {
                    const std::string type = c.value("type", "");
                    if (type == "BattleSceneBuilder") battle = true;
                    if (type == "BattleSceneScriptReference") m.scriptReferences.push_back(c);
                    if (type != "CreatureStackBuilder") continue;
                    const std::string creature = c.value("creature", "");
                    const std::string kind = creature.substr(creature.rfind('/') + 1);
                    const CreatureMetadata* meta = CreatureMetadata::Find(kind);
                    EXPECT_TRUE(meta) << name << ": " << creature;
                    EXPECT_GT(c.value("count", 1), 0) << name << ": " << creature;
                    if (!meta) continue;
                    m.power += meta->coolness * static_cast<float>(c.value("count", 1) * meta->leadership);
                    m.boss = m.boss || meta->isBoss;
                }
            });
            if (battle) missions.emplace(name, std::move(m));
        }
        return missions;
    }
};

TEST_F(CampaignMissionsContentTest, EachChaptersMainRoadRisesInPowerToItsBoss) {
    const std::map<std::string, Mission> missions = Missions();
    for (const auto& [chapter, count] : std::vector<std::pair<std::string, int>>{{"b1_mission2_", 7}, {"b1_mission3_", 9}}) {
        SCOPED_TRACE(chapter);
        float last = 0;
        for (int n = 1; n <= count; ++n) {
            const auto it = missions.find(chapter + std::to_string(n));
            ASSERT_NE(it, missions.end()) << n;
            EXPECT_GT(it->second.power, last) << it->first << " is no harder than the battle before";
            EXPECT_EQ(it->second.boss, n == count) << it->first;
            last = it->second.power;
        }
        // No side battle of the chapter outweighs its boss's.
        for (const auto& [name, m] : missions)
            if (name.starts_with(chapter + "s")) {
                EXPECT_LT(m.power, last) << name;
                EXPECT_FALSE(m.boss) << name;
            }
    }
}

TEST_F(CampaignMissionsContentTest, EachMainBattleHasItsDangerAgainstTheArmyTheHeroLeadsThere) {
    CreatureMetadata::PreloadCreatureMetadata();
    const int last = static_cast<int>(Kestrava::GameData::Tables::BattleDanger().size()) - 1;
    for (const DangerCase& c : kDangers) {
        SCOPED_TRACE(c.mission);
        int stacks = 0;
        const std::optional<float> enemy = contenttest::EnemyPower(std::string("b1_") + c.mission, stacks);
        ASSERT_TRUE(enemy);
        const float hero = contenttest::HeroPower(*c.hero, c.level);
        ASSERT_GT(hero, 0.0f);
        EXPECT_EQ(Kestrava::BattleRules::DangerRow(*enemy, hero), c.row) << "the enemy's power " << *enemy << " against " << hero;
        for (float authored : contenttest::MapBattlePowers(std::string("b1_") + c.mission)) {
            EXPECT_NEAR(authored, *enemy, 0.5f) << "the map's battle event weighs the mission's own army";
        }
    }
    EXPECT_EQ(kDangers[6].row, last) << "Velisande's battle is the table's last grade";
    EXPECT_EQ(std::end(kDangers)[-1].row, last) << "and so is Hallgrim's";
}

// The experience of a won battle: what the enemy's creatures weigh, all of them lost.
std::int32_t VictoryXP(const std::string& scene) {
    float light = 0;
    if (auto file = engine::Resources::LoadJson("scenes/" + scene))
        contenttest::WalkObjects(*file, scene, "", [&](const contenttest::FoundObject& found) {
            const json* builder = contenttest::Component(*found.object, "CreatureStackBuilder");
            if (!builder) return;
            const std::string creature = builder->value("creature", "");
            if (const CreatureMetadata* kind = CreatureMetadata::Find(creature.substr(creature.rfind('/') + 1)))
                light += static_cast<float>(builder->value("count", 1) * kind->leadership);
        });
    return Kestrava::BattleRewards::CalculateXPReward(light, Kestrava::BattleResult::WinXPFactor);
}

TEST_F(CampaignMissionsContentTest, TheCampaignsBattlesCarryTheHeroThroughTheLevelTableToTheTopLevel) {
    CreatureMetadata::PreloadCreatureMetadata();
    const auto& levels = Kestrava::Tome1::GameData::Tables::Levels();
    const auto levelAt = [&](std::int32_t xp) {
        std::int32_t level = 1;
        while (level < Kestrava::Tome1::GameData::Tables::MaxLevel && xp >= levels[static_cast<std::size_t>(level)].XP) ++level;
        return level;
    };
    std::int32_t xp = 0;
    std::size_t checked = 0;
    for (const char* mission : kCampaign) {
        SCOPED_TRACE(mission);
        for (const DangerCase& c : kDangers)
            if (std::string(c.mission) == mission) {
                EXPECT_EQ(levelAt(xp), c.level) << "the level the hero has reached with " << xp << " experience";
                ++checked;
            }
        const std::int32_t won = VictoryXP(std::string("b1_") + mission);
        EXPECT_GT(won, 1) << "the battle's army is there";
        xp += won;
    }
    EXPECT_EQ(checked, std::size(kDangers));
    EXPECT_EQ(levelAt(xp), Kestrava::Tome1::GameData::Tables::MaxLevel) << "the final battle reaches the top level, " << xp;
}

TEST_F(CampaignMissionsContentTest, TheFixedLevelUpPairsReachTheTopLevelWithinTheAttributeTable) {
    Kestrava::Tome1::GameData::Player hero;
    std::map<Kestrava::GameData::PlayerAttribute, int> offered;
    for (std::int32_t level = 1; level < Kestrava::Tome1::GameData::Tables::MaxLevel; ++level) {
        Kestrava::GameData::PlayerAttribute a = {}, b = {};
        ASSERT_EQ(hero.GetAttributesToLevelUp(level, a, b), 2) << "level " << level << " has its fixed pair";
        EXPECT_NE(a, b);
        ++offered[a];
        ++offered[b];
    }
    // Whichever of each pair the player takes, no attribute is raised past the attribute table's last level.
    for (const auto& [attribute, times] : offered)
        EXPECT_LE(times, Kestrava::Tome1::GameData::Tables::MaxAttributeLevel) << static_cast<int>(attribute);
}

TEST_F(CampaignMissionsContentTest, EveryRoutineAndMissionTheMapNamesExistsAndTheChaptersMainStoriesAreOnIt) {
    auto map = engine::Resources::LoadJson("Tome 1/WorldMap/Map");
    auto build = engine::Resources::LoadJson("scenes/build");
    ASSERT_TRUE(map && build);
    std::set<std::string> scenes;
    for (const json& scene : build->value("scenes", json::array())) scenes.insert(scene.get<std::string>());
    engine::Object* o = engine::Object::Create("Story");
    auto* script = o->AddComponent<Kestrava::Tome1::WorldMapScript>();
    std::set<std::string> named;
    contenttest::WalkObjects(*map, "Map", "", [&](const contenttest::FoundObject& found) {
        for (const json& c : (*found.object)["components"]) {
            const std::string type = c.value("type", "");
            if (type == "BattleEvent" || type == "DungeonBattleEvent") {
                const std::string level = c.value("levelName", "");
                EXPECT_TRUE(scenes.count(level.starts_with("b1_") ? level : "b1_" + level)) << found.path << ": " << level;
            }
            for (const char* hook : {"onFire", "onComplete", "onSelect", "onBuy"}) {
                const std::string name = c.value(hook, "");
                if (name.empty()) continue;
                EXPECT_TRUE(script->Has(name)) << found.path << " " << hook << ": " << name;
                named.insert(name);
            }
        }
    });
    for (const auto chapter : {Kestrava::SecondChapter(), Kestrava::ThirdChapter()})
        for (const Kestrava::StoryRoutine& row : chapter)
            if (row.name.starts_with("ChatH")) {
                EXPECT_TRUE(named.count(std::string(row.name))) << row.name << " is on no event of the map";
            }
    engine::Destroy(o);
}

TEST_F(CampaignMissionsContentTest, TheFinalBattlesVictoryRunsTheEnding) {
    const std::map<std::string, Mission> missions = Missions();
    const auto final = missions.find("b1_mission3_9");
    ASSERT_NE(final, missions.end());
    ASSERT_EQ(final->second.scriptReferences.size(), 1u);
    EXPECT_EQ(final->second.scriptReferences[0].value("onWin", ""), Kestrava::Tome1::Mission3_9Script::CompleteGameRoutine);
    engine::Object* o = engine::Object::Create("Ending");
    auto* script = o->AddComponent<Kestrava::Tome1::Mission3_9Script>();
    EXPECT_TRUE(script->HasRoutine(Kestrava::Tome1::Mission3_9Script::CompleteGameRoutine));
    engine::Destroy(o);
    // No other battle ends the game.
    for (const auto& [name, m] : missions)
        for (const json& reference : m.scriptReferences)
            if (name != "b1_mission3_9") {
                EXPECT_NE(reference.value("onWin", ""), Kestrava::Tome1::Mission3_9Script::CompleteGameRoutine) << name;
            }
}

}  // namespace
