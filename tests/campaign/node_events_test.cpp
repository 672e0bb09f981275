// The custom and message events on a node: a custom event runs its hook and completes, or steps back when the
// hook cancels it, and completes again at every firing while it stays enabled; a message event shows its text
// (a message id in the player's language, any other text as it stands), completes once the box is closed,
// then runs its hook.
#include <gtest/gtest.h>

#include "campaign/events/custom_event.h"
#include "campaign/events/message_event.h"
#include "tests/campaign/events_fixture.h"

namespace campaigntest {
namespace {

using Kestrava::CustomEvent;
using Kestrava::MessageEvent;

// The camp holds the event under test, while the meadow and the mill's shop are what it may open.
// Story, from the base fixture, lists what the hooks did in order, which lets a test tell the
// hook's work from the event's completion.
class NodeEventsTest : public EventsTest {
protected:
    // One of the listed nodes, nowhere, is in no scene these tests load. An event that completes
    // has to pass over it and still enable the meadow and the shop.
    static constexpr const char* Opens =
        R"("enableNodes": [{"ref": "meadow"}, {"ref": "nowhere"}], "enableEvents": [{"ref": "mill/Shop"}])";
    void LoadCamp(const std::string& event) {
        // The meadow and the shop both start disabled, so finding them enabled later proves that
        // the event opened them.
        Load(Camp("camp", event) + "," + Camp("meadow", "", false) + "," +
             Camp("mill", Event("Shop", "NodeEvent", R"("startEnabled": false)"), true));
    }
    // Fire gives a routine that does nothing until it is started, and the event itself runs it.
    // The helper returns nothing because an ASSERT leaves its function with a plain return.
    void Run(Kestrava::NodeEvent* e, int frames = 20) {
        engine::WaitHandle done = e->StartRoutine(e->Fire());
        ASSERT_GE(FramesUntil([&] { return done.finished(); }, frames), 0);
    }
};

TEST_F(NodeEventsTest, ACustomEventRunsItsHookThenOpensWhatItLists) {
    LoadCamp(Event("Story", "CustomEvent", std::string(R"("onFire": "Celebrate", )") + Opens));
    auto* e = E<CustomEvent>("camp", "Story");
    engine::WaitHandle done = e->StartRoutine(e->Fire());
    // Read straight after the start, with no frame in between: the hook is already under way but
    // the event has not completed.
    EXPECT_TRUE(e->isEnabled()) << "not before the hook has ended";
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 20), 0);
    // The middle step is noted by the hook while it is paused and confirms the same order from its
    // side.
    EXPECT_EQ(story->steps, (std::vector<std::string>{"start Story", "paused, completed no", "end"}));
    EXPECT_FALSE(e->isEnabled());
    EXPECT_TRUE(N("meadow")->isEnabled());
    EXPECT_TRUE(E<Kestrava::NodeEvent>("mill", "Shop")->isEnabled());
    EXPECT_FALSE(e->stopExecution);
}

TEST_F(NodeEventsTest, ACancelledCustomEventStepsBackAndChangesNothing) {
    LoadCamp(Event("Story", "CustomEvent", std::string(R"("onFire": "Refuse", )") + Opens));
    auto* e = E<CustomEvent>("camp", "Story");
    // A cancelled firing still ends its routine, so Run does not time out. What differs is the
    // outcome: the event stays enabled and the meadow stays shut.
    Run(e);
    EXPECT_EQ(story->steps, std::vector<std::string>{"refuse Story"});
    EXPECT_TRUE(e->cancelled());
    EXPECT_TRUE(e->stopExecution) << "nothing further fires on the node";
    EXPECT_TRUE(e->isEnabled());
    EXPECT_FALSE(N("meadow")->isEnabled());
}

TEST_F(NodeEventsTest, ACustomEventThatStaysEnabledCompletesAtEveryFiring) {
    LoadCamp(Event("Well", "CustomEvent", R"("stayEnabled": true, "enableNodes": [{"ref": "meadow"}])"));
    auto* e = E<CustomEvent>("camp", "Well");
    Run(e);
    EXPECT_TRUE(e->isEnabled());
    EXPECT_TRUE(N("meadow")->isEnabled());
    // The meadow is shut again by hand, or the second firing would have nothing to change and the
    // last check would pass without it.
    N("meadow")->SetEnabled(false);
    Run(e);
    EXPECT_TRUE(N("meadow")->isEnabled()) << "again";
}

TEST_F(NodeEventsTest, AMessageShowsItsTextAsItStandsCompletesAndThenRunsItsHook) {
    // The text begins with a real message id but goes on after it, so it must be shown literally,
    // tags included.
    LoadCamp(Event("Notice", "MessageEvent",
                   std::string(R"("text": "Popups.Ok <b>as written</b>", "onComplete": "Celebrate", )") + Opens));
    auto* e = E<MessageEvent>("camp", "Notice");
    engine::WaitHandle done = e->StartRoutine(e->Fire());
    ASSERT_TRUE(AlertOpens());
    Frames(5);
    EXPECT_TRUE(e->isEnabled()) << "open until the box is closed";
    EXPECT_TRUE(story->steps.empty());
    // CloseAlerts hands back the texts of the boxes it closed, so this line both checks the
    // wording and lets the event go on.
    EXPECT_EQ(CloseAlerts(), std::vector<std::string>{"Popups.Ok <b>as written</b>"}) << "not looked up";
    // Waits only for the hook's first step, not for the routine's end. The event is already
    // disabled at that moment, which shows that completion comes before the hook and not after it.
    ASSERT_GE(FramesUntil([&] { return !story->steps.empty(); }, 5), 0);
    EXPECT_FALSE(e->isEnabled()) << "completed before its hook";
    EXPECT_EQ(story->steps, (std::vector<std::string>{"start Notice"}));
    EXPECT_TRUE(N("meadow")->isEnabled());
    ASSERT_GE(FramesUntil([&] { return done.finished(); }, 20), 0);
    EXPECT_EQ(story->steps.back(), "end");
}

TEST_F(NodeEventsTest, AMapTextIsLocalizedOnlyWhenItIsAMessageId) {
    LoadPlainScene();
    EXPECT_EQ(Kestrava::MapText("Popups.DungeonEmpty"), Text("Popups.DungeonEmpty"));
    // An id that has the right form but no entry falls back to the text itself, so a wrong id
    // appears on screen as written and not as an empty box.
    EXPECT_EQ(Kestrava::MapText("Popups.NoSuchMessage"), "Popups.NoSuchMessage");
    EXPECT_EQ(Kestrava::MapText("The bridge is out."), "The bridge is out.");
    EXPECT_EQ(Kestrava::MapText("Popups.Ok <b>as written</b>"), "Popups.Ok <b>as written</b>");
    EXPECT_EQ(Kestrava::MapText(""), "");
}

}  // namespace
}  // namespace campaigntest
