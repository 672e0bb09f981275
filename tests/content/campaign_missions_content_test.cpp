// The battle missions of the build: every enemy stack names a kind the catalogue has, with creatures in it;
// the second and third chapters' battles rise in power along each chapter's main road to a battle with its
// boss; the campaign's battles, won once each in the story's order, carry the hero through the level table (the
// dangers they have on the way are chapter_missions_content_test's); the final battle's victory runs the game's
// ending, a routine its script has.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/result/battle_result.h"
#include "campaign/story/mission3_9_script.h"
#include "campaign/story/story_table.h"
#include "campaign/story/tome1_world_map_script.h"
#include "engine/core/object.h"
#include "model/catalogue/creature_metadata.h"
#include "model/data/tables.h"
#include "model/tome1/tome1_tables.h"
#include "tests/content/chapter_armies.h"

using contenttest::json;
using Kestrava::GameData::CreatureMetadata;

namespace {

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
    for (const auto& [chapter, count] :
         std::vector<std::pair<std::string, int>>{{"b1_mission2_", 7}, {"b1_mission3_", 9}}) {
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
        while (level < Kestrava::Tome1::GameData::Tables::MaxLevel && xp >= levels[static_cast<std::size_t>(level)].XP)
            ++level;
        return level;
    };
    // Every battle of the campaign in the order the story brings the hero to it, each won once; the later
    // chapters' armies are weighed at the level the hero has reached there (the first chapter's at the levels
    // its own table sets).
    std::int32_t xp = 0;
    for (const auto chapter : contenttest::kChapters)
        for (const contenttest::ChapterBattle& battle : chapter) {
            SCOPED_TRACE(battle.scene);
            if (chapter.data() != contenttest::kFirstChapter) {
                EXPECT_EQ(levelAt(xp), battle.level) << "the level the hero has reached with " << xp << " experience";
            }
            const std::int32_t won = VictoryXP(battle.scene);
            EXPECT_GT(won, 1) << "the battle's army is there";
            xp += won;
        }
    EXPECT_EQ(levelAt(xp), Kestrava::Tome1::GameData::Tables::MaxLevel)
        << "the final battle reaches the top level, " << xp;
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
                EXPECT_TRUE(scenes.count(level.starts_with("b1_") ? level : "b1_" + level))
                    << found.path << ": " << level;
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
    EXPECT_EQ(final->second.scriptReferences[0].value("onWin", ""),
              Kestrava::Tome1::Mission3_9Script::CompleteGameRoutine);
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
