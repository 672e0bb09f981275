// A lobby made of the game's own creature catalogue and a few abilities and spells, and one visit of it as a
// player would make it: the wave's shop and enemies drawn or restored, told as one line, and then everything
// bought that the gold pays for. The wave tests and the program that plays waves in processes of their own
// share it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "arena/arena_run.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/spell_template.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"

namespace arenaplay {

using Kestrava::GameData::ArenaSession;
using Kestrava::GameData::CreatureMetadata;
namespace Arena = Kestrava::Arena;

struct Lobby {
    std::vector<const CreatureMetadata*> enemies;
    std::vector<Arena::CreatureOffer> creatures;
    std::vector<Arena::AbilityOffer> abilities{{"ArcherSpecialEnabled", true, "Archer"},
                                               {"BruteSpecialEnabled", true, "Brute"},
                                               {"MysticSpecialEnabled", true, "Mystic"}};
    std::vector<Arena::SpellOffer> spells{{"Haste"}, {"Blessing"}, {"StoneSkin"}, {"FireArrow"}, {"Curse"}};

    Arena::ShopOffers offers() const { return {creatures, abilities, spells}; }
};

// Every kind of the catalogue, by class name, as enemies and as creature offers.
inline Lobby CatalogueLobby() {
    Lobby lobby;
    lobby.enemies = CreatureMetadata::All();
    std::sort(lobby.enemies.begin(), lobby.enemies.end(),
              [](const CreatureMetadata* a, const CreatureMetadata* b) { return a->className < b->className; });
    for (const CreatureMetadata* kind : lobby.enemies)
        lobby.creatures.push_back({kind->className, kind->leadership, kind->level});
    return lobby;
}

struct Visit {
    std::vector<Arena::ShopPick> shop;
    Arena::ArmyOutcome army = Arena::ArmyOutcome::Refused;
    std::string line;
};

// The wave's shop and enemies, and the line that tells them.
inline Visit ConfigureWave(ArenaSession& run, const Lobby& lobby, engine::RandomSource& random) {
    Visit visit;
    visit.shop = Arena::FillShop(run, lobby.offers(), random);
    visit.army = Arena::GenerateEnemyArmy(run, lobby.enemies, random);
    visit.line = "wave " + std::to_string(run.Wave() + 1) + ": shop";
    for (const Arena::ShopPick& pick : visit.shop) {
        switch (pick.type) {
            case Arena::OfferType::Creature:
                visit.line +=
                    " " + lobby.creatures[pick.index].className + " x" + std::to_string(pick.stock.value_or(-1));
                break;
            case Arena::OfferType::Ability: visit.line += " ability " + lobby.abilities[pick.index].flagName; break;
            case Arena::OfferType::Spell: visit.line += " spell " + lobby.spells[pick.index].spellClass; break;
        }
    }
    visit.line += "; enemies";
    for (const auto& stack : run.EnemyArmy())
        visit.line += " " + stack.Creature->className + " x" + std::to_string(stack.Count);
    return visit;
}

// Buys what the gold pays for, offer by offer: a creature offer's whole stock as far as it goes, an ability,
// a spell.
inline void BuyEverything(ArenaSession& run, const Visit& visit, const Lobby& lobby) {
    auto& hero = run.save().Player();
    for (const Arena::ShopPick& pick : visit.shop) {
        if (pick.type == Arena::OfferType::Creature) {
            const CreatureMetadata* kind = CreatureMetadata::Find(lobby.creatures[pick.index].className);
            for (int n = 0; kind && n < pick.stock.value_or(0) && hero.SpendGold(kind->cost); ++n)
                hero.AddCreatures(kind, 1);
        } else if (pick.type == Arena::OfferType::Ability && hero.SpendGold(100)) {
            run.save().Variables().SetFlag(lobby.abilities[pick.index].flagName, lobby.abilities[pick.index].flagValue);
        } else if (pick.type == Arena::OfferType::Spell && hero.SpendGold(150)) {
            hero.AddSpell(Kestrava::GameData::SpellTemplate::Find(lobby.spells[pick.index].spellClass));
        }
    }
}

// The wave won: the battle's pay and score; true when the run is over.
inline bool WinWave(ArenaSession& run) {
    run.save().Player().AddGold(400);
    return run.Win(100 * (run.Wave() + 1));
}

}  // namespace arenaplay
