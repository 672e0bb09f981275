// The lobby scene "arena" as the game loads it: it makes or continues the run, sends a finished run to the
// finish screen, takes the hero's pending levels one window after another before the shop shows, stores the
// run with the wave's shop and enemies (the same ones when the lobby opens again within the wave), enables its
// start button once troops are bought into the empty army, and leaves a first wave for the main menu with the
// run kept but an advanced one for the finish screen with a loss.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "arena/screens/arena_screen.h"
#include "arena/screens/arena_shop_row.h"
#include "campaign/shop/shop_item.h"
#include "campaign/shop/shop_item_kinds.h"
#include "campaign/windows/level_up_popup.h"
#include "framework/localization/localization.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"
#include "render/buttons/vo_button_base.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/sprites/sprite_bundle.h"
#include "render/text/vo_text_mesh.h"
#include "shell/main_menu/main_menu_panels.h"
#include "shell/settings/settings_volume_popup.h"
#include "tests/arena/arena_screen_fixture.h"

namespace {

using Kestrava::ArenaScreen;
using Kestrava::ArenaShop;
using Kestrava::GameData::ArenaSession;
using Kestrava::GameData::ArenaSessionState;
using Kestrava::GameData::CreatureMetadata;
using Kestrava::GameData::Json;

class ArenaLobbySceneTest : public arenatest::ArenaScreenTest {
protected:
    ArenaLobbySceneTest() : ArenaScreenTest({"arena", "b1_mainmenu"}) {}

    // Loads the lobby and runs until its shop row has turned every card over; the screen.
    ArenaScreen* Open() {
        EXPECT_TRUE(eng().LoadScene("arena"));
        EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "arena"; }), 0);
        Frames(1);
        ArenaScreen* screen = eng().FindComponent<ArenaScreen>();
        if (!screen) return nullptr;
        const engine::Ref<ArenaScreen> lobby(screen);
        EXPECT_GE(FramesUntil([&] { return !lobby || lobby->isShopShown(); }, 900), 0);
        return lobby.get();
    }
    static std::string Title(const ArenaScreen& lobby) {
        return lobby.battleTitle ? lobby.battleTitle->text() : "<none>";
    }
    static VoTech::VoButtonBase* StartButton(const ArenaScreen& lobby) {
        return lobby.panel ? lobby.panel->startButton.get() : nullptr;
    }
    // The offers the row shows, by the names of their objects, and the enemies, by kind and count.
    static std::vector<std::string> Offers(const ArenaScreen& lobby) {
        std::vector<std::string> out;
        for (const auto& item : lobby.shop->items)
            if (item) out.push_back(item->object()->name());
        return out;
    }
    static std::vector<std::string> Enemies() {
        std::vector<std::string> out;
        for (const auto& stack : ArenaSession::Current()->EnemyArmy())
            out.push_back(stack.Creature->className + " x" + std::to_string(stack.Count));
        return out;
    }
    // Escape pressed and let go, as a keyboard gives it.
    void Back() {
        input->KeyPressed(engine::kBackKey);
        Frames(1);
        input->KeyReleased(engine::kBackKey);
        Frames(1);
    }
};

TEST_F(ArenaLobbySceneTest, ANewRunIsStoredWithItsShopAndEnemiesAndTheTitleNamesTheFirstWave) {
    ArenaScreen* lobby = Open();
    ASSERT_NE(lobby, nullptr);
    ArenaSession* run = ArenaSession::Current();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(Title(*lobby), "Wave 1 of 10");
    EXPECT_TRUE(HasRun());
    ASSERT_EQ(lobby->shop->slots().size(), 3u);  // two drawn from the first five and the promotion's last
    EXPECT_EQ(Offers(*lobby).back(), "CreatureDenmother");
    EXPECT_FALSE(run->EnemyArmy().empty());
    EXPECT_EQ(run->Variables()["shop"].size(), 3u);
    EXPECT_EQ(run->save().Player().gold(), ArenaSession::StartGold);
    // Every card has turned over: its back is gone (the cover has no face of its own) and its face shows.
    for (const auto& slot : lobby->shop->slots()) {
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->cover->currentAnimation(), nullptr) << slot->item->object()->name();
        EXPECT_FLOAT_EQ(slot->opacityController->opacity(), 1);
    }
}

TEST_F(ArenaLobbySceneTest, BuyingTroopsIntoTheEmptyArmyEnablesTheStartButton) {
    ArenaScreen* lobby = Open();
    ASSERT_NE(lobby, nullptr);
    VoTech::VoButtonBase* start = StartButton(*lobby);
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->IsEnabled);
    EXPECT_FALSE(lobby->CheckCanStart());
    lobby->OnStartTap();  // nothing without troops
    Frames(2);
    EXPECT_EQ(eng().activeScene().name(), "arena");

    Kestrava::ArenaShopItemSlot* card = lobby->shop->slots().front().get();
    ASSERT_NE(card, nullptr);
    const std::int32_t price = card->cost();
    ASSERT_GT(price, 0);
    const std::int32_t stock = card->item->amount();
    ASSERT_GT(stock, 1);
    card->OnBuyTap();
    const engine::Ref<ArenaScreen> shown(lobby);
    FramesUntil([&] { return !shown->shop->locked; }, 120);
    // The stock the lobby keeps for its visit goes down and the card says so.
    EXPECT_EQ(card->item->amount(), stock - 1);
    EXPECT_EQ(card->amountText->text(), std::to_string(stock - 1));
    EXPECT_TRUE(start->IsEnabled);
    EXPECT_TRUE(lobby->CheckCanStart());
    EXPECT_EQ(ArenaSession::Current()->save().Player().gold(), ArenaSession::StartGold - price);
}

TEST_F(ArenaLobbySceneTest, AStoredRunContinuesAtItsWave) {
    {
        ArenaSession* run = ArenaSession::StartNew();
        run->SetWave(4);
        run->save().Player().SetGold(777);
        ASSERT_TRUE(run->Store());
        ArenaSession::Stop(false);
    }
    ArenaScreen* lobby = Open();
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(ArenaSession::Current(), nullptr);
    EXPECT_EQ(ArenaSession::Current()->Wave(), 4);
    EXPECT_EQ(Title(*lobby), "Wave 5 of 10");
    EXPECT_EQ(ArenaSession::Current()->save().Player().gold(), 777);
}

TEST_F(ArenaLobbySceneTest, ARunThatIsOverGoesToTheFinishScreenAtOnce) {
    for (const ArenaSessionState state : {ArenaSessionState::Lost, ArenaSessionState::Won}) {
        LoadPlainScene();  // the finish screen of the case before ends its run as it goes
        Frames(1);
        ArenaSession::StartNew()->SetState(state);
        logged.clear();
        ASSERT_TRUE(eng().LoadScene("arena"));
        EXPECT_GE(FramesUntil([&] { return Asked("arena_finish"); }, 30), 0) << static_cast<int>(state);
        ArenaSession::Stop(false);
    }
}

// The icon of the action a flag unlocks for a kind, as the kind's own file gives it: {bundle, sprite}.
std::pair<std::string, std::string> UnlockedActionIcon(const std::string& kind, const std::string& flag) {
    std::ifstream in(std::string(KESTRAVA_ASSETS_DIR) + "/Creatures/" + kind + ".json");
    const Json body = Json::parse(in, nullptr, false);
    if (!body.is_object()) return {};
    std::string action;
    for (const Json& c : body["components"])
        if (c.value("type", "") == "UnlockCreatureSpecialAction" && c.value("conditionFlag", "") == flag)
            action = c["action"].value("ref", "");
    action = action.substr(action.rfind('/') + 1);
    for (const Json& child : body["children"])
        if (child.value("name", "") == action)
            for (const Json& c : child["components"])
                if (c.contains("iconSprite")) return {c.value("iconSpriteBundle", ""), c.value("iconSprite", "")};
    return {};
}

TEST_F(ArenaLobbySceneTest, TheAbilityOfferShowsTheIconOfTheActionItUnlocks) {
    {
        // The second wave offers an ability for a kind the hero leads: the archers' fire arrow.
        ArenaSession* run = ArenaSession::StartNew();
        run->SetWave(1);
        ASSERT_TRUE(run->save().Player().AddCreatures(CreatureMetadata::Find("Archer"), 10));
        ASSERT_TRUE(run->Store());
        ArenaSession::Stop(false);
    }
    const auto [bundle, sprite] = UnlockedActionIcon("Archer", "ArcherSpecialEnabled");
    ASSERT_FALSE(bundle.empty() || sprite.empty());
    ArenaScreen* lobby = Open();
    ASSERT_NE(lobby, nullptr);
    const Kestrava::ArenaShopItemSlot* card = nullptr;
    for (const auto& slot : lobby->shop->slots())
        if (slot && dynamic_cast<const Kestrava::CreatureAbilityShopItem*>(slot->item.get())) card = slot.get();
    ASSERT_NE(card, nullptr) << "no ability offer among the second wave's cards";
    ASSERT_TRUE(card->image);
    const auto shown = card->image->spriteBundle();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->path(), VoTech::VoSpriteBundle::LoadPath(bundle)->path());
    ASSERT_NE(card->image->currentAnimation(), nullptr);
    EXPECT_EQ(card->image->currentAnimation(), shown->FindAnimation(sprite)) << sprite;
}

TEST_F(ArenaLobbySceneTest, TwoPendingLevelsAreTakenOneWindowAfterTheOtherBeforeTheShopShows) {
    ArenaSession* run = ArenaSession::StartNew();
    auto& hero = run->save().Player();
    hero.AddXP(100000);
    const std::int32_t pending = hero.ShouldLevelUp();
    ASSERT_GE(pending, 2);
    hero.AddXP(0);
    ASSERT_TRUE(eng().LoadScene("arena"));
    int windows = 0;
    for (int frame = 0; frame < 1500 && windows < pending; ++frame) {
        Frames(1);
        std::vector<Kestrava::Tome1::UI::LevelUpPopup*> open =
            eng().FindComponents<Kestrava::Tome1::UI::LevelUpPopup>();
        ASSERT_LE(open.size(), 1u);
        if (open.empty() || !open.front()->isReady() || open.front()->taken()) continue;
        ArenaScreen* lobby = eng().FindComponent<ArenaScreen>();
        ASSERT_NE(lobby, nullptr);
        EXPECT_FALSE(lobby->isShopShown());
        EXPECT_TRUE(lobby->shop->slots().empty());
        ++windows;
        open.front()->OnContinueTap(nullptr);
        if (!open.front()->taken()) open.front()->OnAbilityTap(open.front()->ability1->button());
    }
    EXPECT_EQ(windows, pending);
    ArenaScreen* lobby = eng().FindComponent<ArenaScreen>();
    ASSERT_NE(lobby, nullptr);
    const engine::Ref<ArenaScreen> shown(lobby);
    EXPECT_GE(FramesUntil([&] { return shown && shown->isShopShown(); }, 900), 0);
    EXPECT_EQ(ArenaSession::Current()->save().Player().ShouldLevelUp(), 0);
}

TEST_F(ArenaLobbySceneTest, LeavingTheFirstWaveKeepsTheRunWithTheSameShopAndEnemies) {
    ArenaScreen* lobby = Open();
    ASSERT_NE(lobby, nullptr);
    const std::vector<std::string> offers = Offers(*lobby);
    const std::vector<std::string> enemies = Enemies();
    lobby->OnExitTap();
    FramesUntil([&] { return !ScenesLoaded().empty() && ScenesLoaded().back() != "arena"; }, 120);
    ASSERT_FALSE(ScenesLoaded().empty());
    EXPECT_EQ(ScenesLoaded().back(), "b1_mainmenu");
    EXPECT_TRUE(HasRun());
    ArenaSession::Stop(false);

    lobby = Open();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(Offers(*lobby), offers);
    EXPECT_EQ(Enemies(), enemies);
    EXPECT_EQ(ArenaSession::Current()->State(), ArenaSessionState::InPlay);
}

TEST_F(ArenaLobbySceneTest, LeavingALaterWaveLosesTheRunWithItsScoreAndOpensTheFinishScreen) {
    {
        ArenaSession* run = ArenaSession::StartNew();
        run->SetWave(2);
        run->SetScore(640);
        ASSERT_TRUE(run->Store());
        ArenaSession::Stop(false);
    }
    ArenaScreen* lobby = Open();
    ASSERT_NE(lobby, nullptr);
    lobby->OnExitTap();
    ArenaSession* run = ArenaSession::Current();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->State(), ArenaSessionState::Lost);
    EXPECT_EQ(run->Score(), 640);
    EXPECT_GE(FramesUntil([&] { return Asked("arena_finish"); }, 120), 0);
}

TEST_F(ArenaLobbySceneTest, TheBackKeyClosesTheVolumeWindowAndThenLeavesTheFirstWave) {
    ArenaScreen* lobby = Open();
    ASSERT_NE(lobby, nullptr);
    lobby->OnSettingsTap();
    const engine::Ref<Kestrava::SettingsVolumePopup> volume(eng().FindComponent<Kestrava::SettingsVolumePopup>());
    ASSERT_TRUE(volume);
    ASSERT_GE(FramesUntil([&] { return !volume || volume->isReady(); }, 120), 0);
    logged.clear();
    Back();
    EXPECT_GE(FramesUntil([&] { return !volume; }, 120), 0) << "the window closes";
    EXPECT_EQ(eng().FindComponent<ArenaScreen>(), lobby);
    EXPECT_FALSE(Asked("b1_mainmenu"));
    Back();
    EXPECT_GE(FramesUntil([&] { return Asked("b1_mainmenu"); }, 120), 0) << "the lobby is left";
    EXPECT_TRUE(HasRun());
}

}  // namespace
