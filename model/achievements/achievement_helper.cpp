/*
 * Turns game events into progress fractions from 0 to 1 and hands them to the achievement manager.
 * The counting hooks leave early during an arena run or without a current save, then change a
 * counter inside that save through a reference, store the save and report the counter's share of
 * its goal. Story abilities have no counter: they are recounted from the save's flags. Learned
 * spells arrive both from the hero's reports and from the one-time repair, and meet the same test
 * in LearnSpell.
 */
#include "model/achievements/achievement_helper.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/run_context.h"

#include "framework/prefs/vo_player_prefs.h"
#include "model/achievements/achievement_manager.h"
#include "model/achievements/achievements.h"
#include "model/books/products_manager.h"
#include "model/catalogue/spell_template.h"
#include "model/data/player_parts.h"
#include "model/data/tables.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"

namespace Kestrava {

namespace {

using GameData::Save;

// The counting hooks count in the campaign only.
bool IsStoryMode() { return GameData::ArenaSession::Current() == nullptr; }

// count / goal, and 1 once the goal is reached.
float Share(std::int32_t count, std::int32_t goal) {
    // Comparing first caps a count past its goal at 1 and keeps a goal of 0 from becoming the
    // divisor; 1 of 3 gives about 0.33.
    return count >= goal ? 1.0f : static_cast<float>(count) / static_cast<float>(goal);
}

// Adds to a counter below its goal and stores the save; the sum stops at the largest value rather than wrap.
void Count(Save& save, std::int32_t& counter, std::int32_t amount, std::int32_t goal) {
    // At the goal nothing is added or stored, yet the callers still report the full share.
    if (counter >= goal) return;
    // Added in 64 bits, since 99 + 2147483647 would overflow 32. The sum may pass the goal: 95 +
    // 10 is kept as 105.
    const std::int64_t sum = static_cast<std::int64_t>(counter) + amount;
    counter = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
    save.Store();
}

// The hero record's reports, passed on.
class HeroReports final : public GameData::HeroAchievements {
public:
    void LearnSpell(const GameData::SpellTemplate& spell) override { AchievementHelper::LearnSpell(spell); }
    void Report(std::string_view id, float progress) override { AchievementManager::ReportAchievement(id, progress); }
};

}  // namespace

void AchievementHelper::PickChest() {
    if (!IsStoryMode()) return;
    Save* save = Save::Current();
    if (!save) return;
    std::int32_t& picked = save->Progress().chestsPicked;
    if (picked < ChestsToPick) {
        ++picked;
        save->Store();
    }
    // Both reports go out for every chest, even once the counter rests at 3; the second chest
    // reports 2/3 for "chest_3".
    AchievementManager::ReportAchievement("chest", 1.0f);
    AchievementManager::ReportAchievement("chest_3", Share(picked, ChestsToPick));
}

void AchievementHelper::CheckVariables() {
    if (!IsStoryMode()) return;
    Save* save = Save::Current();
    if (!save) return;
    const auto& abilities = GameData::Flags::StoryAbilities();
    // A fresh count on each call, so calling again for the same ability cannot count it twice.
    const auto learned = static_cast<std::int32_t>(std::count_if(
        abilities.begin(), abilities.end(), [&](std::string_view flag) { return save->Variables().GetFlag(flag); }));
    if (learned > 0) AchievementManager::ReportAchievement("skill_1", 1.0f);
    AchievementManager::ReportAchievement("skill_2", Share(learned, SkillsToLearn));
    AchievementManager::ReportAchievement("skill_3", Share(learned, static_cast<std::int32_t>(abilities.size())));
}

void AchievementHelper::UnitsInspired(std::int32_t count) {
    // Count has no lower bound, so amounts of 0 or less are turned away here and the counter can
    // only grow.
    if (!IsStoryMode() || count <= 0) return;
    Save* save = Save::Current();
    if (!save) return;
    std::int32_t& inspired = save->Progress().unitsInspired;
    Count(*save, inspired, count, UnitsToInspire);
    AchievementManager::ReportAchievement("inspiration", Share(inspired, UnitsToInspire));
}

void AchievementHelper::FireArrowDamage(std::int32_t value) {
    if (!IsStoryMode() || value <= 0) return;
    Save* save = Save::Current();
    if (!save) return;
    std::int32_t& dealt = save->Progress().fireArrowDamageDealt;
    Count(*save, dealt, value, FireArrowDamageToDeal);
    AchievementManager::ReportAchievement("fire_arrow", Share(dealt, FireArrowDamageToDeal));
}

void AchievementHelper::LearnSpell(const GameData::SpellTemplate& spell) {
    if (GameData::ProductsManager::CurrentProductId() != GameData::ProductsManager::Tome1) return;
    if (spell.className == FireRainClassName) AchievementManager::ReportAchievement("fire_rain", 1.0f);
}

void AchievementHelper::RepairAchievements() { RepairSpellAchievements(); }

void AchievementHelper::RepairSpellAchievements() {
    VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current();
    // Without preferences the repair leaves before any work and sets no mark, so a later call can
    // still do it.
    if (!prefs || prefs->GetInt(RepairSpellAchievementsKey, 0) != 0) return;
    for (std::int32_t slot = 0; slot < Save::SlotCount; ++slot) {
        const auto save = Save::PeekSaveAtSlot(slot);
        if (!save) continue;
        for (const auto& known : save->Player().Spells())
            if (known && known->Spell) LearnSpell(*known->Spell);
    }
    // Marked only after all slots are read: an exception on the way leaves the repair to be run
    // again.
    prefs->SetInt(RepairSpellAchievementsKey, 1);
    prefs->Save();
}

void AchievementHelper::ShowEnding(std::string_view name) {
    GameData::Json& extra = GameData::Achievements::Current().extra();
    GameData::Json& endings = extra["endings"];
    // A key not there yet comes back as null; that, or a value of another type, is replaced by an
    // empty list before the search.
    if (!endings.is_array()) endings = GameData::Json::array();
    for (const GameData::Json& seen : endings)
        if (seen.is_string() && seen.get<std::string>() == name) return;
    endings.push_back(std::string(name));
}

void AchievementHelper::ConnectHeroReports() {
    // Static because Install receives only an address, which must stay valid after this function
    // returns.
    static engine::RunScoped<HeroReports> reports;
    GameData::HeroAchievements::Install(&reports.get());
}

}  // namespace Kestrava
