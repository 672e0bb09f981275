// The set-up of a battle mission scene: the battle scene object placed, the sides bound to players, the
// hero's army slots and the enemy's builders turned into stacks on their tiles, dungeon slots packed by the
// placement table, and the scene scripts in priority order.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_scene_builder.h"
#include "battle/scene_scripts.h"
#include "engine/core/component_registry.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/data/tables.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattlePlayer;
using Kestrava::BattleScene;
using Kestrava::CreatureStack;
using Kestrava::PlayerSide;

// Slot n's row on the board: the centre row, then outwards.
constexpr int SlotRows[] = {3, 4, 2, 5, 1, 6, 0};
// The tile a slot of the mission stands on: the hero's in the first column, the enemy's in the last.
VoTech::IntVector2 HeroTile(int slot) {
    const int row = SlotRows[slot];
    // The column index grows by one for two rows up, so a straight edge of the board has a slanted
    // index. Slot 0 is row 3 and gives {2, 3}; slot 1 is row 4 and gives {2, 4}; slot 6 is row 0
    // and gives {0, 0}.
    return {row % 2 ? (row + 1) / 2 : row / 2, row};
}
// The offset depends on the row's parity: an odd row ends 8 columns after the hero's tile, an even
// row 9. Slot 0, row 3, gives {10, 3} against the hero's {2, 3}; slot 1, row 4, gives {11, 4}
// against {2, 4}.
VoTech::IntVector2 EnemyTile(int slot) {
    const int row = SlotRows[slot];
    return {row % 2 ? (row + 17) / 2 : (row + 18) / 2, row};
}

// A scene script whose priority is a plain field, so a test can set it after the component has
// been added.
class ScriptWithPriority final : public Kestrava::BattleSceneScript {
public:
    int priority() const override { return value; }
    int value = 0;
};

class SceneSetupTest : public battletest::BattleTest {
protected:
    // Turns a side's army into lines such as "Peasant x12 at" plus the tile index, in the order of
    // totalArmy(), so one comparison covers kind, count, tile and order. A stack without a tile
    // reads "none" instead of dereferencing null.
    static std::vector<std::string> Describe(const BattlePlayer& player) {
        std::vector<std::string> out;
        for (CreatureStack* stack : player.totalArmy()) {
            const auto* tile = stack->tile();
            out.push_back(stack->object()->name() + " x" + std::to_string(stack->count) + " at " +
                          (tile ? tile->index().ToString() : std::string("none")));
        }
        return out;
    }
    // Must build the same text as Describe, since the two are compared as strings.
    static std::string At(const std::string& what, VoTech::IntVector2 tile) { return what + " at " + tile.ToString(); }
};

TEST_F(SceneSetupTest, TheMissionPutsBothArmiesOnTheirTiles) {
    Equip(0, "Peasant", 12);
    Equip(2, "Archer", 5);
    Equip(4, "Footman", 500);  // more than the hero can lead
    // The cap is read from the current save, so the expected count follows the hero's leadership
    // and is no fixed number.
    const std::int32_t footmen = Kind("Footman")->MaxCreaturesFor(Kestrava::GameData::Save::Current()->Player());
    BattleScene* battle = LoadMission();
    ASSERT_NE(battle, nullptr);
    // An assertion that stops the test, because the next two lines index the players.
    ASSERT_EQ(battle->roster().players.size(), 2u);
    BattlePlayer* hero = battle->roster().players[0].get();
    BattlePlayer* enemy = battle->roster().players[1].get();
    EXPECT_EQ(hero->playerSide(), PlayerSide::Player);
    EXPECT_FALSE(hero->onRightSide());
    EXPECT_EQ(enemy->playerSide(), PlayerSide::Enemy);
    EXPECT_TRUE(enemy->onRightSide());
    // Slots 1 and 3 were not equipped, so the stacks of slots 0, 2 and 4 follow each other in the
    // army yet keep the tiles of their own slot numbers.
    EXPECT_EQ(Describe(*hero), (std::vector<std::string>{At("Peasant x12", HeroTile(0)), At("Archer x5", HeroTile(2)),
                                                         At("Footman x" + std::to_string(footmen), HeroTile(4))}));
    ASSERT_EQ(enemy->totalArmy().size(), 4u);
    const char* kinds[] = {"Orc", "Wolf", "Bandit", "ArcherBandit"};
    for (int i = 0; i < 4; ++i) {
        CreatureStack* stack = enemy->totalArmy()[static_cast<std::size_t>(i)];
        EXPECT_EQ(stack->object()->name(), kinds[i]);
        ASSERT_NE(stack->tile(), nullptr);
        EXPECT_EQ(stack->tile()->index(), EnemyTile(i)) << kinds[i];
        EXPECT_TRUE(stack->initialized);
        EXPECT_GE(stack->count, 1);
    }
    // The slots the hero's army leaves empty are gone, and no builder is left.
    EXPECT_EQ(eng().FindComponents<Kestrava::CreatureStackBuilderBase>(true).size(), 0u);
    // Three stacks of the hero plus four of the enemy; a stack left over from an empty hero slot
    // would raise the count.
    EXPECT_EQ(eng().FindComponents<CreatureStack>().size(), 7u);
    EXPECT_EQ(Kestrava::BattleSeam::current(), &battle->seam());
    EXPECT_EQ(battle->field()->transform().position().z, Kestrava::BattleSceneBuilder::FieldZ);
}

TEST_F(SceneSetupTest, TheEnemyArmyIsScaledToTheDifficultyAndTheHerosIsNot) {
    Equip(0, "Peasant", 12);
    auto& progress = Kestrava::GameData::Save::Current()->Progress();
    const auto table = Kestrava::GameData::Save::Current()->Player().DifficultyTable();
    // Has to come before LoadMission, which builds the armies under the difficulty set at that
    // time.
    progress.SetDifficulty(2);  // hard
    BattleScene* battle = LoadMission();
    ASSERT_NE(battle, nullptr);
    std::int32_t power = 0;
    // Compares the summed power rather than counts, since the army holds four kinds of different
    // worth.
    for (CreatureStack* stack : battle->roster().players[1]->totalArmy()) power += stack->power();
    // Authored: 6 orcs, 4 wolves, 5 bandits, 3 archer bandits.
    const std::int32_t authored = 6 * 25 + 4 * 8 + 5 * 10 + 3 * 12;
    const auto& hard = table[2];
    const std::int32_t leadership = Kestrava::GameData::Save::Current()->Player().GetAttributeValue(
        Kestrava::GameData::PlayerAttribute::Leadership);
    // The extra part is the minimum factor while the authored power is below the row's leadership
    // limit and the maximum factor from the limit on. The authored sum is 150 + 32 + 50 + 36 =
    // 268.
    float extra = hard.armyExtraMinFactor;
    if (authored >= hard.armyExtraMaxLeadership) extra = hard.armyExtraMaxFactor;
    const float factor = hard.armyFactor + extra + hard.GetArmyExtraFactorForLeadership(leadership);
    // A factor of exactly 1 would leave the power as authored, and neither strict comparison below
    // could hold.
    ASSERT_NE(factor, 1.0f) << "the hard row should scale this army";
    if (factor > 1) {
        EXPECT_GT(power, authored);
    } else {
        EXPECT_LT(power, authored);
    }
    // The hero's 12 peasants stay 12 on the same difficulty that changes the enemy.
    EXPECT_EQ(battle->roster().players[0]->totalArmy().front()->count, 12);
}

TEST_F(SceneSetupTest, DungeonSlotsFollowThePlacementTableForOneToSevenUnits) {
    // A mission whose enemy stands in seven dungeon slots numbered like the hero's.
    nlohmann::json mission = ForestMission();
    // Only the side named Enemy is rewritten, and its authored children are dropped first so that
    // the seven dungeon slots are its whole army.
    for (auto& side : MissionRoot(mission)["children"]) {
        if (side["name"] != "Enemy") continue;
        side["children"] = nlohmann::json::array();
        for (int slot = 0; slot < 7; ++slot) {
            const int row = SlotRows[slot];
            // Slot positions step 64 per row, with even rows 50 further right. Slot 0, row 3, lies
            // at (400, 20) and slot 6, row 0, at (450, -172).
            side["children"].push_back({{"name", "Slot " + std::to_string(slot)},
                                        {"position", {row % 2 ? 400 : 450, -172 + 64 * row, 0}},
                                        {"components", {{{"type", "DungeonEnemySlot"}, {"slotNumber", slot}}}}});
        }
    }
    Kestrava::GameData::Save::Current()->Progress().SetDifficulty(1);
    for (int units = 1; units <= 7; ++units) {
        // The session accessors return references, so these assignments change shared state that
        // the mission load then reads; they must be set again before each load.
        Kestrava::DungeonSession::enemyArmy() =
            std::vector<const Kestrava::GameData::CreatureMetadata*>(static_cast<std::size_t>(units), Kind("Wolf"));
        Kestrava::DungeonSession::minLeadership() = 80;
        Kestrava::DungeonSession::maxLeadership() = 80;
        const std::string name = "b1_mission_dungeon_" + std::to_string(units);
        // Each unit count gets a scene name of its own for the same mission text.
        engine::Resources::Override("scenes/" + name, mission.dump());
        BattleScene* battle = LoadMission(name);
        ASSERT_NE(battle, nullptr);
        std::set<std::string> expected, placed;
        // The sets ignore the order of the stacks, but two stacks sharing a tile would collapse
        // into one entry and miss an expected tile.
        for (std::int32_t slot : Kestrava::GameData::Tables::UnitPlacementFor(units))
            expected.insert(EnemyTile(slot).ToString());
        for (CreatureStack* stack : battle->roster().players[1]->totalArmy()) {
            ASSERT_NE(stack->tile(), nullptr);
            placed.insert(stack->tile()->index().ToString());
        }
        EXPECT_EQ(placed, expected) << units << " units";
    }
}

TEST_F(SceneSetupTest, ADungeonKindWithoutLeadershipMakesNoStack) {
    // Shade is served with a leadership of 0, a number that cannot divide the army's leadership
    // into a count.
    ServeKind("Wolf", "Shade", 0);
    Kestrava::DungeonSession::enemyArmy() =
        std::vector<const Kestrava::GameData::CreatureMetadata*>{Kind("Shade"), Kind("Wolf")};
    Kestrava::DungeonSession::minLeadership() = 100;
    Kestrava::DungeonSession::maxLeadership() = 100;
    engine::Object* slots = engine::Object::Create("Enemy");
    for (int slot : {1, 2}) {
        engine::Object* o = engine::Object::Create("Slot", slots);
        o->AddComponent<Kestrava::DungeonEnemySlot>()->slotNumber = slot;
    }
    // The player is added to the parent of the slots, and LoadArmy is called by hand because no
    // mission is loaded here.
    auto* player = slots->AddComponent<BattlePlayer>();
    player->LoadArmy();
    ASSERT_EQ(player->totalArmy().size(), 1u);
    // Integer division: 100 leadership at 8 for a wolf makes 12, with the rest of 4 unused. The
    // whole 100 goes to the wolves, not half of it.
    EXPECT_EQ(player->totalArmy()[0]->count, 100 / 8);
    EXPECT_GE(CountLogged("Shade has a leadership of 0"), 1);
}

TEST_F(SceneSetupTest, ScriptsRunInPriorityOrderTheBuildersFirstAmongEquals) {
    engine::ComponentRegistry::Register<ScriptWithPriority>("ScriptWithPriority");
    engine::Object* builder = engine::Object::Create("Builder");
    engine::Object* scene = engine::Object::Create("Scene");
    std::vector<Kestrava::BattleSceneScriptBase*> own, onScene;
    // The middle script has the lowest value and must come first; the two zeros show that equals
    // keep the order in which they were added.
    for (int p : {0, -1, 0}) {
        auto* s = builder->AddComponent<ScriptWithPriority>();
        s->value = p;
        own.push_back(s);
    }
    // Keeps the default priority 0, so it ties with two of the builder's scripts and has to follow
    // them.
    auto* last = scene->AddComponent<ScriptWithPriority>();
    onScene.push_back(last);
    const auto ordered = Kestrava::BattleSceneBuilder::OrderScripts(own, onScene);
    EXPECT_EQ(ordered, (std::vector<Kestrava::BattleSceneScriptBase*>{own[1], own[0], own[2], last}));
}

}  // namespace

namespace {

// A script with one routine that can be started by name; the counter shows whether it ran to its
// end and how often.
class NamedRoutines final : public Kestrava::Script {
public:
    NamedRoutines() {
        // Registered in the constructor, so the name is known as soon as the component exists. The
        // lambda holds this, so the routine may only be started while the script lives.
        RegisterRoutine("Greet", std::function<engine::Routine()>([this] { return Greet(); }));
    }
    int greeted = 0;

private:
    engine::Routine Greet() {
        // Waiting a frame keeps the routine unfinished right after its start, which lets the test
        // tell a running handle from a finished one.
        co_yield engine::NextFrame{};
        ++greeted;
    }
};

class SetUpPartsTest : public battletest::BattleTest {};

TEST_F(SetUpPartsTest, AnInactiveOrDecliningBuilderAddsNoStack) {
    engine::Object* army = engine::Object::Create("Army");
    engine::Object* hidden = eng().Instantiate("Creatures/Wolf", {0, 0, 0}, army);
    hidden->AddComponent<Kestrava::CreatureStackBuilder>()->count = 3;
    // Switched off after the builder is added; its 3 wolves would otherwise make a second stack.
    hidden->SetActive(false);
    engine::Object* empty = engine::Object::Create("Empty", army);
    empty->AddComponent<Kestrava::CreatureStackBuilder>();  // no creature and no template
    engine::Object* shown = engine::Object::Create("Shown", army);
    auto* builder = shown->AddComponent<Kestrava::CreatureStackBuilder>();
    builder->creature = "Creatures/Wolf";
    builder->count = 4;
    auto* player = army->AddComponent<BattlePlayer>();
    player->LoadArmy();
    ASSERT_EQ(player->totalArmy().size(), 1u);
    EXPECT_EQ(player->totalArmy()[0]->count, 4);
    EXPECT_EQ(player->totalArmy()[0]->object()->name(), "Wolf");
    // A freshly loaded army has no dead stacks, so both lists hold the same stacks in the same
    // order.
    EXPECT_EQ(player->aliveArmy(), player->totalArmy());
    EXPECT_FALSE(player->adjustArmyToDifficulty()) << "a side is the hero's until it is told otherwise";
}

TEST_F(SetUpPartsTest, AScriptReferenceRunsTheNamedRoutineAndHandsBackNoneWithoutAName) {
    engine::Object* o = engine::Object::Create("Scripts");
    auto* script = o->AddComponent<NamedRoutines>();
    auto* reference = o->AddComponent<Kestrava::BattleSceneScriptReference>();
    reference->onStart = "Greet";
    // Neither phase has a routine name and the script is still unset, yet both hand back a
    // finished handle, so a caller can wait on them without a check.
    EXPECT_TRUE(reference->DoConfigure().finished());
    EXPECT_TRUE(reference->DoShow().finished());
    reference->script = script;
    engine::WaitHandle started = reference->DoStart();
    EXPECT_FALSE(started.finished());
    Frames(3);
    EXPECT_TRUE(started.finished());
    EXPECT_EQ(script->greeted, 1);
    // The script is set by now, but the win phase has no name, so there is still nothing to wait
    // for.
    EXPECT_TRUE(reference->DoWin().finished());
}

TEST_F(SetUpPartsTest, PlaceablesWithoutANeutralArmyMakeTheNeutralSide) {
    // Only the enemy carries a BattlePlayer, and no neutral army is named. Three players are
    // expected all the same: the left side, the right side and one on the placeables object.
    const std::string scene = R"({"objects": [
      {"name": "Board", "components": [{"type": "Field", "tileWidth": 100, "tileHeight": 84, "tileThickness": 44,
        "rows": 3, "columns": 4, "tilePrototype": "Battle/FieldTile"}]},
      {"name": "Mission", "components": [{"type": "BattleSceneBuilder", "battleSceneTemplate": "Battle/BattleScene",
        "field": {"ref": "Board"}, "leftArmy": {"ref": "Mission/Hero"}, "rightArmy": {"ref": "Mission/Enemy"},
        "placeables": {"ref": "Mission/Things"}}],
       "children": [{"name": "Hero"}, {"name": "Enemy", "components": [{"type": "BattlePlayer"}]}, {"name": "Things"}]}]})";
    eng().LoadSceneNow("sides", nlohmann::json::parse(scene));
    auto* builder = eng().FindComponent<Kestrava::BattleSceneBuilder>();
    ASSERT_NE(builder, nullptr);
    BattleScene* battle = builder->scene();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->object()->parent(), builder->object());
    ASSERT_EQ(battle->roster().players.size(), 3u);
    EXPECT_EQ(battle->roster().players[2]->object()->name(), "Things");
    EXPECT_EQ(battle->roster().players[2]->playerSide(), PlayerSide::Neutral);
    EXPECT_FALSE(battle->roster().players[1]->onRightSide()) << "an authored enemy keeps its side of the board";
    EXPECT_EQ(battle->roster().placeables.get(), battle->roster().players[2]->object());
}

}  // namespace
