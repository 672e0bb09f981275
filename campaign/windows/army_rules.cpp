/*
 * Works out the army window's limits and choices from plain numbers, keeping no state between
 * calls. ArmyStars feeds both the equip decision and the tutorial plan, and ArmyFieldable caps the
 * troops in the label. Refusals come back as values, such as a result code or a slot of -1, for
 * the caller to act on.
 */
#include "campaign/windows/army_rules.h"

#include <algorithm>
#include <array>

#include "model/data/quantity.h"

namespace Kestrava {

namespace Quantity = GameData::Quantity;

std::int32_t ArmyFieldable(std::int32_t count, std::int32_t maximum) { return std::min(count, maximum); }

std::string ArmyCountLabel(std::int32_t count, std::int32_t maximum) {
    const std::int32_t shown = ArmyFieldable(count, maximum);
    // The zero test comes first, so a maximum of 0 gives red, not green. A count of 7 against 5
    // shows a green "5+" over 5.
    const char* colour = shown <= 0 ? "f66" : shown < maximum ? "fff" : "6f6";
    return std::string("<color=#") + colour + ">" + std::to_string(shown) + (count > maximum ? "+" : "") + "</color>/" +
           std::to_string(maximum);
}

std::string_view ArmyStarAnimation(std::int32_t level) {
    static constexpr std::array<std::string_view, 5> names{"star_1", "star_2", "star_3", "star_4", "star_5"};
    return names[static_cast<std::size_t>(std::clamp(level, 1, 5) - 1)];
}

std::int32_t ArmyStars(std::span<const ArmySlotLevel> slots) {
    std::int32_t stars = 0;
    for (const ArmySlotLevel& slot : slots)
        if (slot) stars = Quantity::Add(stars, *slot);
    return stars;
}

ArmyEquip DecideArmyEquip(std::span<const ArmySlotLevel> slots, std::int32_t level, std::int32_t fieldable,
                          std::int32_t maxStars) {
    ArmyEquip out;
    if (fieldable <= 0) {
        out.result = ArmyEquip::Result::NoTroops;
        return out;
    }
    for (std::size_t i = 0; i < slots.size() && out.slot < 0; ++i)
        if (!slots[i]) out.slot = static_cast<std::int32_t>(i);
    // The total is filled in even when no slot is free. Levels 3, empty and 2 plus a stack of 4
    // give slot 1 and 9 stars, which fits a budget of 9 but not 8.
    out.stars = Quantity::Add(ArmyStars(slots), level);
    if (out.slot < 0) out.result = ArmyEquip::Result::NoFreeSlot;
    else out.result = out.stars > maxStars ? ArmyEquip::Result::TooManyStars : ArmyEquip::Result::Equip;
    return out;
}

bool ArmyAllowRemove(std::span<const ArmySlotLevel> slots, std::int32_t minRequired) {
    if (minRequired < 1) return true;
    return std::count_if(slots.begin(), slots.end(), [](const ArmySlotLevel& s) { return s.has_value(); }) >
           minRequired;
}

ArmyPage ArmyPageAt(std::int32_t stacks, std::int32_t places, std::int32_t row, std::int32_t first) {
    ArmyPage page;
    row = std::max(row, 1);
    places = std::max(places, 0);
    // The last page starts at the row that shows the last stack in the last row of places.
    const std::int32_t overflow = std::max(0, stacks - places);
    // Rounds the overflow up to whole rows: 14 stacks in 8 places with rows of 4 overflow by 6, so
    // the last page starts at 8. Raising the row to at least 1 above prevents a division by zero.
    const std::int32_t last = (overflow + row - 1) / row * row;
    page.first = std::clamp(first / row * row, 0, last);
    page.canScrollUp = page.first > 0;
    page.canScrollDown = page.first < last;
    return page;
}

ArmyTutorialPlan PlanArmyTutorial(std::span<const ArmyOwnedStack> stacks, std::span<const ArmySlotLevel> slots,
                                  std::int32_t maxStars) {
    ArmyTutorialPlan plan;
    std::int32_t equipped = 0, place = -1;
    for (std::size_t i = 0; i < stacks.size(); ++i) {
        if (stacks[i].equipped) ++equipped;
        else if (place < 0 && stacks[i].fieldable >= 1) place = static_cast<std::int32_t>(i);
    }
    if (place < 0 || equipped < static_cast<std::int32_t>(slots.size())) return plan;
    // The stars that the removed stack must free: slots of 3, 2 and 4, a waiting stack of 3 and a
    // budget of 10 need 2, so the slot holding 2 is picked. The 64-bit sum can't overflow.
    const std::int64_t need = std::int64_t{ArmyStars(slots)} + stacks[static_cast<std::size_t>(place)].level - maxStars;
    std::int32_t remove = -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i] || *slots[i] < need) continue;
        if (remove < 0 || *slots[i] < *slots[static_cast<std::size_t>(remove)]) remove = static_cast<std::int32_t>(i);
    }
    if (remove < 0) return plan;
    plan = {true, remove, place};
    return plan;
}

}  // namespace Kestrava
