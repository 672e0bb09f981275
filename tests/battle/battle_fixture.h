// Battle tests: the first campaign's components in a fresh engine with a save folder of its own, stacks of
// the catalogue's kinds, and kinds a test serves beside them.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/stack_builders.h"
#include "engine/core/resources.h"
#include "framework/storage/default_storage.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/model/catalogue/catalogue_reset.h"
#include "tests/shell/comics_fixture.h"
#include "ui/unit_info_popup.h"

namespace battletest {

// A stack's starting count and what is left of it (0 for a dead stack).
struct Fate {
    std::int32_t start, left;
};

// Gives the side's stacks, in their order, their starting counts and what is left of them.
inline void Settle(const Kestrava::BattlePlayer& side, const std::vector<Fate>& fates) {
    ASSERT_EQ(side.totalArmy().size(), fates.size());
    for (std::size_t i = 0; i < fates.size(); ++i) {
        Kestrava::CreatureStack* stack = side.totalArmy()[i];
        stack->startCount = fates[i].start;
        stack->count = fates[i].left;
        stack->isDead = fates[i].left == 0;
    }
}

class BattleTest : public shelltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Kestrava::Testing::UnloadCatalogues();
        Kestrava::GameData::SaveManager::current()->UseStorage(
            std::make_unique<VoTech::DefaultStorage>(folder_.path().string()));
        Kestrava::GameData::Save::Reload();
        Kestrava::DungeonSession::Clear();
        // The forest's enemies were met before, so that their cards do not hold the battle's start-up.
        for (const char* kind : {"Orc", "Wolf", "Bandit", "ArcherBandit"})
            Kestrava::GameData::Save::Current()->Progress().encounteredCreatures.Add(kind);
    }
    void TearDown() override {
        Kestrava::DungeonSession::Clear();
        ScreenTest::TearDown();
        Kestrava::Testing::UnloadCatalogues();
    }

    // A stack of `count` creatures of a catalogue kind, outside any scene of the battle.
    Kestrava::CreatureStack* StackOf(const std::string& kind, std::int32_t count) {
        engine::Object* o = engine::Object::Create("Stack " + kind);
        auto* stack = o->AddComponent<Kestrava::CreatureStack>();
        EXPECT_NE(eng().Instantiate("Creatures/" + kind, {0, 0, 0}, o), nullptr) << kind;
        stack->count = count;
        return stack;
    }
    // Serves a copy of a catalogue kind under another name with its own leadership and boss flag, and
    // whatever `editCreature` changes in its "Creature" component.
    static void ServeKind(const std::string& copyOf, const std::string& name, std::int32_t leadership,
                          bool boss = false, const std::function<void(nlohmann::json& creature)>& editCreature = {}) {
        std::ifstream in(std::string(KESTRAVA_ASSETS_DIR) + "/Creatures/" + copyOf + ".json");
        nlohmann::json t = nlohmann::json::parse(in);
        t["name"] = name;
        for (auto& c : t["components"]) {
            if (c["type"] == "CreatureMetadata") {
                c["className"] = name;
                c["leadership"] = leadership;
                c["isBoss"] = boss;
            }
            if (c["type"] == "Creature" && editCreature) editCreature(c);
        }
        std::string text = t.dump();
        for (std::size_t at = text.find("\"" + copyOf + "/"); at != std::string::npos;
             at = text.find("\"" + copyOf + "/", at + 1))
            text.replace(at + 1, copyOf.size(), name);
        engine::Resources::Override("Creatures/" + name, text);
        Kestrava::GameData::CreatureMetadata::UnloadCatalogue();
    }
    static const Kestrava::GameData::CreatureMetadata* Kind(const std::string& name) {
        return Kestrava::GameData::CreatureMetadata::Find(name);
    }
    static void Equip(std::int32_t slot, const std::string& kind, std::int32_t count) {
        Kestrava::GameData::Save::Current()->Player().SetEquippedArmy(
            slot, std::make_shared<Kestrava::GameData::PlayerArmy>(Kestrava::GameData::PlayerArmy{Kind(kind), count}));
    }

    // Loads a mission scene and runs frames until its armies stand on the board; the scene's battle.
    Kestrava::BattleScene* LoadMission(const std::string& name = "b1_mission_forest") {
        EXPECT_TRUE(eng().LoadScene(name));
        EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == name; }), 0);
        Kestrava::BattleScene* battle = eng().FindComponent<Kestrava::BattleScene>();
        EXPECT_NE(battle, nullptr);
        if (!battle) return nullptr;
        EXPECT_GE(FramesUntil([&] { return battle->roster().armiesPlaced; }), 0);
        return battle;
    }
    // Frames until the condition holds (-1 past the limit), closing the cards of the kinds met for the first
    // time meanwhile.
    int UntilClosingCards(const std::function<bool()>& condition, int limit = 900) {
        return FramesUntil(
            [&] {
                for (VoTech::UnitInfoShortPopup* card : eng().FindComponents<VoTech::UnitInfoShortPopup>())
                    if (card->isReady()) card->Close();
                return condition();
            },
            limit);
    }
    // The forest mission's description, for a test to change and serve under another name.
    static nlohmann::json ForestMission() {
        return nlohmann::json::parse(
            std::ifstream(std::string(KESTRAVA_ASSETS_DIR) + "/scenes/b1_mission_forest.json"));
    }
    static nlohmann::json& MissionRoot(nlohmann::json& mission) {
        for (auto& root : mission["objects"])
            if (root["name"] == "Mission") return root;
        ADD_FAILURE() << "the mission has no Mission root";
        return mission;
    }

    int CountLogged(const std::string& part) const {
        int n = 0;
        for (const auto& line : logged)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }

private:
    platformtest::TempFolder folder_;
};

}  // namespace battletest
