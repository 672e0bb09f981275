// The targeting components' shared rules (the side test, the zone rule, the creature targets) and the buff
// kinds.
#include "model/actions/targeting.h"

#include "model/actions/board_search.h"
#include "model/board/battle_seam.h"
#include "model/board/creature_stack.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"

namespace Kestrava {

// Base

void ActionTargetingBase::Initialize(ActionBase* action) {
    // A null action clears the action, the owner and the side together. Otherwise the owner and
    // side are a snapshot: a later change on the action reaches the component only through
    // SetOwner, SetPlayer or another Initialize.
    action_ = action;
    owner_ = action ? action->owner() : nullptr;
    player_ = action ? action->player() : nullptr;
}

void ActionTargetingBase::SetOwner(CreatureStack* stack) {
    owner_ = stack;
    // A null stack, or one without a starting side, replaces the owner but leaves the side set
    // earlier.
    if (stack && stack->startPlayer()) player_ = stack->startPlayer();
}

void ActionTargetingBase::EnumerateCreatureTargets(const std::function<bool(const ActionTarget&)>& visit) {
    const ActionTargetType type = GetTargetType();
    // Compared as whole values, not by bits, so a type that joins Ally with FreeTile enumerates
    // nothing here although SideTest accepts its tiles.
    if (type != ActionTargetType::Enemy && type != ActionTargetType::Ally && type != ActionTargetType::AnyCreature)
        return;
    const IBattleScene* battle = BattleSeam::current();
    if (!battle) return;
    // Goes through the virtual GetDistanceToAct, so each derived kind's own reach decides which
    // stacks are visited and with what walk.
    const auto distance = [this](FieldTile* tile, FieldTile*& from) { return GetDistanceToAct(tile, from); };
    for (CreatureStack* stack : battle->AliveStacks()) {
        if (type == ActionTargetType::Ally && stack->player() != player()) continue;
        if (type == ActionTargetType::Enemy && stack->player() == player()) continue;
        if (!VisitTargetInReach(owner(), stack, distance, visit)) return;
    }
}

bool ActionTargetingBase::SideTest(FieldTile* tile, ActionTargetType type, const IBattlePlayer* side) {
    if (!tile) return false;
    const CreatureStack* standing = tile->creature.get();
    // An empty tile is settled here, so the tests below can rely on a stack.
    if (!standing) return HasTargetBit(type, ActionTargetType::FreeTile) && tile->IsFreeFor(nullptr);
    if (type == ActionTargetType::AnyCreature) return true;
    // Comes after AnyCreature, which needs no side; without one, a stack can be told neither ally
    // nor enemy.
    if (!side) return false;
    return standing->player() == side ? HasTargetBit(type, ActionTargetType::Ally)
                                      : HasTargetBit(type, ActionTargetType::Enemy);
}

// Buff kinds

void ActionTargetingBuff::Fields(engine::FieldSet& f) { f("targetType", targetType)("range", range); }

ActionTargetCheckInfo ActionTargetingBuff::CheckTarget(FieldTile* tile) {
    const IBattlePlayer* side = player();
    if (const CreatureStack* self = owner()) {
        // The owner's current side wins over the stored one, which SetOwner took from its starting
        // side.
        if (self->player()) side = self->player();
        // A negative range is unlimited, and without an owner no range applies. With range 2, a
        // tile at distance 2 goes on to the side test and one at 3 is refused.
        if (range >= 0 && BattleSeam::TileDistance(tile, self->tile()) > range) return ActionTargetCheckInfo::None;
    }
    return SideTest(tile, targetType, side) ? ActionTargetCheckInfo::Action : ActionTargetCheckInfo::None;
}

std::int32_t ActionTargetingBuff::GetDistanceToAct(FieldTile* tile, FieldTile*& from) {
    return BoardSearch::ZoneReach(owner(), tile, range, from);
}

std::int32_t ActionTargetingBuff::OutlinedRange() {
    const CreatureStack* self = owner();
    const FieldTile* at = self ? self->tile() : nullptr;
    const Field* board = at ? at->field.get() : nullptr;
    // A range that spans both dimensions outlines nothing: on 8 rows by 10 columns, 10 gives 0,
    // while 9 is still outlined because it falls short of the columns.
    if (!board || range <= 0 || (range >= board->rows && range >= board->columns)) return 0;
    return range;
}

ActionTargetCheckInfo ActionTargetingBuffAbilities::CheckTarget(FieldTile* tile) {
    const ActionTargetCheckInfo check = ActionTargetingBuff::CheckTarget(tile);
    const CreatureStack* standing = tile ? tile->creature.get() : nullptr;
    // An empty tile the base rule accepted passes unchanged; the ability is asked of stacks only.
    if (!standing || check == ActionTargetCheckInfo::None) return check;
    const Creature* c = standing->creature();
    // The list may hold empty references, so its size proves nothing: one set entry is needed, and
    // a stack without a creature is refused.
    bool hasAbility = false;
    if (c)
        for (const engine::Ref<CreatureAction>& special : c->specialActions) hasAbility = hasAbility || special;
    return hasAbility ? check : ActionTargetCheckInfo::None;
}

void ActionTargetingBuffLevel::Fields(engine::FieldSet& f) {
    ActionTargetingBuff::Fields(f);
    f("maxLevel", maxLevel);
}

ActionTargetCheckInfo ActionTargetingBuffLevel::CheckTarget(FieldTile* tile) {
    const ActionTargetCheckInfo check = ActionTargetingBuff::CheckTarget(tile);
    const CreatureStack* standing = tile ? tile->creature.get() : nullptr;
    // A limit of 0 or less switches the level test off.
    if (maxLevel <= 0 || !standing) return check;
    const Creature* c = standing->creature();
    const GameData::CreatureMetadata* kind = c ? c->metadata() : nullptr;
    // With maxLevel 3, level 3 passes and level 4 is refused. A creature without metadata keeps
    // the base result.
    return kind && kind->level > maxLevel ? ActionTargetCheckInfo::None : check;
}

ActionTargetCheckInfo ActionTargetingBuffNoSkip::CheckTarget(FieldTile* tile) {
    CreatureStack* standing = tile ? tile->creature.get() : nullptr;
    // Refused before the base test, which could accept an empty tile when the type has the
    // free-tile bit.
    if (!standing) return ActionTargetCheckInfo::None;
    const ActionTargetCheckInfo check = ActionTargetingBuff::CheckTarget(tile);
    if (check == ActionTargetCheckInfo::Action &&
        standing->GetEffectiveAttributes().IsSet(GameData::CreatureAttributes::SkipTurn))
        return ActionTargetCheckInfo::None;
    return check;
}

}  // namespace Kestrava
