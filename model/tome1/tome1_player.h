// The first campaign's hero: five army slots, a budget of 15 stars and five spell slots, the attributes
// leadership, attack, endurance, spirit and knowledge with levels bought at level-ups, the attribute formula
// and the level-up choices. Every campaign save makes this hero.
#pragma once

#include <array>
#include <cstdint>

#include "model/data/player.h"

namespace Kestrava::Tome1::GameData {

using Kestrava::GameData::Json;
using Kestrava::GameData::PlayerAttribute;
using Kestrava::GameData::PlayerAttributes;

class Player : public Kestrava::GameData::Player {
public:
    static constexpr std::int32_t SpellCount = 5;

    // A slot count or star budget of 0 or less takes the campaign's own (5 slots, 15 stars).
    explicit Player(std::int32_t slotCount = 0, std::int32_t maxStars = 0);

    // The current save's hero, when it is the first campaign's.
    static Player* Current();

    // Bonuses, plus the attribute's level from the attribute-level table, plus the equipped items'
    // bonuses; leadership also gets the hero level's leadership. 0 for attributes the hero does not have.
    std::int32_t GetAttributeValue(PlayerAttribute attribute) const override;
    void NewGame() override;

    // Gains a level when there is one to gain and raises the attribute's level by `increase`.
    bool LevelUp(PlayerAttribute attribute, std::int32_t increase);
    // The attributes the level-up window offers at `level`; returns how many were chosen (0, 1 or 2).
    std::int32_t GetAttributesToLevelUp(std::int32_t level, PlayerAttribute& attr1, PlayerAttribute& attr2) const;

    PlayerAttributes AttributeLevels;

protected:
    Json DoToElementary() override;
    void DoFromElementary(const Json& data) override;

private:
    mutable std::array<std::int32_t, 5> attrValues_{};
};

}  // namespace Kestrava::Tome1::GameData
