/*
 * Turns stored hero and item values into the texts, picture names, prices and row positions that
 * the hero and items windows use. The functions keep no state, so their order is free, except that
 * DescribeHeroAttribute makes the texts which HeroAttributeLine puts into a format.
 */
#include "campaign/windows/hero_rules.h"

#include <algorithm>
#include <cmath>

#include "model/data/quantity.h"

namespace Kestrava {

HeroAttributeTexts DescribeHeroAttribute(GameData::PlayerAttribute attribute, std::int32_t value,
                                         std::int32_t itemBonus) {
    // The item bonus picks the colour and the bracketed text but is not added to the number: a
    // stored 4 with bonus 2 gives a green 5 and "(+2)".
    const std::int32_t shown =
        attribute == GameData::PlayerAttribute::Leadership ? value : GameData::Quantity::Add(value, 1);
    HeroAttributeTexts out;
    out.value = std::to_string(shown);
    if (itemBonus > 0) {
        out.value = "<color=#080>" + out.value + "</color>";
        out.bonus = "(+" + std::to_string(itemBonus) + ")";
    } else if (itemBonus < 0) {
        out.value = "<color=#800>" + out.value + "</color>";
        out.bonus = "(" + std::to_string(itemBonus) + ")";
    }
    return out;
}

std::string HeroAttributeLine(std::string_view format, std::string_view title, const HeroAttributeTexts& texts) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A brace group other than {0}, {1} or {2} is copied as it stands. Inserted text is not
        // scanned again, so a title containing "{1}" stays literal.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
            format[i + 1] <= '2') {
            const char n = format[i + 1];
            out += n == '0' ? std::string(title) : n == '1' ? texts.value : texts.bonus;
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string_view HeroSlotSprite(GameData::PlayerItemSlot slot, bool holdsItem) {
    using S = GameData::PlayerItemSlot;
    if (holdsItem) return "button_glass";
    switch (slot) {
        case S::Helmet: return "button_hat";
        case S::Weapon: return "button_sword";
        case S::Belt: return "button_belt";
        case S::Armor: return "button_armour";
        case S::Boots: return "hero_shoes_button";
        case S::Accessory: return "hero_medal_button";
    }
    return "button_glass";
}

std::int32_t ItemSellPrice(std::int32_t cost, float factor) {
    const double exact = static_cast<double>(cost) * static_cast<double>(factor);
    const double down = std::floor(exact);
    const double rest = exact - down;
    // 35 × 0.5 leaves a rest of 0.5 above the odd 17 and goes up to 18; above an even number the
    // half is dropped.
    double rounded = rest > 0.5 ? down + 1 : rest < 0.5 ? down : (std::fmod(down, 2.0) == 0 ? down : down + 1);
    // Clamped before the cast, because converting a double outside the int32 range is undefined; a
    // negative price becomes 0.
    rounded = std::clamp(rounded, 0.0, 2147483647.0);
    return static_cast<std::int32_t>(rounded);
}

ItemsPage ItemsPageAt(std::int32_t rows, std::int32_t places, std::int32_t start) {
    ItemsPage page;
    // With 10 rows and 4 places last is 6, so a start of 8 becomes 6 and just the up step stays
    // enabled.
    const std::int32_t last = std::max(0, rows - std::max(places, 0));
    page.start = std::clamp(start, 0, last);
    page.upEnabled = page.start != 0;
    page.downEnabled = page.start < last;
    return page;
}

}  // namespace Kestrava
