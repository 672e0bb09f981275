// The computer player's life cycle, the execution of one choice over several calls, the top-level choice
// with its strength comparison and offensive test, and the weighted pick.
#include "battle/ai/ai_logic_state.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>
#include <string>

#include "battle/battle_player.h"
#include "battle/battle_scene.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/run_context.h"
#include "model/actions/action_ranged.h"
#include "model/actions/board_search.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "model/rules/weighted_pick.h"

namespace Kestrava {
namespace {

// What the execution routine yields to ask for a fresh decision within the same call.
struct DecideAgain {};

// Ordinary waits are yielded as other kinds of value, so both the variant's alternative and the
// type inside the any must match.
bool IsDecideAgain(engine::Routine& routine) {
    const auto* value = std::get_if<std::any>(&routine.current());
    return value && value->type() == typeid(DecideAgain);
}

// A missing stack, creature or catalogue entry counts as 0, so callers can add the result up
// without checks.
std::int32_t LeadershipOf(const CreatureStack* stack) {
    const Creature* c = stack ? stack->creature() : nullptr;
    const GameData::CreatureMetadata* kind = c ? c->metadata() : nullptr;
    return kind ? kind->leadership : 0;
}

std::string TileName(const FieldTile* tile) { return tile ? tile->index().ToString() : "none"; }

std::string CreatureName(const CreatureStack* stack) {
    const Creature* c = stack ? stack->creature() : nullptr;
    const GameData::CreatureMetadata* kind = c ? c->metadata() : nullptr;
    if (kind) return kind->className;
    return stack ? stack->object()->name() : "nobody";
}

}  // namespace

// A special choice is named first, then the target, then the destination; a choice with both a
// target and a destination shows only its target.
std::string PossibleAction::ToString() const {
    const std::string weight = ",  " + std::to_string(priority) + "(" + debug + ")";
    switch (special) {
        case PossibleActionSpecial::Wait: return "Wait" + weight;
        case PossibleActionSpecial::Defend: return "Defend" + weight;
        case PossibleActionSpecial::Escape: return "Escape" + weight;
        case PossibleActionSpecial::None: break;
    }
    if (const FieldTile* tile = target.get()) {
        std::string text;
        if (const ActionBase* a = action.get(); a && !a->className.empty()) text = a->className + " -> ";
        const CreatureStack* stack = tile->creature.get();
        return text + (stack ? CreatureName(stack) : tile->object()->name()) + weight;
    }
    if (const FieldTile* tile = moveTo.get()) return tile->object()->name() + weight;
    return "nothing";
}

// The state belongs to one engine run, so a plan left half done does not carry over into the next
// run.
AILogicState& AILogicState::instance() {
    static engine::RunScoped<AILogicState> state;
    return state.get();
}

bool& AILogicState::debugAI() {
    static engine::RunScoped<bool> on;
    return on.get();
}

// Drops any half-executed plan, so that the next Think decides afresh instead of resuming steps
// meant for the previous stack. The retreat mark goes with it, which lets the new stack retreat
// once.
void AILogicState::NewCreature() {
    logic_.Reset();
    escaped_ = false;
}

// This routine ends after one step. Progress through a longer plan is kept in logic_ and picked up
// by the next call.
engine::Routine AILogicState::Logic() {
    Think();
    co_return;
}

void AILogicState::Think() {
    Think([this] { return Decide(); });
}

// Resumes the current plan up to its next yield, first making a plan if there is none. An ordinary
// yield returns and leaves the plan for the next call, a finished plan is dropped, and a
// DecideAgain yield drops the plan and decides anew within the same call.
void AILogicState::Think(const std::function<PossibleAction()>& decide) {
    if (!scene) return;
    for (int decisions = 0;;) {
        if (!logic_.valid()) {
            // A choice whose destination is the stack's own tile asks for a new decision without a
            // frame in between. If the same choice kept coming up, this loop would never end
            // without the limit.
            if (decisions == MaxDecisionsPerCall) {
                engine::Log::Warning("computer player: " + std::to_string(decisions) +
                                     " fresh decisions in one call; the stack skips its turn");
                Skip();
                return;
            }
            ++decisions;
            // Decide appends to the candidate lists, so what the previous decision left there must
            // go first.
            ClearCandidates();
            logic_ = ProcessAction(decide());
        }
        if (!logic_.Next()) {
            // The reset makes logic_ invalid, which is what tells the next call to decide again.
            logic_.Reset();
            return;
        }
        if (!IsDecideAgain(logic_)) return;
        logic_.Reset();
    }
}

void AILogicState::ClearCandidates() {
    possibleTargets_.clear();
    possibleActions_.clear();
}

// Gives up the stack's action. A stack that is already waiting defends, as it should not wait a
// second time. The scene must be set; Think returns early without one.
void AILogicState::Skip() {
    const CreatureStack* stack = scene ? scene->roster().currentStack.get() : nullptr;
    scene->decision().Choose(stack && stack->isWaiting ? BattleScenePlayerAction::Defend
                                                       : BattleScenePlayerAction::Wait);
}

// Sides are relative to the player whose turn it is, not to a fixed computer player. A null stack
// is neither ally nor enemy.
bool AILogicState::IsAlly(const CreatureStack* stack) const {
    return stack && scene && stack->player() == static_cast<IBattlePlayer*>(scene->roster().currentPlayer.get());
}

bool AILogicState::IsEnemy(const CreatureStack* stack) const { return stack && !IsAlly(stack); }

// A null player differs from the current one and would pass as an enemy, so PrepareFor sorts out
// null before it asks.
bool AILogicState::IsPlayerEnemy(const IBattlePlayer* player) const {
    return scene && player != static_cast<IBattlePlayer*>(scene->roster().currentPlayer.get());
}

FieldTile* AILogicState::moverTile() const {
    const CreatureStack* stack = mover_.get();
    return stack ? stack->tile() : nullptr;
}

// Gives null also when the stack belongs to a player of another type than BattlePlayer.
BattlePlayer* AILogicState::moverPlayer() const {
    const CreatureStack* stack = mover_.get();
    return stack ? dynamic_cast<BattlePlayer*>(stack->player()) : nullptr;
}

// Shortens a walk toward the tile to what the points allow. TrimPath rewrites x and y in place,
// and the caller's tile is replaced only on success; on false it still holds the old one.
bool AILogicState::Trim(FieldTile*& tile, std::int32_t points) {
    if (!tile || !scene || !scene->field()) return false;
    std::int32_t x = tile->index().x, y = tile->index().y;
    if (!scene->search().TrimPath(x, y, points)) return false;
    FieldTile* trimmed = scene->field()->GetTileAtIndex(x, y);
    if (!trimmed) return false;
    tile = trimmed;
    return true;
}

// Carries out one choice: first the optional move, then the walk toward the target, the selection
// of the action and the action itself. Each step hands a decision to the scene and yields a frame
// before the next builds on it. The choice is taken by value because the routine outlives the call
// that created it.
engine::Routine AILogicState::ProcessAction(PossibleAction choice) {
    CreatureStack* stack = scene->roster().currentStack.get();
    if (!stack) {
        Skip();
        co_return;
    }
    if (choice.special == PossibleActionSpecial::Wait) {
        scene->decision().Choose(BattleScenePlayerAction::Wait);
        co_return;
    }
    if (choice.special == PossibleActionSpecial::Defend) {
        scene->decision().Choose(BattleScenePlayerAction::Defend);
        co_return;
    }
    // The mark stays until NewCreature. It stops Decide from offering a second retreat and turns
    // on the holding back further down.
    if (choice.special == PossibleActionSpecial::Escape) escaped_ = true;
    const bool moveRequested = static_cast<bool>(choice.moveTo);
    FieldTile* moveTo = choice.moveTo.get();
    // A move to the stack's own tile is dropped, but moveRequested stays true, so without a target
    // the routine asks for a new decision rather than skipping.
    if (moveTo == stack->tile()) moveTo = nullptr;
    if (moveTo) {
        if (!Trim(moveTo, stack->GetActionPoints())) {
            Skip();
            co_return;
        }
        // Trimming may have replaced the destination with a nearer tile, so it is the trimmed tile
        // that has to be free.
        if (!moveTo->IsFreeFor(stack)) {
            Skip();
            co_return;
        }
        scene->decision().Aim(moveTo);
        scene->decision().Choose(BattleScenePlayerAction::Move);
        co_yield engine::NextFrame{};
        // The current stack is read again, since it may be gone or another one after the frame in
        // between.
        stack = scene->roster().currentStack.get();
        if (!stack) co_return;
    }

    // The target step.
    FieldTile* target = choice.target.get();
    if (!target) {
        // After a pure move, such as a retreat, the stack decides again with whatever it has left.
        // A choice with neither move nor target, like the empty one from a pick without
        // candidates, ends in Skip.
        if (moveRequested) co_yield DecideAgain{};
        else Skip();
        co_return;
    }
    Creature* creature = stack->creature();
    ActionBase* action = nullptr;
    bool special = false;
    // The chosen action counts as special only if it is in this creature's own list. With any
    // other action, or none, the default action is used.
    if (ActionBase* chosen = choice.action.get(); chosen && creature) {
        for (const auto& s : creature->specialActions)
            if (s.get() == chosen) special = true;
        if (special) action = chosen;
    }
    if (!special) {
        action = creature ? creature->GetDefaultAction() : nullptr;
        // For the default action an empty target tile means walking there. The routine ends after
        // the move, so the next call makes a new decision.
        if (!target->creature) {
            if (!target->IsFreeFor(stack)) {
                Skip();
                co_return;
            }
            FieldTile* walkTo = target;
            Trim(walkTo, stack->GetActionPoints());
            scene->decision().Aim(walkTo);
            scene->decision().Choose(BattleScenePlayerAction::Move);
            co_return;
        }
    }
    if (!action) {
        Skip();
        co_return;
    }
    action->UpdateState();
    FieldTile* from = nullptr;
    // The distance is what has to be walked before the action can reach the target: negative means
    // there is no way, 0 means from where the stack stands. The call also fills in the tile to
    // walk to.
    const std::int32_t d = action->GetDistanceToAct(target, from);
    if (d < 0) {
        Skip();
        co_return;
    }
    const std::int32_t points = stack->GetActionPoints();
    const CreatureStack* targetStack = target->creature.get();
    // Holding back after a retreat: a target that cannot be reached this turn and still acts this round is
    // awaited rather than walked at.
    if (choice.special == PossibleActionSpecial::None && escaped_ && !stack->isWaiting && d >= points && targetStack &&
        !targetStack->isWaitingOrder()) {
        const InitiativeLine& line = scene->roster().initiativeLine;
        bool inLine = false;
        for (std::size_t i = 1; i < line.size(); ++i)
            if (line.at(i) == static_cast<const IBattleSceneActor*>(targetStack)) inLine = true;
        // If the action can already hit the target from here, the stack does not hold back.
        if (inLine && !(action->IsAvailable() && action->CanTarget(target))) {
            scene->decision().Choose(BattleScenePlayerAction::Wait);
            co_return;
        }
    }
    if (d >= 1) {
        const bool actsNow = action->IsAvailable() && action->CanTarget(target);
        // With 5 points and a distance of 3 the stack walks up even if it could act from here. At
        // a distance of 7 it stays and acts if it can, else walks as far as its points allow. A
        // distance equal to the points counts as too far.
        if (d < points || !actsNow) {
            FieldTile* walkTo = from;
            if (!walkTo) {
                Skip();
                co_return;
            }
            Trim(walkTo, points);
            scene->decision().Aim(walkTo);
            scene->decision().Choose(BattleScenePlayerAction::Move);
            co_yield engine::NextFrame{};
        }
    }
    // The action has to be selected before it can be used: the scene gets a frame to take the
    // selection over, and only then is its current action read.
    scene->decision().Choose(special ? BattleScenePlayerAction::SelectSpecialAction
                                     : BattleScenePlayerAction::SelectDefaultAction);
    co_yield engine::NextFrame{};
    ActionBase* current = scene->turns().currentAction.get();
    // Everything is tested again on the action now selected, because the walk may have fallen
    // short of the target. In that case the stack skips instead of acting.
    if (current && current->IsAvailable() && current->CanTarget(target)) {
        scene->decision().Aim(target);
        scene->decision().Choose(BattleScenePlayerAction::Action);
    } else {
        Skip();
    }
}

// Gathers what the deciding methods read about the mover and its enemies, so it has to run before
// them in each decision. A null stack gives a null default action, default attributes and 0
// points. The scene must be set.
void AILogicState::PrepareFor(CreatureStack* stack) {
    decideEscape_ = true;
    mover_ = stack;
    Creature* creature = stack ? stack->creature() : nullptr;
    defaultAction_ = creature ? static_cast<ActionBase*>(creature->GetDefaultAction()) : nullptr;
    moverAttributes_ = stack ? stack->GetEffectiveAttributes() : GameData::CreatureAttributes{};
    moverActionPoints_ = stack ? stack->GetActionPoints() : 0;
    enemies_.Clear();
    for (const auto& player : scene->roster().players) {
        BattlePlayer* p = player.get();
        if (!p || !IsPlayerEnemy(p)) continue;
        for (CreatureStack* s : p->aliveArmy()) enemies_.Add(s);
    }
    // Nothing moves while a decision is made, so the stacks' attributes through their effects (which, when an
    // effect changed the maximum since they were last read, also settle the top creature's hit points) and
    // the actions' states (a shooter's closeness to an enemy, a targeting's candidates) are brought up to date
    // once here and only read after.
    for (CreatureStack* s : scene->aliveCreatures()) {
        s->GetEffectiveAttributes();
        if (Creature* c = s->creature())
            if (CreatureAction* action = c->GetDefaultAction()) action->UpdateState();
    }
}

// Collects weighted candidates for the current stack and draws one of them. The stance test and
// the strength sums decide whether attacks or a defence are offered, special actions and a retreat
// may be added, and candidates an immobile stack cannot carry out are removed before the draw.
PossibleAction AILogicState::Decide() {
    // Nothing on the board moves while the decision is made: every stack's melee reach is one search.
    const BoardSearch::MeleeReachScope oneSearchPerStack;
    decideEscape_ = true;
    CreatureStack* stack = scene->roster().currentStack.get();
    mover_ = stack;
    if (!stack) return {};
    // This mark forces one defence. It is erased as it is read, so the decision after it is made
    // normally again.
    if (auto it = stack->scriptData().find(std::string(DefendOnceKey)); it != stack->scriptData().end()) {
        stack->scriptData().erase(it);
        PossibleAction defend;
        defend.special = PossibleActionSpecial::Defend;
        // No draw takes place on this path, so the priority only shows up in the log.
        defend.priority = 1000;
        possibleActions_.push_back(defend);
        LogDecision(defend);
        return defend;
    }
    PrepareFor(stack);
    const bool offensive = IsOffensive();

    std::int32_t allyStrength = 0, enemyStrength = 0;
    for (CreatureStack* s : scene->totalCreatures()) {
        // The list holds bare pointers; the reference checks that the stack still exists before
        // anything is read from it.
        if (!engine::Ref<CreatureStack>(s) || s->isDead) continue;
        const std::int32_t term = s->count + LeadershipOf(s);
        if (IsAlly(s)) allyStrength += term;
        else enemyStrength += term;
    }
    wait_ = true;
    // An ally sum of 100 against 79 gives 80 > 79 and rules waiting out. Against 90 it does not,
    // and the random value then clears the flag in about 60% of decisions.
    if (static_cast<float>(allyStrength) * 0.8f > static_cast<float>(enemyStrength)) wait_ = false;
    else if (engine::Random::Value() < 0.6f) wait_ = false;

    FieldTile* mainTarget = nullptr;
    // Even a side that should hold its ground attacks when it is outmatched by more than two to
    // one, for example 50 against 101. Otherwise no main target is set and defending becomes a
    // candidate with weight 100.
    if (offensive || enemyStrength > 2 * allyStrength) {
        mainTarget = DecideOffensive();
    } else {
        PossibleAction defend;
        defend.special = PossibleActionSpecial::Defend;
        defend.priority = 100;
        possibleActions_.push_back(defend);
    }
    DecideSpecial(mainTarget);

    auto* ranged = dynamic_cast<ActionRanged*>(defaultAction_.get());
    // A retreat is offered only to a ranged mover that has not retreated yet, and only if its
    // action restricts shooting at close quarters or has an accurate range of at least 1.
    if (decideEscape_ && !escaped_ && ranged &&
        (ranged->proximity != ActionRangedProximity::Allowed || ranged->rangeAccurate >= 1)) {
        std::string debug;
        FieldTile* tile = DecideRangedEscape(mainTarget, ranged, moverActionPoints_, debugAI() ? &debug : nullptr);
        // Trim may move the tile closer, so the retreat goes to a tile within the mover's points.
        // Staying put is not a retreat and adds no candidate.
        if (tile && tile != stack->tile() && Trim(tile, moverActionPoints_)) {
            PossibleAction escape;
            escape.special = PossibleActionSpecial::Escape;
            escape.moveTo = tile;
            // The target travels with the retreat, so it can be stored on the stack if this
            // candidate is drawn.
            escape.memorize = mainTarget;
            escape.priority = 500;
            escape.debug = debug;
            possibleActions_.push_back(escape);
        }
    }

    // A stack without speed keeps only what it can do from its own tile. Moves elsewhere, retreats
    // and targets at any distance other than 0 are dropped, while waiting and defending stay. If
    // nothing is left, the empty choice leads to a skip.
    if (moverAttributes_.effectiveSpeed() == 0) {
        FieldTile* own = stack->tile();
        // Going backwards means that erasing an entry does not shift those still to be checked.
        for (std::size_t i = possibleActions_.size(); i-- > 0;) {
            const PossibleAction& a = possibleActions_[i];
            bool drop = (a.moveTo && a.moveTo.get() != own) || a.special == PossibleActionSpecial::Escape;
            if (!drop && a.special == PossibleActionSpecial::None && a.target) {
                ActionBase* used = a.action ? a.action.get() : defaultAction_.get();
                FieldTile* from = nullptr;
                if (used && used->GetDistanceToAct(a.target.get(), from) != 0) drop = true;
            }
            if (drop) possibleActions_.erase(possibleActions_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    PossibleAction chosen = GetRandomAction();
    // A remembered target lasts for one decision: it is removed here and set again only if the
    // drawn choice carries one.
    stack->scriptData().erase(std::string(MemorizedTargetKey));
    if (chosen.memorize) stack->scriptData()[std::string(MemorizedTargetKey)] = chosen.memorize;
    LogDecision(chosen);
    return chosen;
}

// Priorities are weights and not ranks, so a defence at 100 can still be drawn against a retreat
// at 500. A negative index means nothing could be picked and gives an empty choice.
PossibleAction AILogicState::GetRandomAction() {
    const std::ptrdiff_t at = WeightedPick(possibleActions_, [](const PossibleAction& a) { return a.priority; });
    return at < 0 ? PossibleAction{} : possibleActions_[static_cast<std::size_t>(at)];
}

// Measures how strongly one side's shooters cover the other side, relative to that side's whole
// power. A shooter's power counts once for each stack it can hit, so the result can exceed 1: a
// shooter of power 200 with 3 targets beside a melee stack of 400 gives 600 / 600 = 1, and with 4
// targets about 1.33.
float AILogicState::ComputeRelativeStrength(const std::function<bool(const CreatureStack*)>& enemyCheck,
                                            const std::function<bool(const CreatureStack*)>& allyCheck) {
    std::int64_t total = 0, covered = 0;
    // A copy: enumerating targets may refresh what the battle lists.
    const std::vector<CreatureStack*> stacks = scene->totalCreatures();
    for (CreatureStack* s : stacks) {
        if (!engine::Ref<CreatureStack>(s) || s->isDead || !enemyCheck(s)) continue;
        Creature* c = s->creature();
        CreatureAction* action = c ? c->GetDefaultAction() : nullptr;
        if (!action) continue;
        // The product is formed in 64 bits because a large stack of high leadership could exceed
        // 32 bits.
        const std::int64_t power = static_cast<std::int64_t>(s->count) * LeadershipOf(s);
        total += power;
        // A stack that does not shoot adds to the total but never to the covered part, and so
        // lowers the ratio.
        if (!c->isShooter) continue;
        action->EnumerateCreatureTargets([&](const ActionTarget& t) {
            if (allyCheck(t.stack)) covered += power;
            return true;
        });
    }
    // With no power to compare the result is 1, which also avoids dividing by zero. IsOffensive
    // then takes the attacking stance if it is the enemy side that has none.
    if (total <= 0) return 1;
    return static_cast<float>(covered) / static_cast<float>(total);
}

// Tests for reasons to attack, in order: an enemy melee stack can reach one of the mover's
// shooters, or enemy shooters cover more than 0.2 of their side's power. If neither holds, the
// side still attacks unless its own shooters cover more than 0.8, so it holds its ground only when
// shooting favours it.
bool AILogicState::IsOffensive() {
    const std::vector<CreatureStack*> stacks = scene->totalCreatures();
    for (CreatureStack* s : stacks) {
        if (!engine::Ref<CreatureStack>(s) || s->isDead || !IsEnemy(s)) continue;
        Creature* c = s->creature();
        CreatureAction* action = c ? c->GetDefaultAction() : nullptr;
        if (!action || c->isShooter) continue;
        action->UpdateState();
        bool reachesShooter = false;
        action->EnumerateCreatureTargets([&](const ActionTarget& t) {
            const Creature* tc = t.stack ? t.stack->creature() : nullptr;
            if (IsAlly(t.stack) && tc && tc->isShooter) reachesShooter = true;
            // Returning false ends the enumeration, since one reachable shooter settles the
            // question.
            return !reachesShooter;
        });
        if (reachesShooter) return true;
    }
    const auto enemy = [this](const CreatureStack* s) { return IsEnemy(s); };
    const auto ally = [this](const CreatureStack* s) { return IsAlly(s); };
    if (ComputeRelativeStrength(enemy, ally) > 0.2f) return true;
    return !(ComputeRelativeStrength(ally, enemy) > 0.8f);
}

void AILogicState::LogDecision(const PossibleAction& chosen) const {
    // Leaving here when the switch is off also saves building the texts for every candidate.
    if (!debugAI()) return;
    std::string possible;
    for (const PossibleAction& a : possibleActions_) possible += (possible.empty() ? "" : "; ") + a.ToString();
    engine::Log::Info("Possible: " + possible);
    engine::Log::Info("Action: " + chosen.ToString());
    engine::Log::Info("Target: " + TileName(chosen.target.get()));
}

}  // namespace Kestrava
