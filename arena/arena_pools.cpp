/*
 * Hands the authored pools to the wave draws as plain pointers, looking enemy names up in the
 * catalogue and resolving the offer references at each call.
 */
#include "arena/arena_pools.h"

#include "engine/core/log.h"

namespace Kestrava {

namespace {

template <class Offer>
std::vector<Offer*> Present(const std::vector<engine::Ref<Offer>>& offers) {
    // Same length and order as the input, so index i here is authored offer i; callers must expect
    // nulls.
    std::vector<Offer*> out;
    out.reserve(offers.size());
    for (const engine::Ref<Offer>& offer : offers) out.push_back(offer.get());
    return out;
}

}  // namespace

void ArenaPools::Fields(engine::FieldSet& f) {
    f("enemies", enemies)("creatures", creatures)("abilities", abilities)("spells", spells);
}

std::vector<const GameData::CreatureMetadata*> ArenaPools::EnemyKinds() const {
    std::vector<const GameData::CreatureMetadata*> kinds;
    kinds.reserve(enemies.size());
    for (const std::string& name : enemies) {
        // An unknown name leaves no gap: the kinds after it move down one index, which changes
        // what a given draw picks.
        if (const GameData::CreatureMetadata* kind = GameData::CreatureMetadata::Find(name)) kinds.push_back(kind);
        else engine::Log::Error("arena pools: no creature kind \"" + name + "\" for the enemies");
    }
    return kinds;
}

std::vector<CreatureShopItem*> ArenaPools::CreatureOffers() const { return Present(creatures); }
std::vector<CreatureAbilityShopItem*> ArenaPools::AbilityOffers() const { return Present(abilities); }
std::vector<SpellShopItem*> ArenaPools::SpellOffers() const { return Present(spells); }

}  // namespace Kestrava
