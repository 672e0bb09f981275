/*
 * Turns plain numbers and a battle's stored result into the decisions of a battle event, keeping
 * no state between calls. Before a battle, its power is held against the army's through the danger
 * table, which picks the icon and settles whether to ask first. Afterwards the result is read from
 * JSON, and a defeat goes through the loss counter and the choice of messages. Storing the
 * counter, showing the messages and paying the gold are left to the caller.
 */
#include "campaign/events/battle_rules.h"

#include <algorithm>
#include <limits>

#include "model/data/tables.h"

namespace Kestrava::BattleRules {
namespace {

constexpr float SmallestPositive = std::numeric_limits<float>::denorm_min();

std::int32_t ReadInt(const GameData::Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return 0;
    const auto value = it->get<std::int64_t>();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::string_view DangerIcon(float battlePower, float armyPower) {
    return GameData::Tables::BattleDanger()[static_cast<std::size_t>(
                                                GameData::Tables::GetBattleDangerRow(battlePower, armyPower))]
        .icon;
}

bool IsDifficult(float battlePower, float armyPower) {
    const auto& rows = GameData::Tables::BattleDanger();
    // Zero and negative army power end here, before the division below.
    if (armyPower < SmallestPositive) return true;
    // The second-last factor is the threshold, so the danger table must have at least two rows.
    return battlePower / armyPower > rows[rows.size() - 2].factor;
}

bool AsksBeforeBattle(bool promptIfDifficult, std::int32_t difficulty, float battlePower, float armyPower) {
    return promptIfDifficult && difficulty == 0 && IsDifficult(battlePower, armyPower);
}

BattleResult ReadResult(const GameData::Json& notification) {
    BattleResult result;
    if (notification.is_string()) {
        result.win = notification.get<std::string>() == "+";
        return result;
    }
    if (!notification.is_object()) return result;
    auto win = notification.find("win");
    result.win = win != notification.end() && win->is_boolean() && win->get<bool>();
    result.gold = ReadInt(notification, "gold");
    result.round = ReadInt(notification, "round");
    return result;
}

LossStep CountLoss(std::int32_t difficulty, std::int32_t consecutiveLosses, std::int32_t fallbackSkipped) {
    LossStep step{consecutiveLosses, false};
    if (difficulty <= 0 || fallbackSkipped > 2) return step;
    // The counter stays at the largest value instead of overflowing. A stored 1 becomes 2 and
    // brings the offer, 2 becomes 3 and does not, 3 becomes 4 and brings it again.
    step.consecutiveLosses =
        consecutiveLosses == std::numeric_limits<std::int32_t>::max() ? consecutiveLosses : consecutiveLosses + 1;
    step.offerFallback = step.consecutiveLosses >= 2 && step.consecutiveLosses % 2 == 0;
    return step;
}

bool ArmyIsFull(std::span<const StackFill> stacks, std::int32_t slotCount) {
    // A negative slot count is raised to 0 first; cast as it is, it would become a huge unsigned
    // number and every stack would be checked.
    const std::size_t m = std::min(stacks.size(), static_cast<std::size_t>(std::max(slotCount, 0)));
    return std::all_of(stacks.begin(), stacks.begin() + static_cast<std::ptrdiff_t>(m),
                       [](const StackFill& s) { return s.count >= s.maxCount; });
}

DefeatMessages ChooseDefeatMessages(const DefeatFacts& facts) {
    DefeatMessages out;
    const bool skip = facts.fallbackAccepted;
    bool shown = false;
    if (!skip && facts.armyFull) {
        shown = true;
        out.messages.push_back(ReorganizeArmy);
    }
    if (!shown && !skip && facts.heroGold >= SpendGoldHint) {
        shown = true;
        out.messages.push_back(SpendGold);
    }
    // After the army or gold hint a retreat in the first round still says it came too soon.
    if ((!shown && facts.result.gold == 0) || (!skip && facts.result.round < MinCompensationRound)) {
        shown = true;
        out.messages.push_back(RunTooSoon);
    }
    // Gold is paid only when no message was chosen. With 50 gold in round 1 the defeat says it
    // came too soon and pays nothing, unless the lower difficulty was accepted, which pays the 50.
    if (!shown && facts.result.gold > 0) out.compensation = facts.result.gold;
    return out;
}

}  // namespace Kestrava::BattleRules
