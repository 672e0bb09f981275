// The computer player on a board made in code (tests/battle/made_battle.h) with the forest's enemies where
// the forest mission stands them: the battle runs to its first decision and is held there by a state that
// decides nothing, so a test can put stacks where it wants, make one of them the acting stack and ask the
// computer player's operations about it.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "battle/ai/ai_logic_state.h"
#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "battle/battle_state.h"
#include "engine/core/resources.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/made_battle.h"
#include "tests/battle/scripted_battle.h"

namespace aitest {

using Kestrava::AILogicState;
using Kestrava::BattleScene;
using Kestrava::BattleScenePlayerAction;
using Kestrava::CreatureStack;
using Kestrava::FieldTile;
using Kestrava::PossibleAction;
using Kestrava::PossibleActionSpecial;
using VoTech::IntVector2;

// Holds the battle in its first decision.
class HoldState final : public Kestrava::BattleStateBase {
public:
    engine::Routine Logic() override {
        ++asks;
        while (hold) co_yield engine::NextFrame{};
        scene->decision().Choose(BattleScenePlayerAction::Defend);
    }
    int asks = 0;
    bool hold = true;
};

class AiTest : public battletest::BattleTest {
protected:
    // The hero leads these stacks (kind and count), standing where a mission's army slots 0, 1, ... stand,
    // against the forest's orcs, wolves, bandits and bandits' archers; the battle waits in its first decision.
    void Begin(const std::vector<std::pair<std::string, int>>& army) {
        static const IntVector2 slots[] = {{2, 3}, {2, 4}, {1, 2}, {3, 5}, {1, 1}, {3, 6}, {0, 0}};
        std::vector<madebattle::Stack> hero;
        for (std::size_t i = 0; i < army.size() && i < std::size(slots); ++i)
            hero.push_back({army[i].first, army[i].second, slots[i]});
        const std::vector<madebattle::Stack> enemy = {
            {"Orc", 6, {10, 3}}, {"Wolf", 4, {11, 4}}, {"Bandit", 5, {10, 2}}, {"ArcherBandit", 3, {11, 5}}};
        engine::Resources::Override("scenes/ai_board", madebattle::Mission(hero, enemy).dump());
        battle = LoadMission("ai_board");
        ASSERT_NE(battle, nullptr);
        battle->turns().humanState = &hold;
        battle->turns().computerState = &hold;
        ASSERT_GE(FramesUntil([&] { return hold.asks > 0; }), 0);
        ai.scene = battle;
        ai.NewCreature();
        ai.ClearCandidates();
    }
    void TearDown() override {
        ai.NewCreature();
        ai.scene = nullptr;
        BattleTest::TearDown();
    }

    static std::string KindOf(const CreatureStack* stack) {
        const Kestrava::Creature* c = stack ? stack->creature() : nullptr;
        return c && c->metadata() ? c->metadata()->className : std::string();
    }
    // The first living stack of the kind.
    CreatureStack* Stack(const std::string& kind) const {
        for (CreatureStack* s : battle->aliveCreatures())
            if (KindOf(s) == kind) return s;
        ADD_FAILURE() << "no living " << kind;
        return nullptr;
    }
    FieldTile* Tile(IntVector2 at) const {
        FieldTile* tile = battle->field()->GetTileAtIndex(at);
        EXPECT_NE(tile, nullptr) << at.ToString();
        return tile;
    }
    // Every stack but these leaves the battle (dies).
    void OnlyThese(const std::vector<CreatureStack*>& keep) {
        const std::vector<CreatureStack*> living = battle->aliveCreatures();
        for (CreatureStack* s : living)
            if (std::find(keep.begin(), keep.end(), s) == keep.end()) s->Die(nullptr, nullptr, nullptr);
    }
    // These stacks stand where they are asked (never in row 6); every other living stack stands out of the
    // way in row 6, from its left end.
    void Place(const std::vector<std::pair<CreatureStack*, IntVector2>>& places) {
        const std::vector<CreatureStack*> living = battle->aliveCreatures();
        for (CreatureStack* s : living)
            if (FieldTile* tile = s->tile(); tile && tile->creature == s) tile->creature = nullptr;
        int x = 3;
        for (CreatureStack* s : living) {
            const bool placed = std::any_of(places.begin(), places.end(), [&](const auto& p) { return p.first == s; });
            if (!placed) battle->field()->AssignStackToTile(s, Tile({x++, 6}));
        }
        for (const auto& [stack, at] : places) battle->field()->AssignStackToTile(stack, Tile(at));
    }
    // The stack acts now: it is the battle's current stack and actor, its side the current one, and its
    // action map is made; the computer player takes its numbers.
    void Acting(CreatureStack* stack) {
        battle->roster().currentStack = stack;
        battle->roster().currentActor = stack;
        battle->roster().currentPlayer = dynamic_cast<Kestrava::BattlePlayer*>(stack->player());
        battle->search().CalculateActionMap(stack->GetActionPoints());
        ai.ClearCandidates();
        ai.PrepareFor(stack);
    }
    std::vector<std::string> Candidates() const {
        std::vector<std::string> out;
        for (const PossibleAction& a : ai.possibleActions()) out.push_back(a.ToString());
        return out;
    }

    BattleScene* battle = nullptr;
    HoldState hold;
    AILogicState& ai = AILogicState::instance();
};

}  // namespace aitest
