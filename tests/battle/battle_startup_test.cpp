// The battle's start-up on a manual tick: its steps in order as the scene scripts see them, the saves still
// queued when it starts, the cameras it finds, the speed and eye modes from the preferences, the cards of
// kinds met for the first time, and what the end of the scene gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_hand_over.h"
#include "battle/components/script_runner.h"
#include "battle/scene_scripts.h"
#include "engine/core/component_registry.h"
#include "framework/input/vo_input_manager.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/board/field.h"
#include "shell/loader.h"
#include "tests/battle/battle_fixture.h"
#include "ui/unit_info_popup.h"

namespace {

using Kestrava::BattleScene;
using Kestrava::BattleStartUpPhase;
using Kestrava::CreatureStack;

// Writes down what the battle looks like at each hook it is called at; its configure hook takes a frame.
class RecordingScript final : public Kestrava::BattleSceneScript {
public:
    // Shared by all instances, because the scene creates the script from its JSON and the test
    // holds no pointer to it. It has to be cleared before each test, or the entries of the last
    // one would stay in front.
    static inline std::vector<std::string> record;

    // Called once for each stack, between the configure and start hooks, so the order of these
    // entries is also the order in which the stacks are set up.
    void InitializeCreatureStack(CreatureStack* stack) override {
        record.push_back("set up " + stack->object()->name());
    }

protected:
    // The second entry is written only after the routine resumes in a later frame. If the start-up
    // did not wait for the routine, the stacks' entries would come before "configure done".
    engine::Routine OnConfigure() override {
        Record("configure");
        co_yield engine::NextFrame{};
        record.push_back("configure done");
    }
    // There is no co_yield here, so this is a plain function: it records at once and returns an
    // empty routine, which leaves the start-up nothing to wait for.
    engine::Routine OnStart() override {
        Record("start");
        return {};
    }
    engine::Routine OnShow() override {
        Record("show");
        return {};
    }

private:
    // Takes a snapshot of the battle at the moment of the hook as one line of text, so that a
    // whole start-up can be compared with a list of strings. Without a current battle the placed
    // and badges flags read 0.
    static void Record(const std::string& hook) {
        BattleScene* battle = BattleScene::current();
        const auto yes = [](bool b) { return b ? std::string("1") : std::string("0"); };
        record.push_back(hook + ": placed " + yes(battle && battle->roster().armiesPlaced) + ", saving " +
                         yes(Kestrava::GameData::SaveManager::current()->storeEnabled()) + ", music " +
                         yes(VoTech::VoSoundManager::current()->music() != nullptr) + ", curtain " +
                         yes(engine::Engine::current().FindComponent<Kestrava::Loader>() != nullptr) + ", badges " +
                         yes(battle && battle->feedback().indicationVisible()));
    }
};

class BattleStartUpTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The type has to be registered before a mission that names "RecordingScript" among its
        // components is loaded.
        engine::ComponentRegistry::Register<RecordingScript>("RecordingScript");
        RecordingScript::record.clear();
    }
    // The forest mission with the recording script on its root, served as "b1_mission_recorded".
    BattleScene* LoadRecordedMission() {
        nlohmann::json mission = ForestMission();
        MissionRoot(mission)["components"].push_back({{"type", "RecordingScript"}});
        engine::Resources::Override("scenes/b1_mission_recorded", mission.dump());
        return LoadMission("b1_mission_recorded");
    }
    // The battle scene object with these fields added, served in place of the content's.
    static void ServeBattleScene(const nlohmann::json& fields,
                                 const nlohmann::json& children = nlohmann::json::array()) {
        nlohmann::json scene =
            nlohmann::json::parse(std::ifstream(std::string(KESTRAVA_ASSETS_DIR) + "/Battle/BattleScene.json"));
        // update() merges the fields into the component: keys given here replace those of the
        // content and the others keep their values. Children, if there are any, replace the whole
        // list instead of being added to it.
        for (auto& c : scene["components"])
            if (c["type"] == "BattleScene") c.update(fields);
        if (!children.empty()) scene["children"] = children;
        engine::Resources::Override("Battle/BattleScene", scene.dump());
    }
};

TEST_F(BattleStartUpTest, TheStepsRunInOrderAndHandOverToTheTurnLoop) {
    // Equipped before the mission loads, because the hero's army is built during the start-up;
    // this stack is the first one set up in the expected record.
    Equip(0, "Peasant", 12);
    BattleScene* battle = LoadRecordedMission();
    ASSERT_NE(battle, nullptr);
    ASSERT_GE(FramesUntil([&] { return battle->startUpPhase() == BattleStartUpPhase::TurnLoop; }), 0);
    // The flags show what each step may rely on: at configure no army stands yet, at start the
    // armies are placed but still behind the curtain, and at show the curtain is gone and the
    // badges are hidden. Saving is already off at the first hook and stays off.
    const std::vector<std::string> expected = {
        "configure: placed 0, saving 0, music 1, curtain 1, badges 1",
        "configure done",
        "set up Peasant",
        "set up Orc",
        "set up Wolf",
        "set up Bandit",
        "set up ArcherBandit",
        "start: placed 1, saving 0, music 1, curtain 1, badges 1",
        "show: placed 1, saving 0, music 1, curtain 0, badges 0",
    };
    EXPECT_EQ(RecordingScript::record, expected);
    EXPECT_EQ(BattleScene::current(), battle);
    EXPECT_NE(battle->hud().worldCamera(), nullptr);
    // The path search keeps a map of its own, whose size has to agree with the field's; the check
    // for more than zero rules out two empty maps agreeing.
    EXPECT_EQ(battle->search().mapWidth(), battle->field()->tilesWidth());
    EXPECT_EQ(battle->search().mapHeight(), battle->field()->tilesHeight());
    EXPECT_GT(battle->search().mapWidth(), 0);
    EXPECT_EQ(battle->search().map().width(), battle->search().mapWidth());
    EXPECT_EQ(battle->search().map().height(), battle->search().mapHeight());
    EXPECT_EQ(battle->hud().touchLayer(), VoTech::VoInputManager::current()->groundLayer());
    EXPECT_EQ(battle->userPlayer(), battle->roster().players[0].get());
    EXPECT_EQ(battle->cpuPlayer(), battle->roster().players[1].get());
    EXPECT_EQ(battle->aliveCreatures(), battle->totalCreatures());
    EXPECT_TRUE(battle->roster().initiativeLine.empty());
    const auto* music = VoTech::VoSoundManager::current()->music();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop());
    // The opening of the first turn: the camera moves in and the badges show.
    EXPECT_GE(FramesUntil([&] { return battle->turns().zoomIn && battle->feedback().indicationVisible(); }), 0);
}

TEST_F(BattleStartUpTest, SavesQueuedBeforeTheBattleAreWrittenAndSavingResumesAfterIt) {
    auto* saves = Kestrava::GameData::SaveManager::current();
    Kestrava::GameData::Save* save = Kestrava::GameData::Save::Current();
    save->Player().SetGold(4321);
    save->Store();
    // Makes sure the save is still waiting, since otherwise the test would pass without the battle
    // writing anything.
    ASSERT_GT(saves->pendingCount(), 0u);
    // The battle starts in the frame the save was queued in, before the late frame writes it.
    eng().LoadSceneNow("b1_mission_forest", ForestMission());
    Frames(1);
    EXPECT_FALSE(saves->storeEnabled());
    EXPECT_EQ(saves->pendingCount(), 0u);
    // The gold is read from the slot, because the live save would show 4321 whether or not it had
    // been written.
    const auto stored = Kestrava::GameData::Save::PeekSaveAtSlot(saves->currentSlot());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Player().gold(), 4321);

    // Changes during the battle wait; leaving the scene lets saving go on.
    save->Store();
    // Two frames are enough for a queued save to be written when saving is on, as the end of this
    // test shows, so a count still at 1 means that the battle holds it back.
    Frames(2);
    EXPECT_EQ(saves->pendingCount(), 1u);
    LoadPlainScene();
    Frames(2);
    EXPECT_TRUE(saves->storeEnabled());
    EXPECT_EQ(saves->pendingCount(), 0u);
}

TEST_F(BattleStartUpTest, SpeedAndEyeModesAreKeptInTheirPreferencesAndLeavingGivesBackThePaceAndTheSounds) {
    struct Case {
        const char* name;
        int eye;  // -1: no preference
        int speed;
    };
    const Case cases[] = {
        {"none kept", -1, -1}, {"eye on", 1, -1}, {"speed on", -1, 1}, {"both off", 0, 0}, {"both on", 1, 5}};
    auto* prefs = VoTech::VoPlayerPrefs::current();
    // Both keys are deleted first, so that a value kept by the previous case cannot pass for a
    // missing preference. A missing key and 0 both mean off, and a value above zero, such as 5,
    // means on.
    for (const Case& c : cases) {
        prefs->DeleteKey(Kestrava::BattleHudPresenter::EyeModeActiveKey);
        prefs->DeleteKey(Kestrava::BattleHudPresenter::SpeedModeActiveKey);
        if (c.eye >= 0) prefs->SetInt(Kestrava::BattleHudPresenter::EyeModeActiveKey, c.eye);
        if (c.speed >= 0) prefs->SetInt(Kestrava::BattleHudPresenter::SpeedModeActiveKey, c.speed);
        BattleScene* battle = LoadMission();
        ASSERT_NE(battle, nullptr) << c.name;
        // The comparison relies on the order of the phases in the enum, and accepts a start-up
        // that has already gone past the lifting of the curtain.
        ASSERT_GE(FramesUntil([&] { return battle->startUpPhase() >= BattleStartUpPhase::LiftingCurtain; }), 0)
            << c.name;
        EXPECT_EQ(battle->hud().eyeMode(), c.eye > 0) << c.name;
        EXPECT_EQ(battle->hud().speedMode(), c.speed > 0) << c.name;
        // Ends this battle before the next case changes the preferences, which are read again at
        // the next start-up.
        LoadPlainScene();
    }

    // A sound nothing else in a battle asks for.
    ServeBattleScene({{"preloadSounds", {"", "ui_volume"}}});
    BattleScene* battle = LoadMission();
    ASSERT_NE(battle, nullptr);
    battle->hud().SetSpeedMode(true);
    battle->hud().SetEyeMode(false);
    // The setters write the preference at once, without waiting for the battle to end.
    EXPECT_EQ(prefs->GetInt(Kestrava::BattleHudPresenter::SpeedModeActiveKey), 1);
    EXPECT_EQ(prefs->GetInt(Kestrava::BattleHudPresenter::EyeModeActiveKey), 0);
    {
        // The step changes the time scale for as long as it lives, and its end puts the normal
        // pace back; hence the inner block. With speed mode off the same step leaves the scale at
        // 1.
        Kestrava::BattleHudPresenter::PlayedStep step(battle->hud());
        EXPECT_FLOAT_EQ(eng().time().timeScale, Kestrava::BattleHudPresenter::SpeedModeTimeScale);
    }
    EXPECT_FLOAT_EQ(eng().time().timeScale, 1.0f);
    battle->hud().SetSpeedMode(false);
    {
        Kestrava::BattleHudPresenter::PlayedStep step(battle->hud());
        EXPECT_FLOAT_EQ(eng().time().timeScale, 1.0f);
    }
    // Leaving the scene in the middle of a fast step gives the normal pace back, and the sounds.
    auto* sounds = VoTech::VoSoundManager::current();
    // Each request adds one reference, so the count of 2 is the battle's preload plus this
    // request. Both requests are released again below, before the scene is left, so that what
    // remains is held by others.
    const auto preloaded = sounds->RequestSound("ui_volume");
    const auto miss = sounds->RequestSound(Kestrava::BattleFeedback::MissSound);
    ASSERT_TRUE(preloaded && miss);
    EXPECT_EQ(preloaded->refCount, 2) << "the battle preloads it; an empty alias is skipped";
    // This count includes the test's own request. Its release takes one off and the battle's
    // release at least one more, which is why the last check expects a drop of two or more.
    const std::int32_t missHeld = miss->refCount;
    EXPECT_GE(missHeld, 2);
    sounds->ReleaseSound(preloaded);
    sounds->ReleaseSound(miss);
    battle->hud().SetSpeedMode(true);
    // The scale is set by hand because a PlayedStep would restore it in its own destructor. This
    // way only the leaving of the scene can bring it back to 1.
    eng().time().timeScale = battle->hud().playedStepTimeScale();
    LoadPlainScene();
    Frames(1);
    EXPECT_FLOAT_EQ(eng().time().timeScale, 1.0f);
    EXPECT_EQ(preloaded->refCount, 0);
    EXPECT_LE(miss->refCount, missHeld - 2) << "the battle's own request is given back too";
}

TEST_F(BattleStartUpTest, ASceneWithoutTheSpecialButtonsCameraSaysSoAndItsBubblesDoNothing) {
    // A special button on a layer that no camera of the mission shows.
    ServeBattleScene({{"specialButton", {{"ref", "BattleScene/Special"}}},
                      {"tutorialMessagePrototype", {{"object", {{"name", "Bubble"}}}}},
                      {"tutorialMessageWaitPrototype", {{"object", {{"name", "Bubble"}}}}}},
                     {{{"name", "Special"}, {"layer", 5}, {"components", {{{"type", "ActionButton"}}}}}});
    nlohmann::json mission = ForestMission();
    // A mask of 1 has only the bit of layer 0 set, and layer 5 would need the bit worth 32, so the
    // main camera no longer shows the button.
    for (auto& root : mission["objects"])
        if (root["name"] == "Main Camera")
            for (auto& c : root["components"])
                if (c["type"] == "Camera") c["cullingMask"] = 1;
    engine::Resources::Override("scenes/b1_mission_blind", mission.dump());

    BattleScene* battle = LoadMission("b1_mission_blind");
    ASSERT_NE(battle, nullptr);
    // The button itself must have been found; otherwise the missing camera below could come from
    // an unresolved reference and not from the layer.
    ASSERT_NE(battle->hud().specialButton.get(), nullptr);
    EXPECT_NE(battle->hud().worldCamera(), nullptr);
    EXPECT_EQ(battle->hud().uiCamera(), nullptr);
    EXPECT_EQ(CountLogged("no camera shows the special button's layer 5"), 1);
    EXPECT_EQ(battle->seam().interfaceCameraSize(), 0);
    Kestrava::FieldTile* tile = battle->totalCreatures().front()->tile();
    // A bubble's position depends on the interface camera. Without one there is no position, both
    // show calls return null, and the last lookup checks that no object was created from the
    // prototypes on the way.
    EXPECT_FALSE(battle->tutorials().TutorialMessagePosition(tile).has_value());
    EXPECT_EQ(battle->tutorials().ShowTutorialMessageLocalized(tile, {}, true), nullptr);
    EXPECT_EQ(battle->tutorials().ShowTutorialMessageWaitLocalized(tile, {}, false), nullptr);
    EXPECT_EQ(eng().FindObject("Bubble"), nullptr);
    // The start-up goes on to the turn loop all the same.
    EXPECT_GE(FramesUntil([&] { return battle->startUpPhase() == BattleStartUpPhase::TurnLoop; }), 0);
}

TEST_F(BattleStartUpTest, InStoryModeEachKindSeenForTheFirstTimeShowsItsCardOnce) {
    nlohmann::json mission = ForestMission();
    // Two stacks of wolves: one card for the kind. The second stands on a row of its own.
    for (auto& side : MissionRoot(mission)["children"]) {
        if (side["name"] != "Enemy") continue;
        // A copy by value, not a reference: push_back may move the array's elements, and the
        // changes to the name and position must not reach the original wolves.
        nlohmann::json wolves = side["children"][1];
        wolves["name"] = "More wolves";
        wolves["position"] = {400, -108, 0};
        side["children"].push_back(wolves);
    }
    engine::Resources::Override("scenes/b1_mission_wolves", mission.dump());
    auto* save = Kestrava::GameData::Save::Current();
    // The fixture marks the forest's enemies as met so that other tests are not held up by cards;
    // this test needs those cards, so the list is emptied first.
    save->Progress().encounteredCreatures.Clear();
    save->Player().AddCreatures(Kind("Orc"), 2);          // a kind the hero owns
    save->Progress().encounteredCreatures.Add("Bandit");  // a kind met before

    BattleScene* battle = LoadMission("b1_mission_wolves");
    ASSERT_NE(battle, nullptr);
    std::vector<std::string> shown;
    // Two cards are expected, and the third round leaves the loop when the turn loop is reached.
    // The spare round gives an unwanted extra card room to appear in the list and fail the
    // comparison.
    for (int i = 0; i < 4; ++i) {
        VoTech::UnitInfoShortPopup* card = nullptr;
        // Waits for either a card or the turn loop, so that a start-up with no cards left ends the
        // search instead of running into the frame limit.
        const int frames = FramesUntil([&] {
            card = eng().FindComponent<VoTech::UnitInfoShortPopup>();
            return card != nullptr || battle->startUpPhase() == BattleStartUpPhase::TurnLoop;
        });
        ASSERT_GE(frames, 0);
        if (!card) break;
        EXPECT_EQ(battle->startUpPhase(), BattleStartUpPhase::FirstSight);
        Frames(3);
        EXPECT_EQ(battle->startUpPhase(), BattleStartUpPhase::FirstSight) << "the start-up waits for the card";
        ASSERT_NE(card->creature(), nullptr);
        shown.push_back(card->creature()->className);
        EXPECT_EQ(card->stack()->object()->name(), card->creature()->className) << "the card stands for the stack";
        // The card is destroyed without being closed, and the start-up has to go on from that too.
        // The frame after it lets the object go before the next search, which could otherwise find
        // the same card again.
        engine::Destroy(card->object());
        Frames(1);
    }
    // The orc is left out because the hero owns it, the bandit because it was met, and the second
    // wolf stack because the first one's card has already marked the kind.
    EXPECT_EQ(shown, (std::vector<std::string>{"Wolf", "ArcherBandit"}));
    const auto& met = save->Progress().encounteredCreatures;
    for (const char* kind : {"Wolf", "ArcherBandit", "Bandit"}) EXPECT_TRUE(met.Contains(kind)) << kind;
    // Owning a kind suppresses its card without entering it among the kinds met.
    EXPECT_FALSE(met.Contains("Orc"));
    EXPECT_GE(FramesUntil([&] { return battle->startUpPhase() == BattleStartUpPhase::TurnLoop; }), 0);
}

// With n = 0 the body ends without yielding, which gives a routine that is finished as soon as it
// is started.
engine::Routine WaitFrames(int n) {
    for (int i = 0; i < n; ++i) co_yield engine::NextFrame{};
}

TEST_F(BattleStartUpTest, TheScriptRunnerHandsOutOnlyWhatIsStillToBeWaitedFor) {
    engine::Object* holder = engine::Object::Create("Scripts");
    auto* done = holder->AddComponent<RecordingScript>();
    auto* busy = holder->AddComponent<RecordingScript>();
    auto* none = holder->AddComponent<RecordingScript>();
    const engine::WaitHandle running = busy->StartRoutine(WaitFrames(3));
    const engine::WaitHandle finished = done->StartRoutine(WaitFrames(0));
    std::vector<Kestrava::BattleSceneScriptBase*> asked;
    // The four entries cover the cases the runner tells apart: an empty pointer, a routine already
    // finished, one still running and a script that returns no handle. The list of asked scripts
    // shows when the callback was called and for whom.
    Kestrava::BattleScriptRunner runner({nullptr, done, busy, none}, [&](Kestrava::BattleSceneScriptBase* script) {
        asked.push_back(script);
        if (script == busy) return running;
        return script == done ? finished : engine::WaitHandle{};
    });
    // One step passes over the empty pointer without calling back, asks the first script, drops
    // its finished handle and stops at the running one. The last script is not asked until the
    // next step, so its hook would not begin before the earlier wait is over.
    ASSERT_TRUE(runner.MoveNext());
    EXPECT_EQ(runner.current().state(), running.state());
    EXPECT_EQ(asked, (std::vector<Kestrava::BattleSceneScriptBase*>{done, busy}));
    // The last script gives a null handle, so nothing is left to wait for. The runner then lets go
    // of its current handle, its scripts and its callback, and a further call must cope with them
    // being gone.
    EXPECT_FALSE(runner.MoveNext());
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_TRUE(runner.current().null());
    EXPECT_TRUE(runner.scripts.empty());
    EXPECT_FALSE(runner.applicator);
    EXPECT_FALSE(runner.MoveNext()) << "an exhausted runner stays so";

    // The callback would hand out a running handle, but with no scripts there is nobody to call it
    // for.
    Kestrava::BattleScriptRunner empty({}, [&](Kestrava::BattleSceneScriptBase*) { return running; });
    EXPECT_FALSE(empty.MoveNext());
}

TEST_F(BattleStartUpTest, StartBattleRemembersTheSceneItWasCalledFrom) {
    LoadPlainScene("worldmap_here");
    // Cleared so that a name left by an earlier battle cannot satisfy the check below.
    Kestrava::BattleHandOver::previousScene().clear();
    // The mission is named without its "b1_" prefix, which the loaded scene's name carries. The
    // previous scene is checked before another frame runs, while the world map is still the place
    // the call came from.
    EXPECT_TRUE(Kestrava::BattleHandOver::StartBattle("mission_forest"));
    EXPECT_EQ(Kestrava::BattleHandOver::previousScene(), "worldmap_here");
    EXPECT_GE(FramesUntil([&] { return eng().activeScene().name() == "b1_mission_forest"; }), 0);
}

}  // namespace
