// The first campaign's rule tables.
#include "model/tome1/tome1_tables.h"

#include <algorithm>

namespace Kestrava::Tome1::GameData {

// The rows are built on the first call and live until the program ends, so callers may keep the
// reference. The same holds for the other tables here.
const std::array<DifficultyInfo, 3>& Tables::Difficulties() {
    // Assigning the fields by name keeps the rows independent of the order in which DifficultyInfo
    // declares them.
    auto row = [](float army, std::int32_t minLead, std::int32_t maxLead, float minFactor, float maxFactor, float gold,
                  float compensation, float healing, float dungeonGold, float dungeonXP) {
        DifficultyInfo d;
        d.armyFactor = army;
        d.armyExtraMinLeadership = minLead;
        d.armyExtraMaxLeadership = maxLead;
        d.armyExtraMinFactor = minFactor;
        d.armyExtraMaxFactor = maxFactor;
        d.goldIncomeFactor = gold;
        d.compensationFactor = compensation;
        d.healingCostFactor = healing;
        d.dungeonGoldFactor = dungeonGold;
        d.dungeonXPFactor = dungeonXP;
        return d;
    };
    // Only the last row has an extra army range, 200 to 500 leadership with a minimum factor of
    // 0.2; the other two leave it at zero.
    static const std::array<DifficultyInfo, 3> rows{
        row(0.8f, 0, 0, 0, 0, 0.53f, 0.15f, 0.27f, 1.0f, 0.5f),
        row(1.0f, 0, 0, 0, 0, 0.42f, 0.1f, 0.27f, 1.0f, 0.5f),
        row(1.15f, 200, 500, 0.2f, 0, 0.33f, 0.05f, 0.27f, 0.4f, 0.1f),
    };
    return rows;
}

const std::array<LevelInfo, Tables::MaxLevel + 1>& Tables::Levels() {
    // Row 0 is a filler that lets a hero level be used directly as the index. When MaxLevel grows,
    // a row must be added too: missing rows would compile and be filled with zeros.
    static const std::array<LevelInfo, MaxLevel + 1> rows{{
        {0, 0, 0},
        {400, 200, 0},
        {1000, 220, 100},
        {2000, 260, 200},
        {3500, 320, 260},
        {5500, 400, 350},
        {8000, 500, 480},
        {11000, 620, 600},
        {14500, 760, 780},
        {18500, 920, 1000},
        {21000, 1100, 1150},
        {40000, 1300, 1280},
    }};
    return rows;
}

// This order is also the row order of AttributeLevels and of the hero's cached values, so an
// attribute added or moved here needs the same change there.
const std::array<PlayerAttribute, 5>& Tables::AvailableAttributes() {
    static const std::array<PlayerAttribute, 5> attributes{PlayerAttribute::Leadership, PlayerAttribute::Attack,
                                                           PlayerAttribute::Endurance, PlayerAttribute::Spirit,
                                                           PlayerAttribute::Knowledge};
    return attributes;
}

const std::array<PlayerItemSlot, 4>& Tables::ItemSlots() {
    static const std::array<PlayerItemSlot, 4> slots{PlayerItemSlot::Helmet, PlayerItemSlot::Weapon,
                                                     PlayerItemSlot::Belt, PlayerItemSlot::Armor};
    return slots;
}

const std::array<std::array<std::int32_t, Tables::MaxAttributeLevel + 1>, 5>& Tables::AttributeLevels() {
    // Each column holds the gain at that level, not the total reached. Column 0 is zero, so an
    // attribute that was never raised adds nothing.
    static const std::array<std::array<std::int32_t, MaxAttributeLevel + 1>, 5> rows{{
        {0, 20, 30, 40, 50, 60, 70, 80},
        {0, 1, 1, 1, 1, 1, 1, 1},
        {0, 1, 1, 1, 1, 1, 1, 1},
        {0, 1, 1, 1, 1, 1, 1, 1},
        {0, 1, 1, 1, 1, 1, 1, 1},
    }};
    return rows;
}

// For row 0, level 3 gives 0 + 20 + 30 + 40 = 90. Level 7 gives 350, and so does level 9, because
// the last column is the limit.
std::int32_t Tables::AttributeLevelValue(std::size_t row, std::int32_t level) {
    const auto& rows = AttributeLevels();
    if (row >= rows.size() || level < 0) return 0;
    const auto last = static_cast<std::size_t>(std::min(level, MaxAttributeLevel));
    std::int32_t sum = 0;
    for (std::size_t column = 0; column <= last; ++column) sum += rows[row][column];
    return sum;
}

}  // namespace Kestrava::Tome1::GameData
