// The battle missions of the build: every enemy stack names a kind the catalogue has, with creatures in it;
// the second and third chapters' battles rise in power along each chapter's main road to a battle with its
// boss; the final battle's victory runs the game's ending, a routine its script has.
#include <map>
#include <string>
#include <vector>

#include "campaign/story/mission3_9_script.h"
#include "engine/core/object.h"
#include "model/catalogue/creature_metadata.h"
#include "tests/content/content_fixture.h"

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
