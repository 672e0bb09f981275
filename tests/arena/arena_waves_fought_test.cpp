// Arena runs fought on the arena's own battle scenes by the computer player for both sides, drawn from the
// arena's own pools (Arena/Pools) with the lobby's draws of tests/arena/arena_play.h: a careful buyer takes
// every level and buys whatever the gold pays for, a careless one buys the cheapest stack in the first wave and
// nothing afterwards. Each wave's line (its shop, the hero's army, its enemies, the battle's end) is printed, so a
// change of the arena's balance shows in the test's output.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "arena/arena_run.h"
#include "arena/battle/arena_battle_rules.h"
#include "arena/battle/arena_battle_script.h"
#include "battle/battle_hand_over.h"
#include "battle/result/battle_result.h"
#include "campaign/windows/level_up_rules.h"
#include "engine/core/random.h"
#include "model/saves/arena_session.h"
#include "model/tome1/tome1_player.h"
#include "tests/arena/arena_play.h"
#include "tests/battle/battle_fixture.h"

namespace {

using Kestrava::BattleResult;
using Kestrava::BattleScene;
using Kestrava::GameData::ArenaSession;
using Kestrava::GameData::ArenaSessionState;
namespace Arena = Kestrava::Arena;

enum class Buyer { Careful, Careless };

// The lobby of the arena's pools: its enemy kinds and its creature, ability and spell offers, in their order.
arenaplay::Lobby PoolsLobby() {
    arenaplay::Lobby lobby;
    lobby.abilities.clear();
    lobby.spells.clear();
    std::ifstream in(std::string(KESTRAVA_ASSETS_DIR) + "/Arena/Pools.json");
    const nlohmann::json pools = nlohmann::json::parse(in, nullptr, false);
    if (!pools.is_object()) return lobby;
    for (const auto& name : pools["components"][0]["enemies"])
        if (const auto* kind = Kestrava::GameData::CreatureMetadata::Find(name.get<std::string>()))
            lobby.enemies.push_back(kind);
    for (const auto& child : pools["children"]) {
        const auto& c = child["components"][0];
        if (c["type"] == "CreatureShopItem") {
            if (const auto* kind = Kestrava::GameData::CreatureMetadata::Find(c["creature"].get<std::string>()))
                lobby.creatures.push_back({kind->className, kind->leadership, kind->level});
        } else if (c["type"] == "CreatureAbilityShopItem") {
            lobby.abilities.push_back({c["flagName"], c.value("flagValue", true), c["creature"]});
        } else if (c["type"] == "SpellShopItem") {
            lobby.spells.push_back({c["spell"]});
        }
    }
    return lobby;
}

class ArenaWavesFoughtTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Arena::RegisterArenaBattleComponents();
        Kestrava::BattleHandOver::autoplay() = true;
    }
    void TearDown() override {
        Kestrava::BattleHandOver::autoplay() = false;
        Kestrava::BattleHandOver::previousScene().clear();
        ArenaSession::Clear();
        BattleTest::TearDown();
    }

    static void TakeLevels(ArenaSession& run) {
        auto* hero = dynamic_cast<Kestrava::Tome1::GameData::Player*>(&run.save().Player());
        ASSERT_NE(hero, nullptr);
        while (hero->ShouldLevelUp() > 0) {
            const auto offer = Kestrava::Tome1::UI::MakeLevelUpOffer(*hero);
            const auto* choice = offer.choices[0].offered   ? &offer.choices[0]
                                 : offer.choices[1].offered ? &offer.choices[1]
                                                            : nullptr;
            const bool taken = choice ? hero->LevelUp(choice->attribute, choice->increment)
                                      : hero->LevelUp(Kestrava::GameData::PlayerAttribute::Leadership, 0);
            if (!taken) break;
        }
    }
    // The careless buyer: the stack of the cheapest creature offer, and nothing else.
    static void BuyOne(ArenaSession& run, const arenaplay::Visit& visit, const arenaplay::Lobby& lobby) {
        const Kestrava::GameData::CreatureMetadata* cheapest = nullptr;
        std::int32_t stock = 0;
        for (const Arena::ShopPick& pick : visit.shop) {
            if (pick.type != Arena::OfferType::Creature) continue;
            const auto* kind = Kestrava::GameData::CreatureMetadata::Find(lobby.creatures[pick.index].className);
            if (kind && (!cheapest || kind->cost < cheapest->cost)) {
                cheapest = kind;
                stock = pick.stock.value_or(0);
            }
        }
        auto& hero = run.save().Player();
        std::int32_t n = 0;
        while (cheapest && n < stock && hero.SpendGold(cheapest->cost)) ++n;
        if (cheapest && n > 0) hero.AddCreatures(cheapest, n);
    }

    // One wave from the lobby to the battle's end: the scene the battle returns to, and the wave's line.
    std::string FightWave(ArenaSession& run, const arenaplay::Lobby& lobby, Buyer buyer, std::string& line) {
        TakeLevels(run);
        const arenaplay::Visit visit = arenaplay::ConfigureWave(run, lobby, engine::Random::source());
        if (buyer == Buyer::Careful || run.Wave() == 0) {
            if (buyer == Buyer::Careful) arenaplay::BuyEverything(run, visit, lobby);
            else BuyOne(run, visit, lobby);
        }
        line = visit.line + "; army";
        for (std::int32_t slot = 0; slot < run.save().Player().SlotCount(); ++slot)
            if (const auto army = run.save().Player().GetEquippedArmy(slot); army && army->Creature)
                line += " " + army->Creature->className + " x" + std::to_string(army->Count);
        for (const auto& stack : run.EnemyArmy())
            run.save().Progress().encounteredCreatures.Add(stack.Creature->className);
        for (const auto& stack : run.save().Player().AvailableArmy())
            run.save().Progress().encounteredCreatures.Add(stack->Creature->className);
        std::string scene;
        Kestrava::BattleHandOver::previousScene() = "arena";
        const bool started = Arena::StartBattle(run, engine::Random::source(), [&](std::string_view name) {
            scene = std::string(name);
            return true;
        });
        if (!started) return "not started";
        // Through a scene of its own, as the lobby stands between two battles (the same board may come twice).
        LoadPlainScene();
        Frames(2);
        BattleScene* battle = LoadMission(scene);
        if (!battle) return "no battle";
        const int frames = UntilClosingCards([&] { return battle->outcome().winPopup.get() != nullptr; }, 30000);
        line += "; " + scene + (frames < 0 ? " unfinished" : BattleResult::current().win ? " won" : " lost");
        line += ", gold " + std::to_string(run.save().Player().gold()) + ", score " + std::to_string(run.Score());
        return frames < 0 ? "unfinished" : battle->outcome().sceneToReturn;
    }

    // Plays a run with this buyer: the waves won, and the last scene the battles returned to.
    std::pair<int, std::string> PlayRun(std::uint32_t seed, Buyer buyer) {
        engine::Random::Seed(seed);
        ArenaSession* run = ArenaSession::StartNew();
        const arenaplay::Lobby lobby = PoolsLobby();
        EXPECT_FALSE(lobby.enemies.empty() || lobby.creatures.empty());
        int won = 0;
        std::string next;
        for (int wave = 0; wave < Arena::WaveCount; ++wave) {
            std::string line;
            next = FightWave(*run, lobby, buyer, line);
            std::cout << "seed " << seed << " wave " << wave + 1 << ": " << line << " -> " << next << std::endl;
            if (next != Arena::LobbyScene) {
                if (run->State() == ArenaSessionState::Won) ++won;
                break;
            }
            ++won;
        }
        return {won, next};
    }
};

// Four seeds: the careful buyer's computer player wins the first waves every time, carries at least one run
// through all ten waves, and always gets further than the careless one, who loses the first wave. (The computer
// player on the hero's side uses none of the hero's spells and fights as it fights the enemy, and the careful
// buyer buys whatever comes; a person who chooses does better.)
TEST_F(ArenaWavesFoughtTest, ACarefulBuyerGetsFurtherThanACarelessOne) {
    int wonAll = 0;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        ArenaSession::Clear();
        const auto [careful, carefulNext] = PlayRun(seed, Buyer::Careful);
        ArenaSession::Clear();
        const auto [careless, carelessNext] = PlayRun(seed, Buyer::Careless);
        EXPECT_GE(careful, 2) << seed;
        EXPECT_GT(careful, careless) << seed;
        EXPECT_EQ(careless, 0) << seed;
        EXPECT_EQ(carelessNext, Arena::MainMenuScene) << seed << ": a lost first wave goes back to the main menu";
        EXPECT_NE(carefulNext, Arena::LobbyScene) << seed << ": the run ends";
        if (careful == Arena::WaveCount) {
            ++wonAll;
            EXPECT_EQ(carefulNext, Arena::FinishScene) << seed << ": a won run ends on the finish screen";
        }
    }
    EXPECT_GE(wonAll, 1) << "all ten waves can be won";
}

}  // namespace
