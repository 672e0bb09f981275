// AchievementHelper: the game's hooks that count towards achievements. The counters (chests picked, units
// inspired, fire-arrow damage) live in the campaign save's progress; each hook raises its counter up to the
// achievement's goal, stores the save and reports the progress to the achievement manager. The counting
// hooks count in the campaign only, never during an arena run; a learned spell counts in both.
#pragma once

#include <cstdint>
#include <string_view>

namespace Kestrava {

namespace GameData {
class SpellTemplate;
}

class AchievementHelper {
public:
    AchievementHelper() = delete;

    static constexpr std::int32_t ChestsToPick = 3;
    static constexpr std::int32_t SkillsToLearn = 2;
    static constexpr std::int32_t UnitsToInspire = 100;
    static constexpr std::int32_t FireArrowDamageToDeal = 1000;
    static constexpr std::string_view FireRainClassName = "FireRain";
    // The player preference that marks the one-time spell repair as done.
    static constexpr std::string_view RepairSpellAchievementsKey = "RepairSpellAchievements";

    // A chest was opened on the battle field.
    static void PickChest();
    // A story ability was granted or bought: the story abilities set in the save's variables are counted.
    static void CheckVariables();
    // The inspiration spell inspired `count` creatures.
    static void UnitsInspired(std::int32_t count);
    // The fire-arrow spell dealt `value` damage.
    static void FireArrowDamage(std::int32_t value);
    // A spell was added to the hero (also when it was known already).
    static void LearnSpell(const GameData::SpellTemplate& spell);

    // The main menu's start: RepairSpellAchievements.
    static void RepairAchievements();
    // Once per installation: every spell known in the three slots' saves is reported as learned.
    static void RepairSpellAchievements();
    // Keeps the name of an ending seen in the document's extra "endings" (not queued for writing).
    static void ShowEnding(std::string_view name);

    // Hooks the battle and the events call that count nothing in this game.
    static void WinBattle() {}
    static void VisitIsland(std::int32_t /*island*/) {}
    static void EnterDungeon(std::int32_t /*number*/) {}
    static void BossDefeated(std::string_view /*achievementId*/) {}
    static void ReportSeaEvent() {}
    static void ReportRandomEvent(std::string_view /*event*/, std::string_view /*node*/) {}
    static bool ReportContractFulfilled(std::string_view /*event*/, std::string_view /*node*/) { return false; }
    static bool ReportContractRejected(std::string_view /*event*/, std::string_view /*node*/) { return false; }

    // Connects the hero record's achievement reports (spells learned, equipment) to these hooks and to the
    // achievement manager. The start-up does it once; until then the hero reports nothing.
    static void ConnectHeroReports();
};

}  // namespace Kestrava
