// The creature scripts.
#include "model/creatures/creature_script.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/creatures/creature.h"
#include "model/creatures/creature_action.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"

namespace Kestrava {
namespace {

// Creature scripts change a stack's actions, flags, AI delay or body at fixed points of its battle
// life. Configure comes first and stores the stack and its creature, which the later hooks read
// through stack() and creature(). OnInitialize follows once the actions have their owner, and
// there the story-driven scripts test a save variable through StoryConditionHolds. OnDeath comes
// last and hands back a routine for the battle to wait for, empty when there is nothing to play.
bool IsBlank(const std::string& text) {
    // An empty text counts as blank, since all_of holds on an empty range. The unsigned char
    // matters because isspace is undefined for negative values.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The body of a dead stack leaves its tile: hidden, off the tile's list of bodies, and at the depth of its
// row again.
void RemoveBody(CreatureStack* stack, Creature* creature) {
    // Each later step is guarded on its own: without a creature the tile still drops the stack,
    // and without a battle or a field the depth is left alone.
    if (!stack) return;
    if (creature) creature->SetVisible(false);
    if (FieldTile* tile = stack->tile()) tile->RemoveDeadCreature(stack);
    IBattleScene* battle = BattleSeam::current();
    Field* field = battle ? battle->field() : nullptr;
    if (creature && field) creature->SetZ(field->GetZForY(creature->object()->transform().position().y));
}

// A player's stack when the stack has no side or is on the first one.
bool IsEnemy(const CreatureStack* stack) {
    const IBattlePlayer* side = stack ? stack->player() : nullptr;
    return side && side->side() != 0;
}

}  // namespace

void CreatureScript::Configure(CreatureStack* holder) {
    stack_ = holder;
    creature_ = holder ? holder->creature() : nullptr;
}

// Without a current save the variable counts as not set, so the result is then simply flagNotSet.
// With the variable set and flagNotSet true, true != true gives false.
bool StoryConditionHolds(const std::string& conditionFlag, bool flagNotSet) {
    GameData::Save* save = GameData::Save::Current();
    const bool set = save && save->Variables().GetFlag(conditionFlag);
    return set != flagNotSet;
}

void ActionOnCreatureDeath::Fields(engine::FieldSet& f) {
    f("action", action)("target", target)("removeBody", removeBody);
}

void ActionOnCreatureDeath::Configure(CreatureStack* holder) {
    CreatureScript::Configure(holder);
    if (ActionBase* a = action.get()) a->SetOwner(holder);
}

engine::Routine ActionOnCreatureDeath::OnDeath(CreatureStack* killer, IBattlePlayer* /*killerPlayer*/) {
    ActionBase* a = action.get();
    CreatureStack* self = stack();
    if (!a || !self) return {};
    // The state is refreshed first so that IsAvailable answers for the moment of death.
    a->UpdateState();
    if (!a->IsAvailable()) return {};
    FieldTile* tile = nullptr;
    if (target == ActionOnCreatureDeathTarget::Self) {
        tile = self->tile();
    } else if (killer) {
        tile = killer->tile();
    }
    // A killer target without a killer leaves the tile null and ends here. All refusals come
    // before the body is removed and the action consumed, so a refused use changes neither.
    if (!tile || !a->CanTarget(tile)) return {};
    // The target tile was read above, before the body is taken off the stack's tile, and the
    // action then runs on a board without that body.
    if (removeBody) RemoveBody(self, creature());
    a->Consume();
    return a->Logic(tile);
}

void ConfigureAI::Fields(engine::FieldSet& f) {
    f("minSpecialDelay", minSpecialDelay)("maxSpecialDelay", maxSpecialDelay);
}

// Because the base version is skipped, stack() and creature() stay unset for this script; the
// holder is used directly.
void ConfigureAI::Configure(CreatureStack* holder) {
    if (!holder) return;
    // The upper bound of Range is exclusive, hence the + 1: delays 0 to 1 draw from Range(0, 2),
    // giving 0 or 1. At the largest int32 the + 1 would overflow, so it is left out.
    const int upper =
        maxSpecialDelay == std::numeric_limits<std::int32_t>::max() ? maxSpecialDelay : maxSpecialDelay + 1;
    holder->specialsAIDelay = engine::Random::Range(minSpecialDelay, upper);
}

void EnableCreatureSpecialAction::Fields(engine::FieldSet& f) {
    f("action", action)("conditionFlag", conditionFlag)("flagNotSet", flagNotSet);
}

void EnableCreatureSpecialAction::OnInitialize() {
    Creature* body = creature();
    CreatureAction* added = action.get();
    if (!body || !added) return;
    auto& actions = body->specialActions;
    auto entry = std::find_if(actions.begin(), actions.end(), [&](const auto& a) { return a.get() == added; });
    if (StoryConditionHolds(conditionFlag, flagNotSet)) {
        // An action already in the list is not added or initialized a second time.
        if (entry != actions.end()) return;
        actions.emplace_back(added);
        // The owner goes in before Initialize, the same order the stack's other actions get.
        added->SetOwner(stack());
        added->Initialize();
    } else if (entry != actions.end()) {
        *entry = nullptr;
    }
}

engine::Routine RemoveBodyOnCreatureDeath::OnDeath(CreatureStack* /*killer*/, IBattlePlayer* /*killerPlayer*/) {
    RemoveBody(stack(), creature());
    return {};
}

void SetCreatureFlag::Fields(engine::FieldSet& f) {
    f("flag", flag)("conditionFlag", conditionFlag)("flagNotSet", flagNotSet);
}

void SetCreatureFlag::OnInitialize() {
    Creature* body = creature();
    if (!body || flag.empty()) return;
    // A blank condition raises the flag unconditionally, and flagNotSet is then ignored.
    if (IsBlank(conditionFlag) || StoryConditionHolds(conditionFlag, flagNotSet)) body->attributes.Raise(flag);
}

void UnlockCreatureSpecialAction::Fields(engine::FieldSet& f) {
    f("action", action)("conditionFlag", conditionFlag)("flagNotSet", flagNotSet)("arenaOnly", arenaOnly);
}

bool UnlockCreatureSpecialAction::OwnedByEnemy() const {
    const ActionBase* a = action.get();
    return a && IsEnemy(a->owner());
}

bool UnlockCreatureSpecialAction::GetIsLocked() const {
    const ActionBase* a = action.get();
    if (!a) return false;
    // Enemy stacks, and arena-only unlocks outside the arena, keep the action's own lock: the lock the
    // battle uses, so that the card shows the same.
    if (OwnedByEnemy() || (arenaOnly && !GameData::ArenaSession::Current())) return a->isLocked;
    return !StoryConditionHolds(conditionFlag, flagNotSet);
}

void UnlockCreatureSpecialAction::OnInitialize() {
    ActionBase* a = action.get();
    // The same exceptions as in GetIsLocked. The owner decides one of them, so this has to run
    // after the actions got their owner, which is why it sits in OnInitialize and not in
    // Configure.
    if (!a || OwnedByEnemy() || (arenaOnly && !GameData::ArenaSession::Current())) return;
    a->isLocked = GetIsLocked();
}

}  // namespace Kestrava
