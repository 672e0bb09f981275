// Two components on hero spell templates that count how often the hero has used the defence spell and the
// speed spell over the campaign and report the progress of the achievements "defense" and "speed". A spell
// sends "OnSpellConsume" to the components of its own object when it is used in battle.
//
// The count lives in the current save's progress (the arena save during an arena run, where it starts from
// nothing); the achievement manager keeps the highest progress reported, so counts made there never lower
// what the campaign reached.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "model/data/progress.h"

namespace Kestrava {

class SpellUseAchievement : public engine::Component {
public:
    static constexpr std::string_view ConsumeMessage = "OnSpellConsume";
    static constexpr std::int32_t Usages = 10;

    // One use: the counter grows up to Usages (the save is stored when it does) and the progress is reported.
    void OnSpellConsume();

protected:
    SpellUseAchievement(std::int32_t GameData::Progress::*counter, std::string_view achievement);

private:
    std::int32_t GameData::Progress::*counter_;
    std::string_view achievement_;
};

class AchievementArmorSpell final : public SpellUseAchievement {
public:
    AchievementArmorSpell() : SpellUseAchievement(&GameData::Progress::armorUsed, "defense") {}
};

class AchievementSpeedSpell final : public SpellUseAchievement {
public:
    AchievementSpeedSpell() : SpellUseAchievement(&GameData::Progress::speedUsed, "speed") {}
};

}  // namespace Kestrava
