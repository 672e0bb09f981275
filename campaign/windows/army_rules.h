// The army window's rules as plain values: the count label of an owned stack, the star animation of a
// creature level, whether an owned stack may go into the first free army slot under the hero's star budget,
// whether a stack may be taken out, which places of the owned stacks are shown when the hero owns more stacks
// than the window has places (the list scrolls a row at a time), and the one-time "organizeArmy" tutorial's
// plan.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Kestrava {

// "<color=#{2}>{0}</color>/{1}": the troops the hero may lead of the stack (followed by "+" when the stack
// holds more) over the maximum, red ("f66") when none may go, white below the maximum, green ("6f6") at it.
std::string ArmyCountLabel(std::int32_t count, std::int32_t maximum);
// How many of the stack's troops may go: min(count, maximum).
std::int32_t ArmyFieldable(std::int32_t count, std::int32_t maximum);
// "star_1" .. "star_5" for the creature's level clamped to 1..5.
std::string_view ArmyStarAnimation(std::int32_t level);

// An army slot: the level of the stack in it, none when it is empty.
using ArmySlotLevel = std::optional<std::int32_t>;

std::int32_t ArmyStars(std::span<const ArmySlotLevel> slots);

struct ArmyEquip {
    enum class Result { Equip, NoTroops, NoFreeSlot, TooManyStars };
    Result result = Result::NoFreeSlot;
    std::int32_t slot = -1;  // the first free slot
    std::int32_t stars = 0;  // the stars with the stack equipped
};
// Putting a stack of `level` with `fieldable` troops into the first free slot under the budget.
ArmyEquip DecideArmyEquip(std::span<const ArmySlotLevel> slots, std::int32_t level, std::int32_t fieldable,
                          std::int32_t maxStars);

// A stack may be taken out while more than `minRequired` slots hold one (always when minRequired < 1).
bool ArmyAllowRemove(std::span<const ArmySlotLevel> slots, std::int32_t minRequired);

// The owned stacks shown: `first` (a multiple of the row, clamped) up to first + places, and whether the list
// scrolls up or down from there.
struct ArmyPage {
    std::int32_t first = 0;
    bool canScrollUp = false;
    bool canScrollDown = false;
    std::int32_t shownEnd(std::int32_t stacks, std::int32_t places) const {
        return first + places < stacks ? first + places : stacks;
    }
};
ArmyPage ArmyPageAt(std::int32_t stacks, std::int32_t places, std::int32_t row, std::int32_t first);

// An owned stack as the tutorial sees it.
struct ArmyOwnedStack {
    std::int32_t level = 1;
    std::int32_t fieldable = 0;
    bool equipped = false;
};
struct ArmyTutorialPlan {
    bool on = false;
    std::int32_t remove = -1;  // the army slot to empty
    std::int32_t place = -1;   // the owned stack to put in
};
// With every slot full and an unequipped stack of troops waiting: the slot whose stack's level frees enough
// stars for the first such stack, lowest level first, the first slot on equal levels.
ArmyTutorialPlan PlanArmyTutorial(std::span<const ArmyOwnedStack> stacks, std::span<const ArmySlotLevel> slots,
                                  std::int32_t maxStars);

}  // namespace Kestrava
