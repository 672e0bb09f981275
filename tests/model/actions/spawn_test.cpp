// Summons and chests as small scenarios on the board: how many a summon makes (and never by a leadership of
// 0), where the new stack goes, its fade-in as part of the use (each application its own), and the gold of a
// chest with its draws, its saturation and its placement.
#include <gtest/gtest.h>

#include <limits>

#include "model/board/activatables/activatable.h"
#include "model/board/partial_battle.h"
#include "model/catalogue/creature_metadata.h"
#include "render/sprites/sprite.h"
#include "tests/model/actions/action_fixture.h"

namespace {

using actiontest::ActionTest;
using actiontest::ScriptedAnimation;
using actiontest::Strike;
using Kestrava::ActionChest;
using Kestrava::ActionSpawn;
using Kestrava::ActionTargetedRaise;
using Kestrava::ActionTargetedSpawn;
using Kestrava::CreatureStack;
using Kestrava::FieldTile;
using nlohmann::json;

// The battle, the summoned kind and the helpers that build summoners are shared by the summon and
// chest tests. Each test places its own stacks and asks the action directly, without a real battle
// running.
class SpawnTest : public ActionTest {
protected:
    // The running battle as the summons see it: it makes the stacks they ask for from the template, and
    // records what it was asked.
    class SpawnBattle final : public Kestrava::PartialBattle {
    public:
        // The battle keeps a reference to the fixture for its board and stack helpers, so it must
        // not outlive it.
        explicit SpawnBattle(SpawnTest& test) : PartialBattle("SpawnBattle"), test_(test) {}
        Kestrava::Field* field() const override { return test_.field; }
        CreatureStack* InstantiateCreature(const engine::Template& creature, Kestrava::IBattlePlayer* player,
                                           FieldTile* tile, std::int32_t count) override {
            // Without a player, a tile or room on it, nothing is made and nothing is recorded, so
            // a test can read the result from the list alone.
            if (!player || !tile || !tile->IsFreeForCreature(nullptr)) return nullptr;
            CreatureStack* stack = test_.StackOf(creature.path, tile->transform().position());
            stack->SetPlayer(player);
            test_.field->AssignStackToTile(stack, tile);
            // A count below 1 still yields one creature, so a summon that comes to 0 has to be
            // stopped by the action before it asks. The count is set before Initialize, as in the
            // fixture's Summoner.
            stack->count = std::max(1, count);
            stack->Initialize(player);
            made.push_back(stack);
            return stack;
        }
        // Only the request is recorded. Nothing on the tile is activated.
        void AnimateTileActions(CreatureStack* stack, Kestrava::AnimationSequence*) override {
            activated.push_back(stack);
        }
        void AddReward(const Kestrava::BattleReward& reward) override { rewards.push_back(reward.gold); }

        // The lists hold plain pointers in the order of the calls and do not own the stacks.
        std::vector<CreatureStack*> made;
        std::vector<CreatureStack*> activated;
        std::vector<std::int32_t> rewards;

    private:
        SpawnTest& test_;
        // The object is bound as the running battle for as long as it lives, which is how the
        // actions reach it without being handed a pointer.
        engine::Connection binding_ = Kestrava::BattleSeam::Bind(*this);
    };

    void SetUp() override {
        // The base setup and the board come first, because the battle answers with the fixture's
        // field and the summoned kind is served as a resource.
        ActionTest::SetUp();
        BigBoard();
        battle = std::make_unique<SpawnBattle>(*this);
        summoned = Kind("Spirit", 4);
    }
    void TearDown() override {
        // The battle goes before the base fixture is torn down, since it refers to the fixture's
        // field.
        battle.reset();
        ActionTest::TearDown();
    }
    // A creature kind of the given leadership; its template's path.
    std::string Kind(const std::string& name, std::int32_t leadership, const json& action = Strike()) {
        // The action may be one component or an array of them; either way they all land on one
        // child named "Action", which the default action refers to. A targeted summon relies on
        // this to have its targeting component beside it.
        json description = CreatureJson(
            {{"attributes", {{"maxHitPoints", 10}, {"initiative", 5}, {"speed", 3}}},
             {"defaultAction", {{"ref", "$/Action"}}}},
            json::array({{{"name", "Action"}, {"components", action.is_array() ? action : json::array({action})}}}));
        description["components"].push_back(
            {{"type", "CreatureMetadata"}, {"className", name}, {"level", 1}, {"leadership", leadership}});
        const std::string path = ServeCreature(name, description);
        // The catalogue is dropped so that its next use reads it again with the new kind in it.
        // Otherwise a lookup by name could answer from a catalogue loaded before this kind was
        // served.
        Kestrava::GameData::CreatureMetadata::UnloadCatalogue();
        return path;
    }
    // A stack of a kind of the given leadership whose default action is the one described.
    CreatureStack* Summoner(VoTech::IntVector2 at, std::int32_t count, std::int32_t leadership, const json& action) {
        // Each summoner gets a kind of its own through a running number, so rows with different
        // actions or leaderships do not replace one another's description.
        const std::string path = Kind("Summoner" + std::to_string(++made_), leadership, action);
        CreatureStack* stack = StackOf(path, Tile(at)->transform().position());
        stack->SetPlayer(hero);
        field->AssignStackToTile(stack, Tile(at));
        stack->count = count;
        stack->Initialize(hero);
        return stack;
    }
    json Spawn(json fields) const {
        json action = {{"type", "ActionSpawn"}, {"targetType", 4}, {"creature", summoned}};
        // The given fields are written last and win over the defaults, which is how a row can swap
        // in another creature.
        for (auto& [k, v] : fields.items()) action[k] = v;
        return action;
    }

    std::unique_ptr<SpawnBattle> battle;
    // The path of the Spirit kind, of leadership 4. The leadership divisions in the tables below
    // use that number.
    std::string summoned;

private:
    int made_ = 0;
};

TEST_F(SpawnTest, HowManyASummonMakes) {
    // A kind whose leadership of 0 would be the divisor when a leadership budget is turned into a
    // count.
    const std::string zeroKind = Kind("Wisp", 0);
    struct Row {
        const char* what;
        json fields;
        // The number the summoner started the battle with and the number now left are kept apart,
        // because a share by count uses the first and a share by leadership the second.
        std::int32_t start;
        std::int32_t count;
        std::int32_t leadership;  // of the summoner's kind
        std::int32_t made;
    };
    // Results are cut to whole creatures: 30 % of 9 is 2.7, so 2; 50 % of 10 × 6 is 30, divided by
    // 4 gives 7; with 4 creatures left it is 12 / 4 = 3; a budget of 21 / 4 gives 5. A result of 0
    // falls through to the fixed count if there is one.
    const Row rows[] = {
        {"30 % of a start of 9", {{"spawnCountPercent", 30}}, 9, 9, 1, 2},
        {"50 % of 10 × leadership 6 in creatures of leadership 4", {{"spawnLeadershipPercent", 50}}, 10, 10, 6, 7},
        {"the leadership share counts the creatures left", {{"spawnLeadershipPercent", 50}}, 10, 4, 6, 3},
        {"a budget of 21 in creatures of leadership 4", {{"spawnLeadership", 21}}, 1, 1, 1, 5},
        {"a fixed count", {{"spawnCount", 3}}, 1, 1, 1, 3},
        {"a share that truncates to 0 falls to the fixed count",
         {{"spawnCountPercent", 5}, {"spawnCount", 2}},
         9,
         9,
         1,
         2},
        {"a share that truncates to 0 without one", {{"spawnCountPercent", 5}}, 9, 9, 1, 0},
        {"a summoner of leadership 0", {{"spawnLeadershipPercent", 50}}, 10, 10, 0, 0},
        {"a kind of leadership 0 is never divided by",
         {{"spawnLeadershipPercent", 50}, {"spawnLeadership", 8}, {"creature", zeroKind}},
         10,
         10,
         6,
         0},
        {"a kind of leadership 0 with a fixed count",
         {{"spawnLeadership", 8}, {"spawnCount", 1}, {"creature", zeroKind}},
         10,
         10,
         6,
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CreatureStack* owner = Summoner({2, 2}, row.count, row.leadership, Spawn(row.fields));
        // The start count is set after the stack has been built, so that it can differ from the
        // current count.
        owner->startCount = row.start;
        auto* spawn = ActionOf<ActionSpawn>(owner);
        EXPECT_EQ(spawn->GetCount(), row.made);
        // An action that would make nothing must not be offered, so availability is checked
        // against the same number.
        EXPECT_EQ(spawn->IsAvailable(), row.made > 0);
        owner->tile()->creature = nullptr;
        engine::Destroy(owner->object());
        Frames(1);
    }
}

// A summoned kind given by path or in place is the catalogue's kind of that name (its leadership pays for
// the summon, its speed is what the computer player weighs); a name the catalogue lacks is no kind.
TEST_F(SpawnTest, TheSummonedKindByPathOrInPlace) {
    Kestrava::SummonSettings settings;
    // Only the settings are filled in here. The kind is found without making a creature or having
    // a summoner.
    settings.creature.path = summoned;
    const Kestrava::GameData::CreatureMetadata* kind = settings.SummonedKind();
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->className, "Spirit");
    EXPECT_EQ(settings.SummonedLeadership(), 4);
    // In place, by the description's name (a long one, kept in no short-string buffer).
    const std::string longName = "Spirit" + std::string(40, 'x');
    Kind(longName, 7);
    // This template carries a description holding just a name. The speed of 3 and leadership of 7
    // checked below can therefore come only from the catalogue's entry of that name.
    settings.creature = engine::Template{{}, std::make_shared<const json>(json{{"name", longName}}), "in place"};
    kind = settings.SummonedKind();
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->className, longName);
    EXPECT_EQ(kind->attributes.speed, 3);
    EXPECT_EQ(settings.SummonedLeadership(), 7);
    // An unknown name gives a null kind, but asking for its leadership still works and answers 0,
    // the same value that a kind of leadership 0 has.
    settings.creature = engine::Template{{}, std::make_shared<const json>(json{{"name", "Nobody"}}), "in place"};
    EXPECT_EQ(settings.SummonedKind(), nullptr);
    EXPECT_EQ(settings.SummonedLeadership(), 0);
}

TEST_F(SpawnTest, ASummonAppearsOnTheTileOrItsFirstFreeNeighbourAndFadesInWithinTheUse) {
    // The summoner stands right of the chosen tile: it turns left to it, and its summon faces the same way.
    CreatureStack* owner = Summoner({7, 2}, 9, 1, Spawn({{"spawnCount", 3}, {"summonAnimation", "knight_attack"}}));
    Fighter({5, 2}, 1, enemy, Strike());  // on the chosen tile: the summon goes to its first free neighbour
    auto* spawn = ActionOf<ActionSpawn>(owner);
    EXPECT_FALSE(spawn->CanRetaliate());
    FieldTile* from = nullptr;
    // The distance is 0 and the tile to act from is the summoner's own, although the chosen tile
    // is not next to it: a summon never makes its owner walk.
    EXPECT_EQ(spawn->GetDistanceToAct(Tile({7, 4}), from), 0);
    EXPECT_EQ(from, owner->tile());
    spawn->UpdateState();
    // The routine is started by hand instead of through Run, so the test can look at the stack
    // between frames, while it is still fading in.
    const engine::WaitHandle step = spawn->StartRoutine(spawn->Logic(Tile({5, 2})));
    Frames(1, 1.0f / 30);
    ASSERT_EQ(battle->made.size(), 1u) << "made at once";
    CreatureStack* made = battle->made[0];
    // The new stack stands one column to the right of the chosen tile, between the enemy and the
    // summoner.
    EXPECT_EQ(made->tile(), Tile({6, 2})) << "right of the taken tile, the first direction";
    EXPECT_EQ(made->count, 3);
    EXPECT_TRUE(made->isSummoned);
    EXPECT_EQ(made->player(), hero);
    EXPECT_TRUE(made->creature()->isLookingLeft()) << "it faces as its summoner";
    EXPECT_LT(made->creature()->opacity(), 0.1f);
    // One frame has already passed. The limit of 200 keeps a fade that never ends from hanging the
    // test; the check after the loop then reports it.
    int frames = 1;
    while (!step.finished() && frames < 200) {
        EXPECT_LT(made->creature()->opacity(), 1.0f) << "the use lasts until it is fully visible";
        Frames(1, 1.0f / 30);
        ++frames;
    }
    ASSERT_TRUE(step.finished());
    EXPECT_FLOAT_EQ(made->creature()->opacity(), 1.0f);
    // The lower bound catches a fade that jumps straight to full visibility: 0.5 s × 30 frames per
    // second = 15 frames.
    EXPECT_GE(frames, 15) << "half a second at 30 frames";
    EXPECT_TRUE(battle->activated.empty()) << "a summon by fields leaves the tile's objects to its own walk";
}

TEST_F(SpawnTest, NothingAppearsWhenTheTileAndAllItsNeighboursAreTaken) {
    CreatureStack* owner = Summoner({2, 2}, 9, 1, Spawn({{"spawnCount", 3}}));
    // Seven stacks fill the chosen tile (5, 3) and the six tiles around it, leaving no place to
    // fall back to. The use must still finish normally.
    for (VoTech::IntVector2 at :
         std::vector<VoTech::IntVector2>{{5, 3}, {6, 3}, {6, 4}, {5, 4}, {4, 3}, {4, 2}, {5, 2}})
        Fighter(at, 1, enemy, Strike());
    ASSERT_TRUE(Run(ActionOf<ActionSpawn>(owner), Tile({5, 3})));
    EXPECT_TRUE(battle->made.empty());
}

TEST_F(SpawnTest, TwoSummonsInOneUseEachFadeInOnTheirOwn) {
    CreatureStack* owner = Summoner({2, 2}, 9, 1, Spawn({{"spawnCount", 1}, {"allowMultipleApply", true}}));
    auto* spawn = ActionOf<ActionSpawn>(owner);
    auto* animation = engine::Object::Create("Twice")->AddComponent<ScriptedAnimation>();
    // The two events fire 9 frames apart within one animation, and with multiple application
    // allowed each of them makes its own stack.
    animation->length = 12;
    animation->eventFrames = {1, 10};
    spawn->actionAnimation = animation;
    spawn->UpdateState();
    const engine::WaitHandle step = spawn->StartRoutine(spawn->Logic(Tile({5, 2})));
    // Twelve frames cover both events but end while the second stack is still fading in, which the
    // comparison below depends on.
    for (int i = 0; i < 12; ++i) Frames(1, 1.0f / 30);
    ASSERT_EQ(battle->made.size(), 2u);
    // The first summon has taken the chosen tile by now, so the second one goes to the first free
    // neighbour.
    EXPECT_EQ(battle->made[1]->tile(), Tile({6, 2}));
    // Had the second summon reused the state of the first one's fade, the two opacities would move
    // together or the first would be left unfinished; the loop below checks that both end at 1.
    EXPECT_GT(battle->made[0]->creature()->opacity(), battle->made[1]->creature()->opacity())
        << "the first is further in";
    for (int i = 0; i < 200 && !step.finished(); ++i) Frames(1, 1.0f / 30);
    ASSERT_TRUE(step.finished());
    for (CreatureStack* s : battle->made) EXPECT_FLOAT_EQ(s->creature()->opacity(), 1.0f);
}

// A targeted summon with its targeting component beside it.
json Targeted(const char* kind, json fields, const json& targeting, const std::string& creature) {
    // The targeting reference points at the child on which both components sit, so the action
    // finds its targeting beside it. Returning an array is what makes the kind builder put the two
    // on the same child.
    json action = {{"type", kind}, {"creature", creature}, {"targeting", {{"ref", "$/Action"}}}};
    for (auto& [k, v] : fields.items()) action[k] = v;
    return json::array({action, targeting});
}

TEST_F(SpawnTest, ATargetedSummonMakesAtLeastItsMinimumAndItsStackActivatesItsTile) {
    const json place = {{"type", "ActionTargetingPlaceCreature"}, {"range", 2}};
    struct Row {
        json fields;
        std::int32_t made;
    };
    // With a start of 9, 30 % is cut to 2 and a minimum of 3 raises it to 3. At 5 % the share is
    // 0.45, cut to 0, so the minimum of 2 decides; without a minimum the summon is unavailable.
    const Row rows[] = {
        {{{"spawnCountPercent", 30}}, 2},
        {{{"spawnCountPercent", 30}, {"spawnMinCount", 3}}, 3},
        {{{"spawnCountPercent", 5}, {"spawnMinCount", 2}}, 2},
        {{{"spawnCountPercent", 5}}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.made);
        CreatureStack* owner = Summoner({2, 2}, 9, 1, Targeted("ActionTargetedSpawn", row.fields, place, summoned));
        owner->startCount = 9;
        auto* spawn = ActionOf<ActionTargetedSpawn>(owner);
        ASSERT_NE(spawn, nullptr);
        EXPECT_EQ(spawn->GetCount(), row.made);
        EXPECT_EQ(spawn->IsAvailable(), row.made > 0);
        owner->tile()->creature = nullptr;
        engine::Destroy(owner->object());
        Frames(1);
    }
    CreatureStack* owner =
        Summoner({2, 2}, 9, 1, Targeted("ActionTargetedSpawn", {{"spawnCount", 4}}, place, summoned));
    auto* spawn = ActionOf<ActionTargetedSpawn>(owner);
    // The component's range is 2: the tile (4, 2) is exactly 2 steps from the summoner and (5, 2)
    // is 3, so the pair pins the limit.
    EXPECT_EQ(spawn->CheckTarget(Tile({4, 2})), Kestrava::ActionTargetCheckInfo::Action);
    EXPECT_EQ(spawn->CheckTarget(Tile({5, 2})), Kestrava::ActionTargetCheckInfo::None)
        << "beyond the component's range";
    ASSERT_TRUE(Run(spawn, Tile({4, 2})));
    ASSERT_EQ(battle->made.size(), 1u);
    EXPECT_EQ(battle->made[0]->count, 4);
    EXPECT_EQ(battle->made[0]->tile(), Tile({4, 2}));
    // Comparing the two lists shows that activation was asked for exactly once and for the new
    // stack, not for the summoner.
    EXPECT_EQ(battle->activated, battle->made) << "the new stack activates what lies on its tile";
    EXPECT_FLOAT_EQ(battle->made[0]->creature()->opacity(), 1.0f);
}

TEST_F(SpawnTest, ARaiseMakesANewStackOverACorpseThatFadesOut) {
    // The corpse lies 3 steps from the summoner, and the range of -1 does not keep it out of
    // reach.
    const json raise = {{"type", "ActionTargetingRaiseCreature"}, {"range", -1}};
    CreatureStack* owner =
        Summoner({2, 2}, 3, 1, Targeted("ActionTargetedRaise", {{"spawnCount", 2}}, raise, summoned));
    CreatureStack* fallen = Fighter({5, 2}, 2, enemy, Strike());
    // Far more than the 20 hit points of the two creatures, so the whole stack dies and stays on
    // its tile as a corpse. The next check makes sure of that before the raise is tried.
    fallen->TakeRawDamage(nullptr, nullptr, 1000, false, false, nullptr, nullptr);
    ASSERT_EQ(Tile({5, 2})->GetTopDeadCreature(), fallen);
    auto* action = ActionOf<ActionTargetedRaise>(owner);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->CheckTarget(Tile({5, 2})), Kestrava::ActionTargetCheckInfo::Action);
    EXPECT_EQ(action->CheckTarget(Tile({6, 2})), Kestrava::ActionTargetCheckInfo::None) << "no corpse";
    ASSERT_TRUE(Run(action, Tile({5, 2})));
    ASSERT_EQ(battle->made.size(), 1u);
    CreatureStack* raised = battle->made[0];
    EXPECT_EQ(raised->tile(), Tile({5, 2}));
    EXPECT_EQ(raised->player(), hero);
    EXPECT_TRUE(raised->isSummoned);
    // The facing follows the side here, whereas a summon by fields faces as its summoner does.
    EXPECT_FALSE(raised->creature()->isLookingLeft()) << "it faces away from its side's edge (the hero's, on the left)";
    EXPECT_TRUE(fallen->isDead) << "the dead stack stays dead";
    // The corpse may still be fading when the use has ended, so frames are run until it is gone,
    // at most 120 of them, or 4 seconds.
    for (int i = 0; i < 120 && fallen->creature()->opacity() > 0; ++i) Frames(1, 1.0f / 30);
    EXPECT_FLOAT_EQ(fallen->creature()->opacity(), 0.0f) << "the corpse fades out";
}

class ChestTest : public SpawnTest {
protected:
    void SetUp() override {
        SpawnTest::SetUp();
        // The prototype is one object whose Chest component refers to the object itself for its
        // sprite. The picture that fades in is thus found on the same object.
        engine::Resources::Override("Placeables/TestChest",
                                    json({{"name", "TestChest"},
                                          {"components",
                                           {{{"type", "Chest"}, {"sprite", {{"ref", "TestChest"}}}},
                                            {{"type", "VoSprite"},
                                             {"spriteBundle", "SpriteBundles/Tome1Creatures"},
                                             {"startSprite", "knight_idle"}}}}})
                                        .dump());
    }
    // Equal bounds make the gold certain, which the tests below use when they need an exact
    // amount.
    json ChestAction(std::int32_t min, std::int32_t max) const {
        return {{"type", "ActionChest"}, {"targetType", 4}, {"chestPrototype", "Placeables/TestChest"},
                {"coinsMin", min},       {"coinsMax", max}, {"orientAsOwner", true}};
    }
    // Returns the first chest among the tile's placeables, or null when there is none. The tile
    // keeps ownership.
    Kestrava::Chest* ChestOn(FieldTile* tile) const {
        for (const auto& placeable : tile->placeables())
            if (auto* chest = dynamic_cast<Kestrava::Chest*>(placeable.get())) return chest;
        return nullptr;
    }
};

TEST_F(ChestTest, TenCreaturesDrawTheirOwnCoinsAndTheOthersShareOneDraw) {
    CreatureStack* owner = Summoner({2, 2}, 25, 1, ChestAction(1, 3));
    owner->startCount = 25;
    auto* chest = ActionOf<ActionChest>(owner);
    // Coins run from 1 to 3, so a draw of 0.9 gives 3 and 0.0 gives 1. The first ten creatures
    // bring 30 and the other fifteen 15 × 1, in all 45. The draw count of 11 shows that those
    // fifteen used a single draw.
    std::vector<float> draws(10, 0.9f);  // ten draws of 3
    draws.push_back(0.0f);               // and 1 for each of the other fifteen
    DrawsOf(draws);
    EXPECT_EQ(chest->GetCoins(), 45);
    EXPECT_EQ(scripted->draws(), 11u);
    owner->startCount = 0;
    DrawsOf({0.9f});
    EXPECT_EQ(chest->GetCoins(), 0) << "no creatures at the start: nothing";
    // The start count is still 0 here, so the 2 gold can only come from the absolute mode. A draw
    // of 0.5 picks the middle of 1 to 3.
    chest->coinsCountAbsolute = true;
    DrawsOf({0.5f});
    EXPECT_EQ(chest->GetCoins(), 2) << "one draw, whatever the count";
}

TEST_F(ChestTest, CoinCountsSaturate) {
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    // A quarter of the largest value per creature passes the limit at the fifth creature, so the
    // sum has to be held at the maximum instead of wrapping to a negative amount.
    CreatureStack* owner = Summoner({2, 2}, 1, 1, ChestAction(most / 4, most / 4));
    owner->startCount = 25;
    EXPECT_EQ(ActionOf<ActionChest>(owner)->GetCoins(), most);
    // With both bounds at the maximum, a single creature tests the draw itself: adding 1 to the
    // upper bound in 32 bits would already overflow.
    ActionOf<ActionChest>(owner)->coinsMin = most;
    ActionOf<ActionChest>(owner)->coinsMax = most;
    owner->startCount = 1;
    EXPECT_EQ(ActionOf<ActionChest>(owner)->GetCoins(), most);
}

TEST_F(ChestTest, AChestAppearsWithItsGoldMirroredAsItsOwnerAndFadesIn) {
    CreatureStack* owner = Summoner({6, 2}, 1, 1, ChestAction(7, 7));  // it turns left to the chosen tile
    owner->startCount = 1;
    auto* action = ActionOf<ActionChest>(owner);
    action->UpdateState();
    // Started by hand so that the chest can be examined after one frame, before its fade is over.
    const engine::WaitHandle step = action->StartRoutine(action->Logic(Tile({4, 2})));
    Frames(1, 1.0f / 30);
    Kestrava::Chest* chest = ChestOn(Tile({4, 2}));
    ASSERT_NE(chest, nullptr);
    ASSERT_EQ(chest->rewards.size(), 1u);
    EXPECT_EQ(chest->rewards[0].gold, 7);
    EXPECT_LT(chest->transform().localScale().x, 0) << "mirrored: its owner faces left";
    // The picture is looked up through the chest's own sprite reference, which may be unset; the
    // check that follows then fails without dereferencing null.
    const VoTech::VoSprite* picture = chest->sprite ? chest->sprite->GetComponent<VoTech::VoSprite>() : nullptr;
    ASSERT_NE(picture, nullptr);
    EXPECT_LT(picture->opacity(), 1.0f);
    for (int i = 0; i < 200 && !step.finished(); ++i) Frames(1, 1.0f / 30);
    ASSERT_TRUE(step.finished());
    EXPECT_FLOAT_EQ(picture->opacity(), 1.0f);
}

TEST_F(ChestTest, AnEmptyChestOnlyWithoutCoinsAndNoneWhereNothingIsFree) {
    CreatureStack* owner = Summoner({2, 2}, 1, 1, ChestAction(0, 0));
    owner->startCount = 1;
    // An upper bound of 0 asks for an empty chest, so one is placed without a reward. This differs
    // from a draw that comes to nothing, checked further down, where no chest is placed.
    ASSERT_TRUE(Run(ActionOf<ActionChest>(owner), Tile({4, 2})));
    Kestrava::Chest* chest = ChestOn(Tile({4, 2}));
    ASSERT_NE(chest, nullptr) << "coinsMax 0: an empty chest";
    EXPECT_TRUE(chest->rewards.empty());
    // A chest on the taken tile goes to its first free neighbour.
    ASSERT_TRUE(Run(ActionOf<ActionChest>(owner), Tile({4, 2})));
    // A chest occupies its tile for the next one, so the second goes right of the first.
    EXPECT_NE(ChestOn(Tile({5, 2})), nullptr);
    // Coins 1 to 3 that come to nothing (a start of 0) place nothing.
    ActionOf<ActionChest>(owner)->coinsMin = 1;
    ActionOf<ActionChest>(owner)->coinsMax = 3;
    owner->startCount = 0;
    ASSERT_TRUE(Run(ActionOf<ActionChest>(owner), Tile({6, 2})));
    EXPECT_EQ(ChestOn(Tile({6, 2})), nullptr);
    // Nothing free around the tile: no chest, and nothing left behind.
    owner->startCount = 1;
    // Five fighters and the two chests already placed cover the tile (5, 3) and its six
    // neighbours.
    for (VoTech::IntVector2 at : std::vector<VoTech::IntVector2>{{5, 3}, {6, 3}, {6, 4}, {5, 4}, {4, 3}})
        Fighter(at, 1, enemy, Strike());  // and the two chests on (4, 2) and (5, 2)
    // All chests in the engine are counted, not just those on tiles, so one that was created but
    // never placed would show up. The extra frame lets a discarded one disappear before the second
    // count.
    const std::size_t before = engine::Engine::current().FindComponents<Kestrava::Chest>().size();
    ASSERT_TRUE(Run(ActionOf<ActionChest>(owner), Tile({5, 3})));
    Frames(1);
    EXPECT_EQ(engine::Engine::current().FindComponents<Kestrava::Chest>().size(), before);
}

TEST_F(ChestTest, WithoutAnOwnerOneDrawOfOneToOneHoldsOneGold) {
    // The component sits on a bare object with no creature stack above it, so there is no start
    // count to multiply by. The bounds of 1 and 1 make the result independent of the draw.
    auto* chest = engine::Object::Create("Chest action")->AddComponent<ActionChest>();
    chest->coinsMin = 1;
    chest->coinsMax = 1;
    EXPECT_EQ(chest->GetCoins(), 1);
}

}  // namespace
