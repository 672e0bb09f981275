// The spell-use achievement counters.
#include "model/achievements/spell_use_achievements.h"

#include <string>

#include "model/achievements/achievement_manager.h"
#include "model/saves/save.h"

namespace Kestrava {

// The member pointer picks which Progress counter this component raises. The achievement id is
// only a view, so its text must outlive the component, as a string literal does.
SpellUseAchievement::SpellUseAchievement(std::int32_t GameData::Progress::*counter, std::string_view achievement)
    : counter_(counter), achievement_(achievement) {
    OnMessage(std::string(ConsumeMessage), [this](const std::any&) { OnSpellConsume(); });
}

void SpellUseAchievement::OnSpellConsume() {
    GameData::Save* save = GameData::Save::Current();
    if (!save) return;
    std::int32_t& used = save->Progress().*counter_;
    if (used < Usages) {
        ++used;
        save->Store();
    }
    // The fourth use reports 0.4. From the tenth on, 1.0 is reported each time without storing the
    // save again; the manager ignores the repeats.
    const float progress = used >= Usages ? 1.0f : static_cast<float>(used) / static_cast<float>(Usages);
    AchievementManager::ReportAchievement(achievement_, progress);
}

}  // namespace Kestrava
