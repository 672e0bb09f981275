// The battle log's lines.
#include "battle/log/battle_log.h"

#include <algorithm>

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "engine/core/log.h"
#include "model/board/creature_stack.h"
#include "model/board/field_tile.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"

namespace Kestrava {
namespace {

// A side code outside the named cases falls past the switch and is printed as a number, so 7 gives
// "side 7". A missing stack and a stack without a player both give "no side".
std::string SideName(const CreatureStack* stack) {
    const IBattlePlayer* player = stack ? stack->player() : nullptr;
    if (!player) return "no side";
    switch (static_cast<PlayerSide>(player->side())) {
        case PlayerSide::Player: return "hero";
        case PlayerSide::Enemy: return "enemy";
        case PlayerSide::Neutral: return "neutral";
    }
    return "side " + std::to_string(player->side());
}

// Covers the same decisions as IsLogged. One added only there would still get a line, but it would
// read "decides" and the enum's number.
std::string DecisionText(BattleScenePlayerAction decision) {
    switch (decision) {
        case BattleScenePlayerAction::Exit: return "leaves the battle";
        case BattleScenePlayerAction::Move: return "moves";
        case BattleScenePlayerAction::Wait: return "waits";
        case BattleScenePlayerAction::Defend: return "defends";
        case BattleScenePlayerAction::Action: return "acts";
        case BattleScenePlayerAction::Activate: return "activates";
        default: return "decides " + std::to_string(static_cast<int>(decision));
    }
}

}  // namespace

bool BattleLog::IsLogged(BattleScenePlayerAction decision) {
    switch (decision) {
        case BattleScenePlayerAction::Exit:
        case BattleScenePlayerAction::Move:
        case BattleScenePlayerAction::Wait:
        case BattleScenePlayerAction::Defend:
        case BattleScenePlayerAction::Action:
        case BattleScenePlayerAction::Activate: return true;
        default: return false;
    }
}

// The number is the stack's position in the battle's current list, so it is stable only while that
// list keeps its order. A stack outside the list gets its name alone.
std::string BattleLog::NameOf(BattleScene& scene, const CreatureStack* stack) {
    if (!stack) return "nobody";
    const std::vector<CreatureStack*> all = scene.totalCreatures();
    const auto at = std::find(all.begin(), all.end(), stack);
    const Creature* c = stack->creature();
    const GameData::CreatureMetadata* kind = c ? c->metadata() : nullptr;
    const std::string name = kind ? kind->className : stack->object()->name();
    if (at == all.end()) return name;
    return name + "#" + std::to_string(at - all.begin());
}

// Must run before the decision is carried out, while the current stack and action are still the
// ones it concerns. Names are turned into text here, so Line does not depend on what the battle
// selects next.
BattleLog::Before BattleLog::Take(BattleScene& scene) {
    Before before;
    before.decision = scene.decision().action();
    before.logged = IsLogged(before.decision);
    if (!before.logged) return before;
    before.round = scene.currentRound();
    CreatureStack* stack = scene.roster().currentStack.get();
    before.stack = NameOf(scene, stack);
    before.side = SideName(stack);
    const FieldTile* tile = scene.decision().target();
    if (before.decision == BattleScenePlayerAction::Action) {
        const ActionBase* action = scene.turns().currentAction.get();
        before.action = action ? (action->className.empty() ? std::string("an action") : action->className) : "nothing";
    }
    // A tile set alongside a wait, a defence or an exit is ignored, so those lines name no target.
    if (tile &&
        (before.decision == BattleScenePlayerAction::Move || before.decision == BattleScenePlayerAction::Action ||
         before.decision == BattleScenePlayerAction::Activate)) {
        before.target = tile->index().ToString();
        if (const CreatureStack* onTile = tile->creature.get(); onTile && onTile != stack)
            before.target += " " + NameOf(scene, onTile);
    }
    // Dead stacks are entered as 0 rather than skipped, because Line pairs the lists by position;
    // a gap would charge one stack's losses to another.
    for (CreatureStack* s : scene.totalCreatures()) {
        const bool alive = engine::Ref<CreatureStack>(s) && !s->isDead;
        before.hitPoints.push_back(alive ? s->totalHitPoints() : 0);
        before.counts.push_back(alive ? s->count : 0);
    }
    return before;
}

// Compares the snapshot with the stacks as they stand now, so the decision's effects must be
// finished. A stack going from 50 hit points and 5 creatures to 38 and 4 adds 12 to the damage, 1
// to the deaths and "Orc#7 -12 hp -1" to the brackets.
std::string BattleLog::Line(BattleScene& scene, const Before& before) {
    if (!before.logged) return {};
    std::string line = std::string(Prefix) + "round " + std::to_string(before.round) + ", " + before.stack + " (" +
                       before.side + ") " + DecisionText(before.decision);
    if (!before.action.empty()) line += " " + before.action;
    if (!before.target.empty())
        line += (before.decision == BattleScenePlayerAction::Move ? " to " : " at ") + before.target;
    std::int64_t damage = 0, deaths = 0;
    std::string losses;
    const std::vector<CreatureStack*> all = scene.totalCreatures();
    // A stack appended since the snapshot has nothing to be compared with and is left out.
    for (std::size_t i = 0; i < all.size() && i < before.hitPoints.size(); ++i) {
        CreatureStack* s = all[i];
        const bool alive = engine::Ref<CreatureStack>(s) && !s->isDead;
        const std::int32_t hp = alive ? s->totalHitPoints() : 0;
        const std::int32_t count = alive ? s->count : 0;
        // Gains count as 0, so healing one stack cannot hide damage to another: 30 hit points
        // rising to 45 give 0, not -15.
        const std::int64_t lost = std::max<std::int64_t>(0, static_cast<std::int64_t>(before.hitPoints[i]) - hp);
        const std::int64_t died = std::max<std::int64_t>(0, static_cast<std::int64_t>(before.counts[i]) - count);
        if (lost == 0 && died == 0) continue;
        damage += lost;
        deaths += died;
        losses += (losses.empty() ? "" : ", ") + NameOf(scene, s) + " -" + std::to_string(lost) + " hp -" +
                  std::to_string(died);
    }
    line += ": damage " + std::to_string(damage) + ", deaths " + std::to_string(deaths);
    if (!losses.empty()) line += " (" + losses + ")";
    return line;
}

void BattleLog::Write(BattleScene& scene, const Before& before) {
    if (const std::string line = Line(scene, before); !line.empty()) engine::Log::Info(line);
}

}  // namespace Kestrava
