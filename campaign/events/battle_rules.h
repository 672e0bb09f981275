// The battle event's rules, as plain functions over plain values: the danger grade of a battle against the
// hero's army (in single precision, as the grades are written), whether the easiest difficulty asks before
// a difficult battle, the stored result of a battle, the run of lost battles with its offer of a lower
// difficulty, and the one hint (or the gold compensation) a defeat brings.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/data/record_json.h"

namespace Kestrava::BattleRules {

// A retreat before this round pays no compensation.
inline constexpr std::int32_t MinCompensationRound = 2;
// The hero's gold from which a defeat hints at spending it.
inline constexpr std::int32_t SpendGoldHint = 1000;
// The message keys of a defeat.
inline constexpr std::string_view ReorganizeArmy = "Popups.ReorganizeArmy";
inline constexpr std::string_view SpendGold = "Popups.SpendGold";
inline constexpr std::string_view RunTooSoon = "Popups.RunTooSoon";
inline constexpr std::string_view GoldCompensation = "Popups.GoldCompensation";

// The icon of the danger table's row for a battle of this power against an army of this power
// (`Tables::GetBattleDangerRow`).
std::string_view DangerIcon(float battlePower, float armyPower);
// Difficult: no army power to speak of, or power / army power above the second-last row's factor.
bool IsDifficult(float battlePower, float armyPower);
// The question before a difficult battle is asked only on the easiest difficulty (0), of events that ask.
bool AsksBeforeBattle(bool promptIfDifficult, std::int32_t difficulty, float battlePower, float armyPower);

// What a battle left for its event: a victory, or a defeat with its compensation and the rounds fought.
struct BattleResult {
    bool win = false;
    std::int32_t gold = 0;
    std::int32_t round = 0;
};
// An object's "win" (missing: a defeat), "gold" and "round" (missing or not whole numbers: 0); the string
// "+" is a victory and any other string or value a defeat without gold.
BattleResult ReadResult(const GameData::Json& notification);

// The run of lost battles after one more defeat. It grows only above the easiest difficulty and while the
// lower difficulty was refused at most twice; every second defeat of the run then offers it.
struct LossStep {
    std::int32_t consecutiveLosses = 0;  // the counter to store
    bool offerFallback = false;
};
LossStep CountLoss(std::int32_t difficulty, std::int32_t consecutiveLosses, std::int32_t fallbackSkipped);

// A stack of the hero's army list, in list order: how many it holds and how many its creature may have.
struct StackFill {
    std::int32_t count = 0;
    std::int32_t maxCount = 0;
};
// Whether each of the first min(slot count, stacks) stacks is full (true when there are none).
bool ArmyIsFull(std::span<const StackFill> stacks, std::int32_t slotCount);

struct DefeatFacts {
    bool fallbackAccepted = false;  // the lower difficulty was taken: straight to the compensation
    bool armyFull = false;
    std::int32_t heroGold = 0;
    BattleResult result;
};
// The messages to show, in order, and the gold to pay (0: none).
struct DefeatMessages {
    std::vector<std::string_view> messages;
    std::int32_t compensation = 0;
};
DefeatMessages ChooseDefeatMessages(const DefeatFacts& facts);

}  // namespace Kestrava::BattleRules
