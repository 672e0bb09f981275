// The shared rule tables and their look-ups.
#include "model/data/tables.h"

#include <algorithm>

#include "engine/core/log.h"
#include "framework/localization/localization.h"
#include "model/catalogue/creature_metadata.h"
#include "model/data/player.h"

namespace Kestrava::GameData {

// The two end checks also cover a curve with a single point, so the interpolation below is reached
// only with two points or more. For points of extra 0 at leadership 100 and 0.5 at 200, a
// leadership of 150 gives t = 50 / 100 = 0.5 and a result of 0.25.
float DifficultyInfo::GetArmyExtraFactorForLeadership(std::int32_t leadership) const {
    const auto& points = leadershipExtra;
    if (points.empty()) return 0;
    if (leadership <= points.front().leadership) return points.front().extra;
    if (leadership >= points.back().leadership) return points.back().extra;
    // The last point lies above `leadership` here, so the scan stops at the one before it at the
    // latest and points[i + 1] stays valid.
    std::size_t i = 0;
    while (i + 1 < points.size() && points[i + 1].leadership <= leadership) ++i;
    const DifficultyExtraInfo& low = points[i];
    const DifficultyExtraInfo& high = points[i + 1];
    // high.leadership > leadership >= low.leadership, so the span is never 0.
    float t = static_cast<float>(leadership - low.leadership) / static_cast<float>(high.leadership - low.leadership);
    t = std::clamp(t, 0.0f, 1.0f);
    return low.extra + (high.extra - low.extra) * t;
}

std::int32_t DungeonInfo::GetDungeonForLevel(std::int32_t level) const {
    // Without this return the upper bound of the clamp would be -1, below its lower bound, which
    // std::clamp does not allow.
    if (Levels.empty()) return 0;
    // With BaseLevel 5 and three levels, hero level 4 gives -1 and so 0, level 6 gives 1, and
    // level 20 gives 15 and so 2.
    return std::clamp(level - BaseLevel, 0, static_cast<std::int32_t>(Levels.size()) - 1);
}

float DungeonLevelInfo::CalculateAveragePower() const {
    if (Units.empty()) {
        engine::Log::Warning("Dungeon level without unit groups: its average power is 0");
        return 0;
    }
    float sum = 0;
    for (const auto& group : Units) {
        for (const std::string& name : group) {
            const CreatureMetadata* kind = CreatureMetadata::Find(name);
            // The leadership is the divisor below, so 0 must be skipped. A skipped kind adds
            // nothing to the sum, but its group still counts in the final division.
            if (!kind || kind->leadership <= 0) {
                engine::Log::Warning("Dungeon level: " + name +
                                     (kind ? " has no leadership" : " is not a creature kind") + ", counted as 0");
                continue;
            }
            const std::int32_t m = kind->leadership;
            // The integer divisions count whole creatures. For MaxLeadership 100, MinLeadership 50
            // and a kind of leadership 30 this is 3 + 1 = 4, halved to 2, times 30 = 60, times the
            // coolness.
            sum += kind->coolness * static_cast<float>(MaxLeadership / m + MinLeadership / m) * 0.5f *
                   static_cast<float>(m);
        }
    }
    return sum / static_cast<float>(Units.size());
}

std::string AttributeInfo::GetLocalizedTitle() const {
    // The Id is a string_view, which has to become a std::string before it can be joined. For
    // "Attack" the key is "Attributes.Attack.Title".
    return VoTech::Localization::GetMessage("Attributes." + std::string(Id) + ".Title");
}

std::string AttributeInfo::GetLocalizedDescription() const {
    return VoTech::Localization::GetMessage("Attributes." + std::string(Id) + ".Description");
}

const std::array<std::vector<std::int32_t>, 7>& Tables::UnitPlacement() {
    // The table is built on the first call and lives until the program ends, so the spans from
    // UnitPlacementFor stay valid.
    static const std::array<std::vector<std::int32_t>, 7> rows{{
        {0},
        {1, 2},
        {3, 0, 4},
        {3, 1, 2, 4},
        {3, 1, 0, 2, 4},
        {5, 3, 1, 2, 4, 6},
        {5, 3, 1, 0, 2, 4, 6},
    }};
    return rows;
}

std::span<const std::int32_t> Tables::UnitPlacementFor(std::int32_t units) {
    const auto& rows = UnitPlacement();
    // The check comes before the subtraction and the cast, which would turn 0 units into a huge
    // index. Three units read rows[2], {3, 0, 4}; 0 or 8 units give an empty span.
    if (units < 1 || units > static_cast<std::int32_t>(rows.size())) return {};
    return rows[static_cast<std::size_t>(units - 1)];
}

const std::array<BattleDangerInfo, 5>& Tables::BattleDanger() {
    static const std::array<BattleDangerInfo, 5> rows{{
        {"icon_battle_1", 0.6f},
        {"icon_battle_2", 0.85f},
        {"icon_battle_3", 1.05f},
        {"icon_battle_4", 1.3f},
        {"icon_battle_5", 0.0f},  // the fallback, never compared
    }};
    return rows;
}

std::int32_t Tables::GetBattleDangerRow(float battlePower, float armyPower) {
    const auto& rows = BattleDanger();
    const std::int32_t fallback = static_cast<std::int32_t>(rows.size()) - 1;
    // The comparison is negated because NaN fails every comparison, so `armyPower <= 0` would let
    // it through to the division.
    if (!(armyPower > 0)) return fallback;  // no army, a negative power or not a number
    const float ratio = battlePower / armyPower;
    // The factors must stay in ascending order, as the first one that is large enough wins. Power
    // 90 against 100 gives 0.9, which passes 0.6 and 0.85 and stops at 1.05, row 2; 150 against
    // 100 gives 1.5 and falls to row 4. A NaN ratio matches no row and ends there too.
    for (std::int32_t i = 0; i < fallback; ++i)
        if (rows[static_cast<std::size_t>(i)].factor >= ratio) return i;
    return fallback;
}

const std::array<AttributeInfo, PlayerAttributeCount>& Tables::Attributes() {
    static const std::array<AttributeInfo, PlayerAttributeCount> rows{{
        {"Leadership", "icon_leadership"},
        {"Attack", "icon_attack"},
        {"Endurance", "icon_endurance"},
        {"Spirit", "icon_spirit"},
        {"Knowledge", "icon_knowledge"},
        {"Wisdom", "icon_wisdom"},
    }};
    return rows;
}

const AttributeInfo& Tables::GetAttribute(PlayerAttribute attribute) {
    const auto& rows = Attributes();
    // The clamp keeps the index inside the table: an enum value below the range reads the first
    // row and one above it the last.
    auto i = static_cast<std::size_t>(std::clamp(static_cast<std::int32_t>(attribute), 0, PlayerAttributeCount - 1));
    return rows[i];
}

std::int32_t Tables::GetMinBattleGold(const Player& player) { return player.level() * MinBattleGoldPerLevel; }

const std::array<std::string_view, 20>& Flags::All() {
    static const std::array<std::string_view, 20> names{
        "ArcherSpecialEnabled",     "ScoutSpecialEnabled",        "HealerSpecialEnabled.Arena",
        "FootmanSpecialEnabled",    "KnightSpecialEnabled",       "ArbalesterSpecialEnabled.Arena",
        "NeophyteSpecialEnabled",   "ArcherIceSpecialEnabled",    "SmithSpecialEnabled",
        "MonkSpecialEnabled",       "ElementalistSpecialEnabled", "MageSpecialEnabled",
        "EntSpecialEnabled",        "ShipboySpecialEnabled",      "PirateSpecialEnabled",
        "PirateGirlSpecialEnabled", "CookSpecialEnabled",         "PossessedSpecialEnabled",
        "CannoneerSpecialEnabled",  "ToughGuySpecialEnabled"};
    return names;
}

const std::array<std::string_view, 4>& Flags::StoryAbilities() {
    // These four names are also in All() with the same spelling. Flags are found by exact key, so
    // a renamed flag must change in both lists.
    static const std::array<std::string_view, 4> names{"ArcherSpecialEnabled", "ScoutSpecialEnabled",
                                                       "FootmanSpecialEnabled", "KnightSpecialEnabled"};
    return names;
}

}  // namespace Kestrava::GameData
