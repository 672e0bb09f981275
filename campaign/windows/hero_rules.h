// The hero and items windows' rules as plain values: an attribute line's value and bonus texts, the empty
// item slot's button picture, an item's sell price, and which rows of an item list the scrolling layout
// shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/data/player_types.h"

namespace Kestrava {

// The value (shown one higher than stored for every attribute but leadership), green "<color=#080>" with a
// positive item bonus and red "<color=#800>" with a negative one, and the bonus text "(+2)", "(-2)" or "".
struct HeroAttributeTexts {
    std::string value;
    std::string bonus;
};
HeroAttributeTexts DescribeHeroAttribute(GameData::PlayerAttribute attribute, std::int32_t value,
                                         std::int32_t itemBonus);
// The line: `format` with {0} the title, {1} the value text and {2} the bonus text.
std::string HeroAttributeLine(std::string_view format, std::string_view title, const HeroAttributeTexts& texts);

// The picture of an item slot's button without an item: "button_hat", "button_sword", "button_belt",
// "button_armour", "hero_shoes_button", "hero_medal_button"; "button_glass" over an item.
std::string_view HeroSlotSprite(GameData::PlayerItemSlot slot, bool holdsItem);

// cost × factor rounded to the nearest integer, halves to the even one (25 × 0.5 → 12, 35 × 0.5 → 18).
std::int32_t ItemSellPrice(std::int32_t cost, float factor);

// The rows of the scrolling layout: `start` clamped to 0 .. max(0, rows - places), the up step enabled past
// the first row, the down step before the last place shows the last row.
struct ItemsPage {
    std::int32_t start = 0;
    bool upEnabled = false;
    bool downEnabled = false;
};
ItemsPage ItemsPageAt(std::int32_t rows, std::int32_t places, std::int32_t start);

}  // namespace Kestrava
