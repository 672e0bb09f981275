// The lobby's rules: where it sends a run as it opens, what its exit does at the first wave and later, when
// the start button may start the wave, how much the panel shrinks on a smaller camera, where the shop row
// stands and the wave's title.
#include <gtest/gtest.h>

#include <optional>

#include "arena/screens/arena_lobby_rules.h"
#include "framework/localization/localization.h"
#include "model/saves/save.h"
#include "tests/arena/arena_fixture.h"

namespace {

using arenatest::ArenaSession;
using arenatest::CreatureMetadata;
using Kestrava::GameData::ArenaSessionState;
namespace Lobby = Kestrava::Arena::Lobby;

class ArenaLobbyRulesTest : public arenatest::ArenaTest {};

TEST_F(ArenaLobbyRulesTest, ARunInPlayStaysAndOneThatIsOverGoesToTheFinishScreen) {
    EXPECT_EQ(Lobby::OpeningOf(nullptr), Lobby::Opening::MainMenu);
    ArenaSession* run = ArenaSession::StartNew();
    ASSERT_NE(run, nullptr);
    const struct {
        ArenaSessionState state;
        Lobby::Opening opening;
    } cases[] = {{ArenaSessionState::InPlay, Lobby::Opening::Stay},
                 {ArenaSessionState::Lost, Lobby::Opening::Finish},
                 {ArenaSessionState::Won, Lobby::Opening::Finish}};
    for (const auto& c : cases) {
        run->SetState(c.state);
        EXPECT_EQ(Lobby::OpeningOf(run), c.opening) << static_cast<int>(c.state);
    }
}

TEST_F(ArenaLobbyRulesTest, LeavingAtTheFirstWaveKeepsTheRunAndLaterLosesIt) {
    ArenaSession* run = ArenaSession::StartNew();
    ASSERT_NE(run, nullptr);
    const struct {
        std::int32_t wave;
        Lobby::Exit exit;
        std::string_view scene;
    } cases[] = {{0, Lobby::Exit::MainMenu, "mainmenu"}, {2, Lobby::Exit::LoseAndFinish, "arena_finish"}};
    for (const auto& c : cases) {
        run->SetWave(c.wave);
        const Lobby::Exit exit = Lobby::ExitOf(run->IsAdvanced());
        EXPECT_EQ(exit, c.exit) << c.wave;
        EXPECT_EQ(Lobby::ExitScene(exit), c.scene) << c.wave;
    }
}

TEST_F(ArenaLobbyRulesTest, TheWaveStartsOnceTroopsAreBoughtIntoTheEmptyArmy) {
    ArenaSession* run = ArenaSession::StartNew();
    ASSERT_NE(run, nullptr);
    auto& hero = run->save().Player();
    EXPECT_FALSE(Lobby::CanStart(hero));
    const CreatureMetadata* peasant = CreatureMetadata::Find("Peasant");
    ASSERT_NE(peasant, nullptr);
    hero.AddCreatures(peasant, 3);
    EXPECT_TRUE(Lobby::CanStart(hero));
    // A stack of no creatures in a slot does not start a battle.
    hero.GetEquippedArmy(0)->Count = 0;
    EXPECT_FALSE(Lobby::CanStart(hero));
}

TEST_F(ArenaLobbyRulesTest, ThePanelShrinksBySquaredRatioOnASmallerCamera) {
    const struct {
        float original, current;
        std::optional<float> scale;
    } cases[] = {
        {384, 345.6f, 0.81f},            // 10 % smaller
        {384, 192, 0.25f},               // half the height
        {384, 384, std::nullopt},        // the design's height
        {384, 500, std::nullopt},        // a larger camera keeps the panel
        {384, 383.9999f, std::nullopt},  // a rounding error is no change
    };
    for (const auto& c : cases) {
        const std::optional<float> scale = Lobby::PanelScale(c.original, c.current);
        ASSERT_EQ(scale.has_value(), c.scale.has_value()) << c.current;
        if (scale) { EXPECT_NEAR(*scale, *c.scale, 1e-5f) << c.current; }
    }
}

TEST_F(ArenaLobbyRulesTest, TheShopRowStandsTwoFifthsOfTheWayFromTheAnchorToTheTop) {
    // A panel 100 high (y-min -50) at -300: its top is at -250.
    const float top = Lobby::AnchorTop(-300, -50, 100, 1);
    EXPECT_FLOAT_EQ(top, -250);
    EXPECT_FLOAT_EQ(Lobby::ShopRowY(top, 384), 4);  // -250 + 634 * 0.4 = 3.6
    // The anchor's scale counts, and the row's y is whole.
    EXPECT_FLOAT_EQ(Lobby::AnchorTop(-300, -50, 100, 1.1f), -245);
    EXPECT_FLOAT_EQ(Lobby::ShopRowY(-245, 384), 7);  // 6.6
    EXPECT_FLOAT_EQ(Lobby::ShopRowY(0, 384), 154);   // 153.6
}

TEST_F(ArenaLobbyRulesTest, TheTitleNamesTheWaveFromOneOfTen) {
    VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
    EXPECT_EQ(Lobby::BattleTitle(4), "Wave 5 of 10");
    VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::Russian);
    EXPECT_EQ(Lobby::BattleTitle(0), "Волна 1 из 10");
    VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
}

}  // namespace
