// ArenaPools: what the arena's waves are drawn from, authored once for the lobby: the enemy kinds (by kind
// name, in the order the draws read them) and the lobby's creature, ability and spell offers (offer components
// on the pools' children, in authored order: the first wave's promotion takes the first five creature offers
// and the last, and a wave's spells come from the first ones). The lobby scene holds it as a child (template
// "Arena/Pools"), and whatever plays waves without the lobby can make it from that template.
#pragma once

#include <string>
#include <vector>

#include "campaign/shop/shop_item_kinds.h"
#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "model/catalogue/creature_metadata.h"

namespace Kestrava {

class ArenaPools final : public engine::Component {
public:
    static constexpr const char* TemplatePath = "Arena/Pools";

    void Fields(engine::FieldSet& f) override;

    // The enemy kinds the catalogue has, in authored order; a name it lacks is logged and left out.
    std::vector<const GameData::CreatureMetadata*> EnemyKinds() const;
    // The offers in authored order; one that is gone stays as a null in its place, so that the positions the
    // draws read do not move.
    std::vector<CreatureShopItem*> CreatureOffers() const;
    std::vector<CreatureAbilityShopItem*> AbilityOffers() const;
    std::vector<SpellShopItem*> SpellOffers() const;

    std::vector<std::string> enemies;
    std::vector<engine::Ref<CreatureShopItem>> creatures;
    std::vector<engine::Ref<CreatureAbilityShopItem>> abilities;
    std::vector<engine::Ref<SpellShopItem>> spells;
};

}  // namespace Kestrava
