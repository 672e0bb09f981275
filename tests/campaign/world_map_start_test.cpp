// The map's start around its story: the start triggers of each phase (a configure trigger opens a node before
// the open nodes are shown, a trigger whose variable is false or that names no routine does not run, the
// start triggers run with their variable's name), the scene builder handing the map its parts, the level-ups
// taken one window each and never while a firing's window is up, and the developer build's whole-map opening.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "campaign/map/map_story_script.h"
#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "campaign/map/road.h"
#include "campaign/map/world_map.h"
#include "campaign/map/world_map_hero.h"
#include "campaign/map/world_map_scene_builder.h"
#include "campaign/map/world_map_view.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/graphics/camera.h"
#include "model/saves/save.h"
#include "render/buttons/vo_sprite_button.h"
#include "shell/chat/chat_base.h"
#include "shell/settings/settings_popup.h"
#include "tests/campaign/map_fixture.h"
#include "ui/alert_popup.h"
#include "ui/popup.h"

namespace campaigntest {
namespace {

using Kestrava::ScriptTrigger;
using Kestrava::ScriptTriggerType;
using Kestrava::WorldMap;

// One list shared by the story, the event and the tests, since the scene makes those components
// itself and a test holds no pointer to them. It outlives a test, so SetUp clears it.
std::vector<std::string>& Told() {
    static std::vector<std::string> log;
    return log;
}

// A story of two routines: one opens node "6", the other notes its argument and how far the map has come.
class TestStory final : public Kestrava::MapStoryScript {
public:
    // Both routines receive a std::any. OpenSix ignores it, while Note casts it to std::string,
    // which throws for any other type, a string literal included; callers must pass a real
    // std::string.
    TestStory() {
        RegisterRoutine("OpenSix", [this](const std::any&) { return OpenSix(); });
        RegisterRoutine("Note",
                        [this](const std::any& argument) { return Note(std::any_cast<std::string>(argument)); });
    }

private:
    engine::Routine OpenSix() {
        // Says so if the story runs before it has been given its map, which would then fail the
        // comparison of the whole list.
        Told().push_back(map ? "OpenSix" : "OpenSix without its map");
        if (Kestrava::Node* six = map ? map->FindNode("6") : nullptr) six->SetEnabled(true);
        // The node is opened before this pause, so the change is made in the routine's first step.
        co_yield engine::NextFrame{};
    }
    engine::Routine Note(std::string trigger) {
        // The pause comes before the look at started(), so the note tells the map's state a frame
        // after the routine began. A start that did not wait for its routines could be over by
        // then.
        co_yield engine::NextFrame{};
        Told().push_back("Note " + trigger + (map && map->started() ? " after the start" : " during the start"));
    }
};

// An event at the hero's node that holds its firing until it is let go.
class HeldEvent final : public Kestrava::NodeEvent {
public:
    // Notes "firing", makes a level due, then holds on frame by frame until a test sets the flag.
    // The first note and the experience come in the same step, so whoever sees "firing" can rely
    // on the level being due.
    engine::Routine Fire() override {
        Told().push_back("firing");
        Kestrava::GameData::Save& save = *Kestrava::GameData::Save::Current();
        while (save.Player().ShouldLevelUp() == 0) save.Player().AddXP(50);
        while (!released) co_yield engine::NextFrame{};
        Told().push_back("fired");
    }
    // Static, because the scene makes the event and the test lets it go without a pointer to it.
    // SetUp sets it back to false, or a later event would not hold at all.
    static inline bool released = false;
};

// Takes the controller scene with TestStory as its script and adds a builder to the "Walk" object.
// The builder's map and script both refer back to that same object, and the given triggers are
// handed on as they are.
nlohmann::json StoryScene(const nlohmann::json& triggers) {
    nlohmann::json scene = ControllerScene("TestStory");
    for (nlohmann::json& o : scene["objects"])
        if (o["name"] == "Walk")
            o["components"].push_back({{"type", "WorldMapSceneBuilder"},
                                       {"map", {{"ref", "Walk"}}},
                                       {"script", {{"ref", "Walk"}}},
                                       {"nodes", {{"ref", "Map/Nodes"}}},
                                       {"triggers", triggers},
                                       {"minRareTime", 3}});
    // The builder was appended at the end, so index 0 is still the component that Walk had first.
    for (nlohmann::json& o : scene["objects"])
        if (o["name"] == "Walk") o["components"][0]["chatPrototype"] = "Tome 1/Prefabs/ComicsChat";
    return scene;
}

class WorldMapStartTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // A scene names its components by text, so both types must be known under these names
        // before a test loads one.
        engine::ComponentRegistry::Register<TestStory>("TestStory");
        engine::ComponentRegistry::Register<HeldEvent>("TestHeldEvent");
        Told().clear();
        HeldEvent::released = false;
    }
    void TearDown() override {
        MapTest::TearDown();
        // Overrides are not tied to one test: left in place, the map edited with the held event
        // would be loaded by the tests that follow.
        engine::Resources::ClearOverrides();
    }
    // Loads the scene and runs up to 600 frames until there is a map, and by default until its
    // controls are on. Pass false when something such as a level-up window keeps them off, or the
    // wait would run out. After a timeout the result may be null or a map that is not ready, so
    // callers check it.
    WorldMap* Open(const nlohmann::json& scene, bool untilControls = true) {
        eng().LoadSceneNow("b1_worldmap_test", scene);
        WorldMap* found = nullptr;
        EXPECT_GE(
            FramesUntil(
                [&] { return (found = WorldMap::current()) && (!untilControls || found->mapControlsEnabled()); }, 600),
            0);
        return found;
    }
    // Refers into the current save itself, so values must be set before Open for the start
    // triggers to see them.
    static Kestrava::GameData::Json& Variables() { return Kestrava::GameData::Save::Current()->Variables().Data(); }
};

TEST(ScriptTriggerTest, ATriggerRunsInItsPhaseWhenItsVariableIsTrue) {
    const auto variables = Kestrava::GameData::Json::parse(R"({"on": true, "off": false, "text": "true"})");
    struct Case {
        ScriptTrigger trigger;
        ScriptTriggerType phase;
        const Kestrava::GameData::Json& variables;
        bool runs;
    };
    // Default-constructed, so it has no entries at all, unlike the set above, which merely lacks
    // some.
    const Kestrava::GameData::Json none;
    // The first row meets all the conditions and runs; each later row breaks one: the wrong phase,
    // a false variable, a missing one, the text "true" in place of a boolean, no routine, no
    // variable name, no variables.
    const Case cases[] = {
        {{"on", ScriptTriggerType::Configure, "Go"}, ScriptTriggerType::Configure, variables, true},
        {{"on", ScriptTriggerType::Configure, "Go"}, ScriptTriggerType::Activate, variables, false},
        {{"off", ScriptTriggerType::Start, "Go"}, ScriptTriggerType::Start, variables, false},
        {{"missing", ScriptTriggerType::Start, "Go"}, ScriptTriggerType::Start, variables, false},
        {{"text", ScriptTriggerType::Start, "Go"}, ScriptTriggerType::Start, variables, false},
        {{"on", ScriptTriggerType::Start, ""}, ScriptTriggerType::Start, variables, false},
        {{"", ScriptTriggerType::Start, "Go"}, ScriptTriggerType::Start, variables, false},
        {{"on", ScriptTriggerType::Start, "Go"}, ScriptTriggerType::Start, none, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kestrava::ShouldRunTrigger(c.trigger, c.phase, c.variables), c.runs)
            << c.trigger.trigger << " " << c.trigger.script << " in phase " << static_cast<int>(c.phase);
}

TEST_F(WorldMapStartTest, AConfigureTriggerOpensANodeThatTheMapThenShowsAndTheStartTriggersRunAfterTheResults) {
    // Set before the scene is loaded, because the triggers are judged while the map starts.
    Variables()["chapterOne"] = true;
    Variables()["asleep"] = false;
    // Of these five triggers three run: the first has a false variable and the third names no
    // routine. That leaves OpenSix and two Notes, which are the three entries expected below.
    WorldMap* map = Open(StoryScene(nlohmann::json::parse(R"([
        {"trigger": "asleep", "type": 1, "script": "Note"},
        {"trigger": "chapterOne", "type": 1, "script": "OpenSix"},
        {"trigger": "chapterOne", "type": 1, "script": ""},
        {"trigger": "chapterOne", "type": 0, "script": "Note"},
        {"trigger": "chapterOne", "type": 2, "script": "Note"}])")));
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->builder.get(), nullptr) << "the builder hands itself to the map";
    // Both notes say "during the start" although Note lets a frame pass before it looks, so the
    // map had not yet counted itself as started.
    EXPECT_EQ(Told(), (std::vector<std::string>{"OpenSix", "Note chapterOne during the start",
                                                "Note chapterOne during the start"}));
    Kestrava::Node* six = map->FindNode("6");
    ASSERT_NE(six, nullptr);
    EXPECT_TRUE(six->isEnabled());
    // One visible road is enough, whichever of its ends is node "6".
    bool shown = false;
    for (const engine::Ref<Kestrava::Road>& road : map->sceneGraph().roads())
        if (road && (road->from.get() == six || road->to.get() == six)) shown = shown || road->isVisible();
    EXPECT_TRUE(shown) << "the road to the node the trigger opened shows as the map activates";
    // StoryScene gives the builder 3, so finding it here shows that the value was passed on to the
    // map.
    EXPECT_EQ(map->minRareTime, 3) << "the builder's timing";
}

TEST_F(WorldMapStartTest, AStoryRoutineOfNoNameOrAnUnknownOneRunsNothing) {
    // Made before the calls, so that it is listening when the unknown name is logged.
    platformtest::LogCapture log;
    WorldMap* map = Open(StoryScene(nlohmann::json::array()));
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->RunStory("").finished());
    EXPECT_TRUE(map->RunStory("NoSuchChat").finished());
    EXPECT_TRUE(log.Has("has no routine \"NoSuchChat\""));
    // The argument is wrapped as std::string because Note casts to exactly that type.
    const engine::WaitHandle note = map->RunStory("Note", std::string("asked"));
    ASSERT_GE(FramesUntil([&] { return note.finished(); }, 10), 0);
    // A single entry: the two calls before it added nothing. It says "after the start" because
    // Open had waited for the controls.
    EXPECT_EQ(Told(), std::vector<std::string>{"Note asked after the start"});
}

TEST_F(WorldMapStartTest, EachPendingLevelIsTakenInItsOwnWindowBeforeAnythingFires) {
    Kestrava::GameData::Save::Current()->Player().AddXP(100000);
    // Read before the map opens, since the number falls as levels are taken.
    const int levels = Kestrava::GameData::Save::Current()->Player().ShouldLevelUp();
    ASSERT_GE(levels, 2);
    // The controls stay off until the last window is closed, so waiting for them here would time
    // out.
    WorldMap* map = Open(StoryScene(nlohmann::json::array()), false);
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < levels; ++i) {
        VoTech::AlertPopup* window = nullptr;
        ASSERT_GE(FramesUntil([&] { return (window = eng().FindComponent<VoTech::AlertPopup>()) != nullptr; }, 300), 0)
            << i;
        EXPECT_FALSE(map->mapControlsEnabled()) << "the controls wait for the level-ups";
        // The level rises once the window is closed and not when it opens. With two levels due,
        // the first window sees level 1, the second level 2, and the hero ends at 1 + 2 = 3.
        EXPECT_EQ(Kestrava::GameData::Save::Current()->Player().level(), 1 + i);
        window->Close();
        // Wait for the closed window to be gone, or the next round would find the same one again
        // and count it twice.
        ASSERT_GE(FramesUntil([&] { return eng().FindComponent<VoTech::AlertPopup>() == nullptr; }, 120), 0);
    }
    ASSERT_GE(FramesUntil([&] { return map->mapControlsEnabled(); }, 300), 0);
    EXPECT_EQ(Kestrava::GameData::Save::Current()->Player().ShouldLevelUp(), 0);
    EXPECT_EQ(Kestrava::GameData::Save::Current()->Player().level(), 1 + levels);
}

TEST_F(WorldMapStartTest, ALevelGainedWhileTheHerosNodeFiresWaitsUntilTheFiringHasEnded) {
    // The start node holds an event that gives the hero a level and keeps firing until it is let go.
    auto map = engine::Resources::LoadJson("Tome 1/WorldMap/Map");
    ASSERT_NE(map, nullptr);
    // The edit is made on a copy, which is then put in the template's place as an override.
    nlohmann::json edited = *map;
    for (nlohmann::json& part : edited["children"])
        if (part["name"] == "Nodes")
            for (nlohmann::json& node : part["children"])
                if (node["name"] == "start")
                    node["children"].push_back({{"name", "Held"}, {"components", {{{"type", "TestHeldEvent"}}}}});
    // Must come before Open, because the map is built from the template while the scene loads.
    engine::Resources::Override("Tome 1/WorldMap/Map", edited.dump());
    WorldMap* opened = Open(StoryScene(nlohmann::json::array()), false);
    ASSERT_NE(opened, nullptr);
    ASSERT_GE(FramesUntil([&] { return !Told().empty(); }, 600), 0);
    ASSERT_EQ(Told(), std::vector<std::string>{"firing"});
    // The level is already due at this point, so thirty frames without a window show that it is
    // being held back by the firing.
    Frames(30);
    EXPECT_EQ(eng().FindComponent<VoTech::AlertPopup>(), nullptr) << "no level-up window while the firing runs";
    HeldEvent::released = true;
    VoTech::AlertPopup* window = nullptr;
    ASSERT_GE(FramesUntil([&] { return (window = eng().FindComponent<VoTech::AlertPopup>()) != nullptr; }, 300), 0);
    // By the time the window can be found "fired" is already noted, which proves the order.
    EXPECT_EQ(Told(), (std::vector<std::string>{"firing", "fired"}));
    EXPECT_FALSE(opened->mapControlsEnabled());
    window->Close();
    ASSERT_GE(FramesUntil([&] { return opened->mapControlsEnabled(); }, 300), 0);
    EXPECT_EQ(Kestrava::GameData::Save::Current()->Player().level(), 2);
}

TEST_F(WorldMapStartTest, TheMenuButtonsTakeInputOnlyWhileTheControlsAreOn) {
    nlohmann::json scene = StoryScene(nlohmann::json::array());
    scene["objects"].push_back(
        nlohmann::json::parse(R"({"name": "Settings", "position": [600, -100, 30], "components": [
        {"type": "VoSprite", "spriteBundle": "SpriteBundles/PopupInterface", "startSprite": "button_yes"},
        {"type": "VoSpriteButton", "TouchArea": [-80, -28, 160, 56]}]})"));
    // The button is one more object in the scene; this reference is what makes it the map's
    // settings button.
    for (nlohmann::json& o : scene["objects"])
        if (o["name"] == "Walk") o["components"][0]["settingsMenuButton"] = {{"ref", "Settings"}};
    // Loaded directly and not through Open, which returns only once the controls are on and would
    // miss the state before that.
    eng().LoadSceneNow("b1_worldmap_test", scene);
    Frames(1);
    auto* button = eng().FindObject("Settings")->GetComponent<VoTech::VoSpriteButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->ShouldReceiveInput) << "not before the map has started";
    WorldMap* map = nullptr;
    ASSERT_GE(FramesUntil([&] { return (map = WorldMap::current()) && map->mapControlsEnabled(); }, 600), 0);
    EXPECT_TRUE(button->ShouldReceiveInput);
    map->EnableMapControls(false);
    EXPECT_FALSE(button->ShouldReceiveInput);
    // Calling the handler directly passes over ShouldReceiveInput, so this tests that the map
    // itself refuses the tap, and not merely that the button gets none.
    button->TapHandler(button);
    Frames(1);
    EXPECT_EQ(eng().FindComponent<Kestrava::SettingsPopup>(), nullptr)
        << "with the controls off the button opens nothing";
    map->EnableMapControls(true);
    EXPECT_TRUE(button->ShouldReceiveInput);
    // The same call now opens the popup, so the refusal above came from the controls and not from
    // a button without effect.
    button->TapHandler(button);
    Frames(1);
    EXPECT_NE(eng().FindComponent<Kestrava::SettingsPopup>(), nullptr);
}

TEST_F(WorldMapStartTest, TheMapsWindowsStandInFrontOfItsCameraWhereverTheViewLooks) {
    WorldMap* map = Open(StoryScene(nlohmann::json::array()));
    ASSERT_NE(map, nullptr);
    engine::Camera* camera = map->view->worldCamera.get();
    ASSERT_NE(camera, nullptr);
    const engine::Vec3 at = camera->transform().position();
    // Without this the test would prove little: with the camera at the origin, a window left at
    // the origin would pass as well.
    ASSERT_TRUE(at.x != 0 || at.y != 0) << "the map's camera looks away from the origin";
    map->windows().ShowMessage("The bridge is out.");
    Frames(1);
    auto* alert = eng().FindComponent<VoTech::AlertPopup>();
    ASSERT_NE(alert, nullptr);
    EXPECT_FLOAT_EQ(alert->transform().position().x, at.x);
    EXPECT_FLOAT_EQ(alert->transform().position().y, at.y);
    // Across the map the window follows the camera, but its depth is a fixed constant.
    EXPECT_FLOAT_EQ(alert->transform().position().z, Kestrava::MapWindows::PopupZ);
    // The dialogue box too, behind the windows.
    Kestrava::ChatBase* chat = map->windows().OpenChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_FLOAT_EQ(chat->transform().position().x, at.x);
    EXPECT_FLOAT_EQ(chat->transform().position().y, at.y);
    EXPECT_FLOAT_EQ(chat->transform().position().z, Kestrava::MapWindows::ChatZ);
}

#if KESTRAVA_DEVELOPER_TOOLS
TEST_F(WorldMapStartTest, UnlockingTheMapOpensEveryNodeAndLetsTheHeroWalkAsAGhost) {
    WorldMap* map = Open(StoryScene(nlohmann::json::array()));
    ASSERT_NE(map, nullptr);
    // A node known to be closed beforehand, so that finding all of them open afterwards is the
    // work of UnlockMap.
    ASSERT_FALSE(map->FindNode("3_9")->isEnabled());
    map->UnlockMap();
    for (const engine::Ref<Kestrava::Node>& node : map->sceneGraph().nodes())
        EXPECT_TRUE(node->isEnabled()) << node->object()->name();
    EXPECT_TRUE(Kestrava::GameData::Save::Current()->Player().GhostMode);
}
#endif

}  // namespace
}  // namespace campaigntest
