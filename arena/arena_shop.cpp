/*
 * Builds a wave's shop as picks plus a record that can rebuild them. DrawShop fills one ShopList,
 * by the first wave's own rule or, later, with creatures, then abilities, then spells; each step
 * gathers candidate indexes and DrawInto hands the drawn ones to the list. The list has the last
 * word: it refuses repeats and creatures over the budget. RestoreShop feeds recorded names through
 * the same list without drawing. Reordering the steps or their candidates changes what a seed
 * gives.
 */
#include "arena/arena_shop.h"

#include <algorithm>
#include <cmath>

#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/spell_template.h"
#include "model/data/player.h"

namespace Kestrava::Arena {

namespace {

using GameData::Json;

// The draw in progress: the picks and their record, each offer at most once.
class ShopList {
public:
    ShopList(const ShopOffers& offers, std::int32_t budget) : offers_(offers), budget_(budget) {}

    bool Has(OfferType type, std::size_t index) const {
        return std::any_of(draw_.picks.begin(), draw_.picks.end(),
                           [&](const ShopPick& p) { return p.type == type && p.index == index; });
    }
    // A creature offer, when its creature is within the budget and it is not shown yet.
    void AddCreature(std::size_t index) {
        const CreatureOffer& offer = offers_.creatures[index];
        // In a new draw, a refused offer has already used its draw and its place, so the shop can
        // show fewer offers than its row asks for. A creature needing 105 of a budget of 105
        // passes, with a stock of 1.
        if (offer.leadership > budget_ || Has(OfferType::Creature, index)) return;
        Add({OfferType::Creature, index, StockFor(offer, budget_)}, offer.className);
    }
    void AddAbility(std::size_t index) {
        if (!Has(OfferType::Ability, index))
            Add({OfferType::Ability, index, std::nullopt}, offers_.abilities[index].flagName);
    }
    void AddSpell(std::size_t index) {
        if (!Has(OfferType::Spell, index))
            Add({OfferType::Spell, index, std::nullopt}, offers_.spells[index].spellClass);
    }
    ShopDraw& draw() { return draw_; }

private:
    // Picks and record grow together, so entry n of the record names pick n. The record holds
    // names, not indexes, because an index would point elsewhere once the authored offers are
    // reordered.
    void Add(const ShopPick& pick, const std::string& name) {
        draw_.picks.push_back(pick);
        Json entry = Json::object();
        entry["type"] = static_cast<std::int32_t>(pick.type);
        entry["name"] = name;
        draw_.record.push_back(std::move(entry));
    }

    const ShopOffers& offers_;
    std::int32_t budget_;
    ShopDraw draw_;
};

// The answer points into hero.army and holds only while that vector is unchanged; null means the
// kind is not owned.
const ShopHero::Stack* OwnedStack(const ShopHero& hero, const std::string& className) {
    const auto it = std::find_if(hero.army.begin(), hero.army.end(),
                                 [&](const ShopHero::Stack& s) { return s.className == className; });
    return it == hero.army.end() ? nullptr : &*it;
}

// The first creature offer of a kind.
std::optional<std::size_t> CreatureOfferOf(const ShopOffers& offers, const std::string& className) {
    for (std::size_t i = 0; i < offers.creatures.size(); ++i)
        if (offers.creatures[i].className == className) return i;
    return std::nullopt;
}

// A value that is not a boolean counts as false, so a number 1 does not set a flag.
bool Flag(const Json& variables, const std::string& name) {
    const Json& value = GameData::Member(variables, name);
    return value.is_boolean() && value.get<bool>();
}

// Draws up to `count` of the candidates without repeats, each handed to `add`; answers how many were drawn.
template <class Add>
std::int32_t DrawInto(std::vector<std::size_t>& candidates, std::int32_t count, ArenaDraws& draws, Add add) {
    // Counts the draws, not the offers shown: one that `add` refuses still counts.
    std::int32_t drawn = 0;
    for (; drawn < count && !candidates.empty(); ++drawn) add(draws.Take(candidates));
    return drawn;
}

// The first wave: two offers of the first five and then the last offer, the first time; three of the first
// five and the last ever after. The last offer is a candidate only once, also when it is among the first five.
void FillFirstWave(ShopList& list, const ShopOffers& offers, bool promotionShown, ArenaDraws& draws) {
    // With eight offers, the first time draws two of 0 to 4 and ends with 7; later times draw
    // three of 0 to 4 and 7. With a single offer, the first time has no candidates and goes
    // straight to offer 0.
    const std::size_t count = offers.creatures.size();
    if (count == 0) return;
    const std::size_t last = count - 1;
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < std::min<std::size_t>(count, 5); ++i)
        if (promotionShown || i != last) candidates.push_back(i);
    if (promotionShown && last >= 5) candidates.push_back(last);
    DrawInto(candidates, promotionShown ? 3 : 2, draws, [&](std::size_t i) { list.AddCreature(i); });
    if (!promotionShown) {
        list.AddCreature(last);
        list.draw().promotionShown = true;
    }
}

void FillCreatures(ShopList& list, const ShopOffers& offers, const ShopHero& hero, const ShopInfo& shop,
                   ArenaDraws& draws) {
    std::int32_t units = shop.Units;
    if (units <= 0) return;
    // With 2 units, 5 slots and 3 stacks, one unit may be a refill; with all 5 slots taken, both
    // may.
    const auto owned = static_cast<std::int32_t>(hero.army.size());
    // One place is kept for a new kind while the hero has room for one.
    const std::int32_t refills = std::min(units - (owned < hero.slotCount ? 1 : 0), owned);
    std::vector<std::size_t> drawn;
    std::vector<std::size_t> candidates;
    if (refills > 0) {
        // Refills ignore the shop's level limit. Two stacks of one kind lead to the same offer,
        // which is listed once so that its odds do not double.
        for (const ShopHero::Stack& stack : hero.army) {
            if (stack.count >= stack.maxCount) continue;
            const std::optional<std::size_t> offer = CreatureOfferOf(offers, stack.className);
            if (offer && std::find(candidates.begin(), candidates.end(), *offer) == candidates.end())
                candidates.push_back(*offer);
        }
        // Places the refills could not use, for lack of candidates, stay in `units` for the draw
        // below.
        units -= DrawInto(candidates, refills, draws, [&](std::size_t i) {
            drawn.push_back(i);
            list.AddCreature(i);
        });
    }
    if (units <= 0) return;
    // The second draw reads all offers within the level limit, owned kinds with room in their
    // stack included. Offers drawn as refills stay out even if the list refused them, since
    // drawing one again would waste a place.
    candidates.clear();
    for (std::size_t i = 0; i < offers.creatures.size(); ++i) {
        const CreatureOffer& offer = offers.creatures[i];
        if (shop.MaxLevel > 0 && offer.level > shop.MaxLevel) continue;
        if (std::find(drawn.begin(), drawn.end(), i) != drawn.end()) continue;
        const ShopHero::Stack* stack = OwnedStack(hero, offer.className);
        if (stack && stack->count >= stack->maxCount) continue;
        candidates.push_back(i);
    }
    DrawInto(candidates, units, draws, [&](std::size_t i) { list.AddCreature(i); });
}

void FillAbilities(ShopList& list, const ShopOffers& offers, const ShopHero& hero, const ShopInfo& shop,
                   ArenaDraws& draws) {
    if (shop.Abilities <= 0) return;
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < offers.abilities.size(); ++i) {
        const AbilityOffer& offer = offers.abilities[i];
        // An ability is on offer until its flag has the offer's value: with flagValue true, a
        // variable that is already true takes it out.
        if (Flag(hero.variables, offer.flagName) != offer.flagValue && OwnedStack(hero, offer.creatureClass))
            candidates.push_back(i);
    }
    DrawInto(candidates, shop.Abilities, draws, [&](std::size_t i) { list.AddAbility(i); });
}

void FillSpells(ShopList& list, const ShopOffers& offers, const ShopHero& hero, const ShopInfo& shop,
                ArenaDraws& draws) {
    if (shop.Spells <= 0) return;
    std::vector<std::size_t> candidates;
    // Negative selections become 0 before the cast, which would turn -1 into a huge size. A
    // selection of 3 over two authored spells gives 2.
    const std::size_t selection =
        std::min(offers.spells.size(), static_cast<std::size_t>(std::max(0, shop.SpellsSelection)));
    for (std::size_t i = 0; i < selection; ++i) {
        const std::string& spell = offers.spells[i].spellClass;
        if (std::find(hero.spells.begin(), hero.spells.end(), spell) == hero.spells.end()) candidates.push_back(i);
    }
    DrawInto(candidates, shop.Spells, draws, [&](std::size_t i) { list.AddSpell(i); });
}

}  // namespace

ShopHero ShopHeroOf(const GameData::Player& hero, const Json& variables) {
    ShopHero view;
    view.leadership = hero.GetAttributeValue(GameData::PlayerAttribute::Leadership);
    view.slotCount = hero.SlotCount();
    for (const auto& stack : hero.AvailableArmy()) {
        if (!stack || !stack->Creature) continue;
        // The ceiling uses the full leadership, while stock uses the wave's budget: at leadership
        // 150, a kind of 10 may reach 15 in the stack, but a later shop stocks 10.
        view.army.push_back(
            {stack->Creature->className, stack->Count, stack->Creature->MaxCreaturesFor(view.leadership)});
    }
    for (const auto& spell : hero.Spells())
        if (spell && spell->Spell) view.spells.push_back(spell->Spell->className);
    view.variables = variables;
    return view;
}

std::int32_t CreatureBudget(std::int32_t wave, std::int32_t leadership) {
    if (wave <= 0) return leadership;
    // Single precision on purpose: 105 x 0.7 is 73.5 here (74), 73.49999... in double precision (73).
    const float scaled = static_cast<float>(leadership) * 0.7f;
    // nearbyint follows the current rounding mode; halves go to even under the default one.
    return static_cast<std::int32_t>(std::nearbyint(scaled));
}

std::int32_t StockFor(const CreatureOffer& offer, std::int32_t budget) {
    // Whole creatures only: 105 / 20 gives 5. The test also keeps a leadership of 0 from dividing.
    return offer.leadership > 0 ? budget / offer.leadership : 0;
}

ShopDraw DrawShop(std::int32_t wave, const ShopOffers& offers, const ShopHero& hero, bool promotionShown,
                  ArenaDraws& draws) {
    ShopList list(offers, CreatureBudget(wave, hero.leadership));
    if (wave <= 0) {
        FillFirstWave(list, offers, promotionShown, draws);
    } else {
        const ShopInfo& shop = ShopAt(wave);
        FillCreatures(list, offers, hero, shop, draws);
        FillAbilities(list, offers, hero, shop, draws);
        FillSpells(list, offers, hero, shop, draws);
    }
    return std::move(list.draw());
}

std::vector<ShopPick> RestoreShop(const Json& record, const ShopOffers& offers, std::int32_t budget) {
    ShopList list(offers, budget);
    if (!record.is_array()) return {};
    for (const Json& entry : record) {
        const std::string text = GameData::ReadString(entry, "name");
        if (text.empty()) continue;
        const std::int32_t kind = GameData::ReadInt(entry, "type");
        if (kind == static_cast<std::int32_t>(OfferType::Creature)) {
            if (const auto offer = CreatureOfferOf(offers, text)) list.AddCreature(*offer);
        } else if (kind == static_cast<std::int32_t>(OfferType::Ability)) {
            for (std::size_t i = 0; i < offers.abilities.size(); ++i)
                if (offers.abilities[i].flagName == text) list.AddAbility(i);
        } else if (kind == static_cast<std::int32_t>(OfferType::Spell)) {
            for (std::size_t i = 0; i < offers.spells.size(); ++i)
                if (offers.spells[i].spellClass == text) list.AddSpell(i);
        }
    }
    // The list built a record of its own on the way; it is dropped, and the caller's stays as it
    // was.
    return std::move(list.draw().picks);
}

}  // namespace Kestrava::Arena
