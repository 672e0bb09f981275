// Every text of the battle fits its frame, in English and in Russian at 1366 × 768 and at 683 × 384: the
// battle screen's interface at the player's first choice, the rage window over the hero's spells (with
// enough rage and without), a spell's card and the reason a spell cannot be cast, the information card of
// every ability, the tutorial bubbles with every lesson's text, the end-of-battle window won and lost in
// both of its layouts, and the duel's banner for either player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/battle_scene.h"
#include "battle/hud/action_button.h"
#include "battle/hud/duel_indicator.h"
#include "battle/hud/rage_button.h"
#include "battle/result/battle_end_popup.h"
#include "battle/result/battle_result.h"
#include "battle/tutorial/battle_tutorial.h"
#include "battle/tutorial/battle_tutorial_message.h"
#include "content/tome1/battle/battle_player.h"
#include "content/tome1/battle/rage_popup.h"
#include "engine/core/resources.h"
#include "framework/localization/localization.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/spell_template.h"
#include "model/creatures/spell.h"
#include "render/opacity/opacity_controller.h"
#include "tests/shell/layout_fixture.h"
#include "ui/alert_popup.h"
#include "ui/info_popup.h"
#include "ui/unit_info_popup.h"

namespace {

using Kestrava::BattleScene;
using Kestrava::GameData::Save;
using Kestrava::Tome1::UI::RagePopup;
using VoTech::Localization;

// Each test starts from a mission that FirstChoice has run to the player's turn, then opens
// windows over that live battle and measures them one after another. Windows can be destroyed
// while frames run, so the tests hold them through engine::Ref and check the reference before
// using the pointer.
class BattleLayoutTest : public shelltest::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Save::Reload();
        // The hero is fetched after the reload, so the army and the spells below go into the save
        // that is current when a mission loads.
        auto& hero = Save::Current()->Player();
        // The forest's enemies were met before, so that their cards do not hold the battle's start-up.
        for (const char* kind : {"Orc", "Wolf", "Bandit", "ArcherBandit"})
            Save::Current()->Progress().encounteredCreatures.Add(kind);
        hero.SetEquippedArmy(0, std::make_shared<Kestrava::GameData::PlayerArmy>(Kestrava::GameData::PlayerArmy{
                                    Kestrava::GameData::CreatureMetadata::Find("Footman"), 10}));
        // OpenRage makes its spells from the same five names, so a spell added here has to be
        // added there too for the rage window to show it.
        for (const char* spell : {"FireArrow", "Haste", "Blessing", "Curse", "StoneSkin"})
            hero.AddSpell(Kestrava::GameData::SpellTemplate::Find(spell));
    }

    // Loads a mission and runs it to the player's first choice, closing the cards of kinds met for the first time.
    BattleScene* FirstChoice(const std::string& mission) {
        // EXPECT is used in this helper because gtest's ASSERT macros return without a value and
        // so compile only in void functions.
        EXPECT_TRUE(eng().LoadScene(mission));
        BattleScene* battle = nullptr;
        const int frames = FramesUntil(
            [&] {
                // Cards are looked for on every pass, since one may appear at any frame of the
                // start-up and hold the battle until it closes. A card that is not ready yet is
                // left for a later pass.
                for (VoTech::UnitInfoShortPopup* card : eng().FindComponents<VoTech::UnitInfoShortPopup>())
                    if (card->isReady()) card->Close();
                // The battle is looked up afresh each frame and may still be null, so each step
                // towards the defence button checks the one before it.
                battle = eng().FindComponent<BattleScene>();
                const VoTech::VoButtonBase* defend = battle ? battle->hud().defenseButton.get() : nullptr;
                // An enabled defence button together with a current stack marks the player's first
                // choice; the button's existence alone would end the wait too early.
                return defend && defend->IsEnabled && battle->roster().currentStack;
            },
            1500);
        EXPECT_GE(frames, 0) << mission;
        // Null tells the caller that the wait ran out; each test asserts on it and stops there.
        if (frames < 0) return nullptr;
        Frames(30);
        return battle;
    }
    // The battle screen's interface: the object above the special button that the battle scene holds.
    static const engine::Object* HudOf(const BattleScene& battle) {
        // Climbs from the button until the next parent would be the battle's own object. With
        // battle > A > B > button it passes B and stops at A. Without a special button the result
        // is null, and for a button outside the battle it is the topmost ancestor.
        const engine::Object* o = battle.hud().specialButton ? battle.hud().specialButton->object() : nullptr;
        while (o && o->parent() && o->parent() != battle.object()) o = o->parent();
        return o;
    }
    // The rage window over the hero's spells with this much rage, once it takes taps.
    RagePopup* OpenRage(Kestrava::Tome1::BattlePlayer& side, std::int32_t rage) {
        // No frame runs inside this helper, so the spells and both rage values are in place before
        // the window's next frame. Waiting for it to appear is left to the caller.
        engine::Object* made = eng().Instantiate(std::string(Kestrava::Tome1::BattlePlayer::RagePopupPath), {0, 0, 20});
        RagePopup* popup = made ? made->GetComponent<RagePopup>() : nullptr;
        if (!popup) return nullptr;
        // A name that gives no spell is skipped, so the window may hold fewer than five; the test
        // checks that some slots exist.
        for (const char* name : {"FireArrow", "Haste", "Blessing", "Curse", "StoneSkin"})
            if (Kestrava::Spell* spell = Kestrava::Spell::Create(name, side.object())) {
                spell->SetPlayer(&side);
                popup->spells.emplace_back(spell);
            }
        popup->maxRage = side.maxRage;
        popup->currentRage = rage;
        return popup;
    }
};

TEST_P(BattleLayoutTest, TheBattleScreenAndItsWindows) {
    BattleScene* battle = FirstChoice("b1_mission_forest");
    ASSERT_NE(battle, nullptr);
    const engine::Object* hud = HudOf(*battle);
    ASSERT_NE(hud, nullptr);
    ExpectFits({hud}, "the battle screen");

    // The rage window's helper needs the Tome1 side, while the scene hands out its player by a
    // more general type.
    auto* side = dynamic_cast<Kestrava::Tome1::BattlePlayer*>(battle->userPlayer());
    ASSERT_NE(side, nullptr);
    battle->roster().currentPlayer = side;
    ExpectWindowFits(OpenRage(*side, side->maxRage), "the rage window");
    // This second window has to stay open for the taps below, so it is measured with ExpectFits
    // after an explicit wait.
    RagePopup* poor = OpenRage(*side, 0);
    ASSERT_NE(poor, nullptr);
    const engine::Ref<RagePopup> held(poor);
    ASSERT_GE(FramesUntil([&] { return held && held->isReady() && !held->isAppearing(); }, 240), 0);
    ExpectFits({poor->object()}, "the rage window without rage");
    ASSERT_FALSE(poor->spellSlots().empty());
    // Every spell's card, and the reason it cannot be cast.
    for (const auto& slot : poor->spellSlots()) {
        // The name is read before the taps and serves only the failure messages; a slot without a
        // spell is reported as "?".
        const std::string spell = slot->spell ? slot->spell->className : "?";
        poor->OnSpellHelpTap(slot->helpButton.get());
        Frames(1);
        ExpectWindowFits(eng().FindComponent<VoTech::InfoPopup>(), "the card of " + spell);
        // The next tap waits until the rage window is ready again after the card over it.
        ASSERT_GE(FramesUntil([&] { return held && held->isReady(); }, 60), 0);
        // With a rage of 0 the tap is expected to bring up an alert with the reason in place of a
        // cast.
        poor->OnSpellTap(slot->button.get());
        Frames(1);
        ExpectWindowFits(eng().FindComponent<VoTech::AlertPopup>(), "why " + spell + " cannot be cast");
        ASSERT_GE(FramesUntil([&] { return held && held->isReady(); }, 60), 0);
    }
    poor->Close();
    FramesUntil([&] { return !held; }, 120);

    // The information card of every ability.
    const nlohmann::json actions =
        nlohmann::json::parse(engine::Resources::LoadText("Localization/en/Actions.json").value_or("{}"));
    // The English file supplies only the names of the abilities; the texts come from Localization,
    // so the same loop serves both languages.
    for (const auto& [name, entry] : actions.items()) {
        if (!entry.is_object()) continue;
        ExpectWindowFits(battle->hud().ShowInfo(Localization::GetMessage("Actions." + name + ".Title"),
                                                Localization::GetMessage("Actions." + name + ".Text"), nullptr, ""),
                         "the card of the ability " + name);
    }
}

TEST_P(BattleLayoutTest, TheTutorialBubblesWithEveryLessonsText) {
    BattleScene* battle = FirstChoice("b1_mission_forest");
    ASSERT_NE(battle, nullptr);
    // Every bubble is shown for the tile of the first stack in the user's army.
    Kestrava::FieldTile* tile = battle->userPlayer()->totalArmy().front()->tile();
    const nlohmann::json texts =
        nlohmann::json::parse(engine::Resources::LoadText("Localization/en/Tutorial.json").value_or("{}"));
    int bubbles = 0;
    for (const auto& [lesson, lines] : texts.items()) {
        // Searching backwards from position 0 can match only at the start, so this keeps the
        // lessons whose names begin with "Mission".
        if (lesson.rfind("Mission", 0) != 0) continue;
        for (const auto& [line, text] : lines.items()) {
            const auto message = Kestrava::BattleTutorialLogic::GetMessage("Tutorial." + lesson + "." + line);
            using Show = Kestrava::BattleTutorialMessage* (
                Kestrava::BattleTutorialHost::*)(Kestrava::FieldTile*, const Kestrava::BattleTutorialMessageData&,
                                                 bool);
            // The three ways of showing a message share one signature, so a pointer to member lets
            // one loop body measure each of them.
            for (const auto& [kind, show] :
                 {std::pair<const char*, Show>{"bubble", &Kestrava::BattleTutorialHost::ShowTutorialMessageLocalized},
                  {"arrow", &Kestrava::BattleTutorialHost::ShowTutorialMessageArrowLocalized},
                  {"corner", &Kestrava::BattleTutorialHost::ShowTutorialMessageWaitLocalized}}) {
                Kestrava::BattleTutorialMessage* bubble = (battle->tutorials().*show)(tile, message, false);
                ASSERT_NE(bubble, nullptr);
                const engine::Ref<Kestrava::BattleTutorialMessage> shown(bubble);
                // A bubble is measured only in its Shown state, and the reference is tested first
                // in case the bubble goes away during the wait.
                ASSERT_GE(
                    FramesUntil(
                        [&] { return shown && shown->state() == Kestrava::BattleTutorialMessage::State::Shown; }, 120),
                    0);
                ExpectFits({bubble->object()}, std::string("the ") + kind + " of Tutorial." + lesson + "." + line);
                bubble->Close();
                FramesUntil([&] { return !shown; }, 120);
                ++bubbles;
            }
        }
    }
    // Guards against a pass in which no lesson was read. Each line adds three, so four lines would
    // give 12.
    EXPECT_GT(bubbles, 0);
}

TEST_P(BattleLayoutTest, TheDuelsBannerForEitherPlayer) {
    BattleScene* battle = FirstChoice("b1_mission_duel");
    ASSERT_NE(battle, nullptr);
    auto* banner = dynamic_cast<Kestrava::DuelNextPlayerIndicator*>(battle->hud().nextPlayerIndicator.get());
    ASSERT_NE(banner, nullptr);
    for (bool second : {false, true}) {
        banner->Play(second, false);
        // The banner is measured at full opacity, once for each player.
        ASSERT_GE(FramesUntil([&] { return banner->opacityController->opacity() >= 1; }, 120), 0);
        ExpectFits({banner->object()}, second ? "the second player's banner" : "the first player's banner");
    }
}

// The end-of-battle window won and lost, with five kinds a side (its small layout) and seven (its large one),
// where the battle opens it.
TEST_P(BattleLayoutTest, TheEndOfBattleWindow) {
    BattleScene* battle = FirstChoice("b1_mission_forest");
    ASSERT_NE(battle, nullptr);
    // The counts take kinds from the front: 5 ends at Scout, and 7 adds Knight and Orc.
    const std::vector<const char*> kinds{"Peasant", "Archer", "Footman", "Healer", "Scout", "Knight", "Orc"};
    for (bool win : {true, false})
        for (std::size_t count : {5u, 7u}) {
            // Holds both sides' stacks, 10 for a count of five and 14 for seven.
            std::vector<Kestrava::CreatureStack*> stacks;
            for (Kestrava::IBattlePlayer* player : {battle->userPlayer(), battle->cpuPlayer()})
                for (std::size_t i = 0; i < count; ++i) {
                    engine::Object* o = engine::Object::Create(std::string("Lost ") + kinds[i]);
                    auto* stack = o->AddComponent<Kestrava::CreatureStack>();
                    ASSERT_NE(eng().Instantiate(std::string("Creatures/") + kinds[i], {0, 0, 0}, o), nullptr)
                        << kinds[i];
                    // None left of 1234 makes the whole stack a loss, so every kind counts among
                    // the fallen.
                    stack->count = 0;
                    stack->startCount = 1234;
                    stack->isDead = true;
                    stack->SetPlayer(player);
                    stacks.push_back(stack);
                }
            // The result is shared by the whole program, so it is cleared before each of the four
            // runs and nothing carries over from the last one.
            Kestrava::BattleResult::current() = {};
            Kestrava::BattleResult::current().isConfigured = true;
            Kestrava::BattleResult::current().win = win;
            Kestrava::BattleResult::current().goldPlus = 12340;
            Kestrava::BattleResult::current().goldMinus = 2340;
            Kestrava::BattleResult::current().xp = 5670;
            engine::Object* made = eng().Instantiate("Battle/BattleEndPopup", {0, 0, 20}, battle->object());
            auto* popup = made ? made->GetComponent<Kestrava::BattleEndPopup>() : nullptr;
            ASSERT_NE(popup, nullptr);
            made->transform().SetPosition({0, 0, 20});
            // The window receives its stacks and players before it is switched on, and it reads
            // the result filled in above.
            popup->SetBattle(stacks, battle->userPlayer(), battle->cpuPlayer());
            made->SetActive(true);
            // Measuring waits for the end of the window's own animation, for up to 900 frames.
            ASSERT_GE(FramesUntil([&] { return popup->isAnimationDone(); }, 900), 0);
            ExpectWindowFits(popup, std::string(win ? "the victory" : "the defeat") + " with " + std::to_string(count) +
                                        " kinds a side");
            // The test made these stacks, so it destroys them itself and lets two frames pass
            // before the next run makes its own.
            for (Kestrava::CreatureStack* stack : stacks) engine::Destroy(stack->object());
            Frames(2);
        }
}

// Runs every test above once for each entry of kLayoutCases, with LayoutCaseName supplying the
// last part of the test's name.
INSTANTIATE_TEST_SUITE_P(Screens, BattleLayoutTest, ::testing::ValuesIn(shelltest::kLayoutCases),
                         shelltest::LayoutCaseName);

}  // namespace
