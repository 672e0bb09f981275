// The story script's base: routines found by their exact names and started with the argument they take, and
// the reward operations on the current save with the windows they open.
#include <gtest/gtest.h>

#include "campaign/story/world_map_script.h"
#include "model/catalogue/item.h"
#include "model/saves/save.h"
#include "tests/campaign/story/story_fixture.h"

namespace storytest {
namespace {

using Kestrava::NodeEvent;
using Kestrava::ShopItem;
using Kestrava::StoryArgument;
using Kestrava::WorldMapScript;
using Kestrava::GameData::Save;

// Routines of every kind, each noting what it was started with.
class TestScript final : public WorldMapScript {
public:
    // Six names are registered here, one for each kind of argument plus a handler and a routine
    // that pauses. The names test counts them, so adding a routine changes its expected 6.
    TestScript() {
        Add("Plain", [this] { return Note("plain"); });
        Add("OnEvent", [this](NodeEvent* e) { return Note(e ? "event" : "no event"); });
        Add("OnOffer", [this](ShopItem*) { return Note("offer"); });
        AddTrigger("OnTrigger", [this](const std::string& variable) { return Note("trigger " + variable); });
        // A handler is a plain function with no steps to wait for, so it writes to the list itself
        // instead of returning a Note routine.
        AddHandler("Bought", [this](ShopItem*) { started.push_back("handler"); });
        Add("Waits", [this]() -> engine::Routine {
            started.push_back("first step");
            // The pause splits the routine over two frames, which lets a test catch it with the
            // first step done and the second still to come.
            co_yield engine::NextFrame{};
            started.push_back("second step");
        });
    }
    std::vector<std::string> started;

private:
    // The text is taken by value because a coroutine keeps its own copy of such a parameter, while
    // a reference to a temporary such as "trigger " + variable could dangle. The co_return is what
    // makes this a coroutine, although it has nothing to wait for.
    engine::Routine Note(std::string what) {
        started.push_back(std::move(what));
        co_return;
    }
};

class WorldMapScriptTest : public StoryTest {};

TEST_F(WorldMapScriptTest, RoutinesAreFoundByTheirExactNamesWithWhatTheyTake) {
    TestScript* script = MakeScript<TestScript>();
    EXPECT_EQ(script->ArgumentOf("Plain"), StoryArgument::None);
    EXPECT_EQ(script->ArgumentOf("OnEvent"), StoryArgument::Event);
    EXPECT_EQ(script->ArgumentOf("OnOffer"), StoryArgument::Offer);
    // A handler reports the same kind of argument as a routine added for a shop offer, so a caller
    // need not tell the two apart.
    EXPECT_EQ(script->ArgumentOf("Bought"), StoryArgument::Offer);
    EXPECT_EQ(script->ArgumentOf("OnTrigger"), StoryArgument::Trigger);
    EXPECT_FALSE(script->Has("plain")) << "names are exact";
    EXPECT_FALSE(script->ArgumentOf("Missing").has_value());
    EXPECT_EQ(script->Names().size(), 6u);
}

TEST_F(WorldMapScriptTest, EachRoutineRunsWithTheArgumentItTakesAndIgnoresOneItDoesNot) {
    TestScript* script = MakeScript<TestScript>();
    script->Run("Plain", std::any(std::string("ignored")));
    // The cast matters: std::any remembers the exact type it was given, so a bare nullptr would be
    // held as std::nullptr_t and not as a NodeEvent*. A null of the right type is accepted, and
    // the routine notes "no event".
    script->Run("OnEvent", std::any(static_cast<NodeEvent*>(nullptr)));
    script->Run("OnOffer", std::any(static_cast<ShopItem*>(nullptr)));
    script->Run("OnTrigger", std::any(std::string("ArcherSpecialEnabled")));
    EXPECT_TRUE(script->Run("Bought", std::any(static_cast<ShopItem*>(nullptr))).finished())
        << "a handler runs at once";
    // No frame has run since the first call, so each routine reached its note inside Run, in the
    // order of the calls.
    EXPECT_EQ(script->started,
              (std::vector<std::string>{"plain", "no event", "offer", "trigger ArcherSpecialEnabled", "handler"}));
}

TEST_F(WorldMapScriptTest, AWrongArgumentOrAnUnknownNameIsLoggedAndRunsNothing) {
    TestScript* script = MakeScript<TestScript>();
    // A refused start still returns a handle, already finished, so a caller that waits on it goes
    // straight on.
    EXPECT_TRUE(script->Run("OnEvent").finished());
    EXPECT_TRUE(script->Run("OnTrigger", std::any(static_cast<ShopItem*>(nullptr))).finished());
    EXPECT_TRUE(script->Run("NoSuchRoutine").finished());
    EXPECT_TRUE(script->started.empty());
    EXPECT_TRUE(Logged("story: OnEvent takes a node event, not nothing"));
    EXPECT_TRUE(Logged("story: OnTrigger takes a trigger's name, not a shop offer"));
    EXPECT_TRUE(Logged("has no routine \"NoSuchRoutine\""));
}

TEST_F(WorldMapScriptTest, AStartedRoutineRunsItsFirstStepBeforeTheStarterGoesOn) {
    TestScript* script = MakeScript<TestScript>();
    engine::WaitHandle running = script->Run("Waits");
    EXPECT_EQ(script->started, (std::vector<std::string>{"first step"}));
    EXPECT_FALSE(running.finished());
    // The routine yields once, so two frames are enough for it to resume and end.
    Frames(2);
    EXPECT_EQ(script->started, (std::vector<std::string>{"first step", "second step"}));
    EXPECT_TRUE(running.finished());
}

TEST_F(WorldMapScriptTest, CreaturesOfAKindTheArmyHoldsJoinItsStackWithTheRewardAlone) {
    TestScript* script = MakeScript<TestScript>();
    auto& hero = Save::Current()->Player();
    script->JoinCommon("Peasant", 7, "Seven peasants join.");
    // Counted after the first seven have joined, so the comparison below measures the second join
    // alone.
    const std::size_t stacks = hero.AvailableArmy().size();
    engine::WaitHandle again = script->JoinCommon("Peasant", 3, "Three more.");
    EXPECT_EQ(hero.AvailableArmy().size(), stacks) << "no second stack";
    EXPECT_TRUE(WorldMapScript::HasCreature("Peasant"));
    EXPECT_FALSE(WorldMapScript::HasCreature("Archer"));
    // Summed over the whole army and not read from one stack, so the total 7 + 3 = 10 holds
    // wherever the creatures were put.
    std::int32_t peasants = 0;
    for (const auto& stack : hero.AvailableArmy())
        if (stack->Creature && stack->Creature->className == "Peasant") peasants += stack->Count;
    EXPECT_EQ(peasants, 10);
    ASSERT_EQ(journal.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this checks a prefix;
    // what follows the bar is left open.
    EXPECT_EQ(journal[1].rfind("reward Three more. | ", 0), 0u);
    EXPECT_NE(journal[1].find("| 3"), std::string::npos) << "the count under the picture: " << journal[1];
    // Both joins have shown a reward by now, hence two closes.
    stage->CloseWindow();
    stage->CloseWindow();
    Frames(1);
    EXPECT_TRUE(again.finished());
    EXPECT_EQ(journal.size(), 2u) << "no army window";
}

TEST_F(WorldMapScriptTest, AStackThatFindsNoSlotShowsTheRewardThenTheArmyWindowAndTheWaitEndsOnceItIsOpen) {
    TestScript* script = MakeScript<TestScript>();
    auto& hero = Save::Current()->Player();
    // Every slot taken.
    for (const char* kind : {"Archer", "Scout", "Footman", "Healer", "Knight", "Bandit"})
        hero.AddCreatures(Kestrava::GameData::CreatureMetadata::Find(kind), 1);
    // Drops whatever filling the slots may have noted, so the reward below is the first entry.
    journal.clear();
    engine::WaitHandle join = script->JoinCommon("Crossbowman", 2, "Two crossbowmen.");
    ASSERT_EQ(journal.size(), 1u);
    // Passing frames alone must not end the wait; it takes the closing of the reward.
    Frames(2);
    EXPECT_FALSE(join.finished()) << "the reward is still open";
    stage->CloseWindow();
    Frames(2);
    EXPECT_EQ(journal.back(), "army window");
    // Nothing has closed the army window, so the wait ended with its opening and did not last
    // until its closing.
    EXPECT_TRUE(join.finished());
    EXPECT_TRUE(WorldMapScript::HasCreature("Crossbowman")) << "it joined, unequipped";
}

TEST_F(WorldMapScriptTest, AnUnknownCreatureJoinsNobody) {
    TestScript* script = MakeScript<TestScript>();
    // The handle is finished at once and the journal stays empty: with no creature to add there is
    // no reward to wait for.
    EXPECT_TRUE(script->JoinCommon("Dragon", 2, "text").finished());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(Logged("story: no creature Dragon to join the army"));
}

TEST_F(WorldMapScriptTest, ASpellIsLearnedOnceAndShownEachTime) {
    TestScript* script = MakeScript<TestScript>();
    auto& hero = Save::Current()->Player();
    script->AddSpell("FireArrow", "Fire arrow.");
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0], "reward Fire arrow. | spell FireArrow");
    // Taken after the first lesson, so a second copy of the spell would raise the number.
    const std::size_t known = hero.Spells().size();
    script->AddSpell("FireArrow", "Again.");
    EXPECT_EQ(hero.Spells().size(), known) << "no slot changes";
    EXPECT_EQ(journal.size(), 2u) << "the reward again";
}

TEST_F(WorldMapScriptTest, AnUnknownSpellOrOneWithoutAFreeSlotIsLoggedWithNoWindow) {
    TestScript* script = MakeScript<TestScript>();
    EXPECT_TRUE(script->AddSpell("NoSuchSpell", "text").finished());
    EXPECT_TRUE(Logged("Unable to add spell "));
    // These five take up the free slots, so StoneSkin, a spell tried for the first time, is
    // refused for want of room.
    for (const char* spell : {"Blessing", "Curse", "FireArrow", "FireRain", "Haste"}) script->AddSpell(spell, spell);
    journal.clear();
    EXPECT_TRUE(script->AddSpell("StoneSkin", "text").finished());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(Logged("Unable to add spell StoneSkin"));
}

TEST_F(WorldMapScriptTest, AFoundItemIsNewAndLightsTheHeroButtonWithoutStoringTheSave) {
    TestScript* script = MakeScript<TestScript>();
    auto& hero = Save::Current()->Player();
    // Switched off first, so that finding it on later proves AddItem did it.
    hero.SetNotifyHero(false);
    script->AddItem("WeaponBow", "A bow.");
    ASSERT_EQ(hero.Items().size(), 1u);
    EXPECT_TRUE(hero.Items()[0]->IsNew);
    EXPECT_EQ(hero.Items()[0]->Item, Kestrava::GameData::Item::Find("WeaponBow"));
    EXPECT_TRUE(hero.NotifyHero());
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].rfind("reward A bow. | ", 0), 0u);
    // Gives a store that AddItem might have queued the time to be written, so its absence below
    // means something.
    Frames(2);
    auto stored = Stored();
    // Either outcome will do: no stored save yet, or one without the item.
    EXPECT_TRUE(!stored || stored->Player().Items().empty()) << "the next store writes it";
    Save::Current()->Store();
    Frames(2);
    // Read again, because the earlier result shows the save as it was before the store.
    stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Player().Items().size(), 1u);
}

TEST_F(WorldMapScriptTest, AnItemTheCatalogueDoesNotKnowIsLoggedAndNothingIsAdded) {
    TestScript* script = MakeScript<TestScript>();
    auto& hero = Save::Current()->Player();
    EXPECT_TRUE(script->AddItem("GoldenSpoon", "text").finished());
    // The refusal comes before any change, so the hero's items are as empty as at the start.
    EXPECT_TRUE(hero.Items().empty());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(Logged("story: no item named GoldenSpoon; nothing is added"));
}

}  // namespace
}  // namespace storytest
