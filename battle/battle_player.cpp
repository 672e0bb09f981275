/*
 * Builds a side's stacks from the stack builders under its object, scales them to the difficulty
 * when the side asks for it, and keeps them in two rosters, the total army and the living one.
 * LoadArmy fills the total army, scales it, then copies it to the living army and initializes the
 * stacks, so both rosters start equal and initialization sees the scaled sizes. The scaling turns
 * a factor into an amount of leadership, which bosses take as hit points and other stacks as
 * creatures. A stack that joins later goes through AddCreature, which fills both rosters and
 * scales nothing.
 */
#include "battle/battle_player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/components/single_stack_builder.h"
#include "battle/stack_builders.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/data/quantity.h"
#include "model/saves/save.h"

namespace Kestrava {

namespace {

// A missing stack, creature or metadata comes out as null, which the helpers below read as a
// leadership of 0 and not a boss, so the scaling passes over such a stack.
const GameData::CreatureMetadata* PlayerStackKind(const CreatureStack* stack) {
    const Creature* c = stack ? stack->creature() : nullptr;
    return c ? c->metadata() : nullptr;
}

std::int32_t PlayerStackLeadership(const CreatureStack* stack) {
    const GameData::CreatureMetadata* kind = PlayerStackKind(stack);
    return kind ? kind->leadership : 0;
}

bool IsBoss(const CreatureStack* stack) {
    const GameData::CreatureMetadata* kind = PlayerStackKind(stack);
    return kind && kind->isBoss;
}

std::string NameOf(const CreatureStack* stack) {
    return stack->object() ? stack->object()->name() : std::string("a stack");
}

// The boss step: bosses take their share of the change as hit points, the last boss of the army first.
// Returns what they did not use.
std::int32_t ScaleBosses(const std::vector<CreatureStack*>& army, float factor, std::int64_t bossPower,
                         std::int32_t bossShare) {
    std::int32_t rest = bossShare;
    for (auto it = army.rbegin(); it != army.rend(); ++it) {
        CreatureStack* stack = *it;
        if (!IsBoss(stack)) continue;
        const std::int32_t power = stack->power();
        // A boss without power (no creatures) has no share to scale by.
        if (power <= 0) continue;
        const Creature* creature = stack->creature();
        // Each part is in proportion to the boss's power and rounded down, so some of the share
        // can stay unused: powers of 100 and 200 with a share of 100 take 33 and 66, and 1 is
        // returned.
        const auto part = std::min(
            rest, GameData::Quantity::FromFloat(std::floor(static_cast<float>(power) / static_cast<float>(bossPower) *
                                                           static_cast<float>(bossShare))));
        const float change = static_cast<float>(part) / static_cast<float>(power);
        // A boss of power 400 with a part of 100 changes by a quarter: 200 hit points become 250
        // when strengthened and 150 when weakened.
        const float scale = factor > 1 ? change + 1 : -change + 1;
        // When weakening, a part as large as the boss's power would leave nothing, so at least 1
        // hit point is kept.
        const auto hitPoints = std::max(
            1,
            GameData::Quantity::FromFloat(std::floor(scale * static_cast<float>(creature->attributes.maxHitPoints))));
        // Current and maximum hit points are set to the same value, so the boss stands at its full
        // new health.
        stack->hitPoints = hitPoints;
        stack->creature()->attributes.maxHitPoints = hitPoints;
        stack->SetAttributesDirty();
        rest -= part;
    }
    return rest;
}

// One creature more on the weakest stack that may grow (or less on the strongest that may shrink) until no
// stack may change within what is left of the change.
void SpreadCounts(const std::vector<CreatureStack*>& army, bool strengthen, std::int32_t change) {
    for (;;) {
        CreatureStack* best = nullptr;
        std::int32_t bestPower = 0, bestLeadership = 0;
        for (auto it = army.rbegin(); it != army.rend(); ++it) {
            CreatureStack* stack = *it;
            const std::int32_t leadership = PlayerStackLeadership(stack);
            // Each pass must take a positive leadership from the change, and no more than is left;
            // this keeps the change from going negative and makes the loop end. With 50 left and a
            // single stack of leadership 20, two creatures are added and 10 stays unused.
            if (leadership <= 0 || leadership > change) continue;
            if (stack->scriptData().contains(std::string(SingleStackBuilder::SingleUnitKey)) || IsBoss(stack)) continue;
            // Weakening leaves every stack its last creature.
            if (!strengthen && stack->count < 2) continue;
            const std::int32_t power = stack->power();
            // Equal power is settled by leadership. When that is equal too, the stack met first
            // stays the choice, which is the later one in the army because the loop runs
            // backwards.
            const bool better =
                !best || (strengthen ? power < bestPower || (power == bestPower && leadership < bestLeadership)
                                     : power > bestPower || (power == bestPower && leadership > bestLeadership));
            if (!better) continue;
            best = stack;
            bestPower = power;
            bestLeadership = leadership;
        }
        if (!best) return;
        best->count = GameData::Quantity::Add(best->count, strengthen ? 1 : -1);
        change -= bestLeadership;
    }
}

}  // namespace

std::int32_t AdjustArmyForDifficulty(const std::vector<CreatureStack*>& army, const GameData::DifficultyInfo& row,
                                     std::int32_t heroLeadership) {
    std::int64_t armyPower = 0, bossPower = 0;
    for (CreatureStack* stack : army) {
        if (PlayerStackLeadership(stack) <= 0)
            engine::Log::Warning("battle player: " + NameOf(stack) + " has a leadership of " +
                                 std::to_string(PlayerStackLeadership(stack)) + "; its count is left as it is");
        armyPower += stack->power();
        if (IsBoss(stack)) bossPower += stack->power();
    }
    // An army without power has nothing to scale by.
    if (armyPower <= 0) return 0;

    float extra = row.armyExtraMinFactor;
    if (armyPower >= row.armyExtraMaxLeadership) extra = row.armyExtraMaxFactor;
    // Between the two limits the extra factor follows a straight line: with limits of 1000 and
    // 3000 and factors of 0 and 0.5, an army power of 2000 gives 0.25. The strict comparisons also
    // keep the divisor above 0.
    if (armyPower > row.armyExtraMinLeadership && armyPower < row.armyExtraMaxLeadership) {
        const float t = std::clamp(static_cast<float>(armyPower - row.armyExtraMinLeadership) /
                                       static_cast<float>(row.armyExtraMaxLeadership - row.armyExtraMinLeadership),
                                   0.0f, 1.0f);
        extra = row.armyExtraMinFactor + t * (row.armyExtraMaxFactor - row.armyExtraMinFactor);
    }
    const float factor = row.armyFactor + extra + row.GetArmyExtraFactorForLeadership(heroLeadership);
    if (factor == 1.0f) return 0;

    // Rounded half to even (the default rounding mode), then up to a multiple of 20.
    // Up to a multiple of 20 within the range of an amount.
    auto change =
        GameData::Quantity::FromFloat(std::nearbyint(std::fabs(factor - 1.0f) * static_cast<float>(armyPower)));
    // An army power of 1000 and a factor of 1.25 give 250, which becomes 260 here.
    if (change % 20 != 0) change = GameData::Quantity::Add(change, 20 - change % 20) / 20 * 20;
    // Kept before the bosses take their share: the caller gets the whole change aimed at, even
    // when part of it could not be spent.
    const std::int32_t scaled = change;

    if (bossPower > 0) {
        const auto bossShare = std::min(
            change, GameData::Quantity::FromFloat(std::floor(
                        static_cast<float>(bossPower) / static_cast<float>(armyPower) * static_cast<float>(change))));
        const std::int32_t rest = ScaleBosses(army, factor, bossPower, bossShare);
        // What the bosses left of their share goes back to the amount spread over the creature
        // counts.
        change = change - bossShare + rest;
    }
    if (change != 0) SpreadCounts(army, factor > 1, change);
    return scaled;
}

void BattlePlayer::Fields(engine::FieldSet& f) { f("side", side_)("onRightSide", onRightSide_); }

void BattlePlayer::AddToArmy(CreatureStack* stack) { totalArmy_.Add(stack); }

bool BattlePlayer::RemoveFromArmy(CreatureStack* stack) { return totalArmy_.Remove(stack); }

void BattlePlayer::AddToAliveArmy(CreatureStack* stack) { aliveArmy_.Add(stack); }

bool BattlePlayer::RemoveFromAliveArmy(CreatureStack* stack) { return aliveArmy_.Remove(stack); }

void BattlePlayer::LoadArmy() {
    totalArmy_.Clear();
    for (CreatureStackBuilderBase* builder : object()->GetComponentsInChildren<CreatureStackBuilderBase>()) {
        if (!builder->enabled() || !builder->object()->activeInHierarchy() || builder->destroying()) continue;
        if (!builder->Configure()) continue;
        const engine::Vec3 at = builder->transform().position();
        engine::Object* stackObject = engine::Object::Create("Stack", builder->object()->parent());
        stackObject->transform().SetPosition(at);
        auto* stack = stackObject->AddComponent<CreatureStack>();
        Creature* creature = builder->ConfigureStack(*stack);
        if (!creature) {
            engine::Log::Error("battle player: a stack builder under " + object()->name() + " gave no creature");
            // The stack's object was made before the builder gave its creature, so it is destroyed
            // again and no empty stack joins the army.
            engine::Destroy(stackObject);
            continue;
        }
        const GameData::CreatureMetadata* kind = creature->metadata();
        stackObject->SetName(kind ? kind->className : creature->object()->name());
        creature->object()->SetParent(stackObject);
        creature->transform().SetPosition(at);
        totalArmy_.Add(stack);
    }
    if (adjustArmyToDifficulty()) AdjustArmyForDifficulty();
    aliveArmy_ = totalArmy_;
    for (CreatureStack* stack : totalArmy_.stacks()) {
        stack->Initialize(this);
        stack->randomSort = engine::Random::Value();
    }
}

void BattlePlayer::AdjustArmyForDifficulty() {
    GameData::Save* save = GameData::Save::Current();
    if (!save) {
        engine::Log::Warning("battle player: no save, so the army of " + object()->name() + " keeps its size");
        return;
    }
    const auto table = save->Player().DifficultyTable();
    const std::int32_t difficulty = save->Progress().difficulty();
    if (difficulty < 0 || static_cast<std::size_t>(difficulty) >= table.size()) {
        engine::Log::Error("battle player: the hero has no difficulty row " + std::to_string(difficulty) +
                           ", so the army of " + object()->name() + " keeps its size");
        return;
    }
    const std::int32_t leadership = save->Player().GetAttributeValue(GameData::PlayerAttribute::Leadership);
    // The qualified name is needed: inside the class the plain name finds this member, which takes
    // no arguments, and hides the free function.
    Kestrava::AdjustArmyForDifficulty(totalArmy_.stacks(), table[static_cast<std::size_t>(difficulty)], leadership);
}

// The stack is in both rosters before Initialize runs, just as in LoadArmy. A null stack is
// ignored.
void BattlePlayer::AddCreature(CreatureStack* stack) {
    if (!stack) return;
    stack->object()->SetParent(object());
    AddToArmy(stack);
    AddToAliveArmy(stack);
    stack->Initialize(this);
    stack->randomSort = engine::Random::Value();
}

}  // namespace Kestrava
