// Area, wave, fear wave, splash and charge actions as small scenarios on the board: which tiles a use
// covers, which stacks it hurts, when each tile is applied, and the charge's life with its charged shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "model/actions/board_search.h"
#include "model/board/hex.h"
#include "tests/model/actions/action_fixture.h"

namespace {

using actiontest::ActionTest;
using actiontest::ScriptedAnimation;
using actiontest::TemplateAnimation;
using Kestrava::ActionTargetCheckInfo;
using Kestrava::CreatureStack;
using Kestrava::FieldTile;
using nlohmann::json;

// The action of the stacks that only stand on the board as targets. Its minimum and maximum are
// equal, so it never depends on a random draw.
json Blow() { return {{"type", "ActionMelee"}, {"damage", {{"type", 0}, {"minValue", 1}, {"maxValue", 1}}}}; }
// With equal limits the damage is exact, which lets the tests compare hit points and logged
// numbers directly.
json Damage(int value) { return {{"type", 0}, {"minValue", value}, {"maxValue", value}}; }

// The fixture of the area actions. The tests keep the caster at {9, 4}, away from the tiles they
// strike, and place targets with Put around a chosen tile.
class AreaTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        BigBoard();
    }
    // The tiles exactly `steps` from the centre, in board order.
    std::vector<FieldTile*> At(const FieldTile* centre, int steps) const {
        std::vector<FieldTile*> found;
        for (FieldTile* tile : field->tiles())
            if (Kestrava::Hex::Distance(tile->index(), centre->index()) == steps) found.push_back(tile);
        return found;
    }
    // A stack is ten creatures by default, which makes 100 hit points. The level matters only to
    // the fear wave.
    CreatureStack* Put(FieldTile* tile, Kestrava::IBattlePlayer* side, int level = 1, int count = 10) {
        return Fighter(tile->index(), count, side, Blow(), json::object(), level);
    }
    // Compares with full health at 10 hit points a creature, so a stack of ten that lost a single
    // point, 99 of 100, counts as hurt. The damages used here stay below 10.
    static bool Hurt(CreatureStack* stack) { return stack->totalHitPoints() < stack->count * 10; }
};

// The pattern is a list of offsets from the chosen tile. At the left edge of row 1 the offset (0,
// 0) gives the edge itself, null is passed over, (1, 0) gives its right neighbour, and (-1, 0)
// falls off the board.
TEST_F(AreaTest, ThePatternKeepsTheTilesOnTheBoardInItsOrder) {
    json area = {{"type", "ActionArea"},
                 {"targetType", 7},
                 {"affectedTargets", 3},
                 {"damage", Damage(2)},
                 {"tiles", json::array({{{"x", 0}, {"y", 0}}, nullptr, {{"x", 1}, {"y", 0}}, {{"x", -1}, {"y", 0}}})}};
    CreatureStack* caster = Fighter({9, 4}, 1, hero, area);
    auto* action = ActionOf<Kestrava::ActionArea>(caster);
    // The first tile of a row has no tile to its left.
    FieldTile* edge = nullptr;
    // Rows need not begin at column 0, so the first column that has a tile is searched for.
    for (int x = 0; !edge; ++x) edge = Tile({x, 1});
    ASSERT_EQ(field->GetTileAtIndex(edge->tileX - 1, 1), nullptr);
    const std::vector<FieldTile*> subs = action->SubTargets(edge);
    ASSERT_EQ(subs.size(), 2u) << "the null entry is skipped and the tile off the board dropped";
    EXPECT_EQ(subs[0], edge);
    EXPECT_EQ(subs[1], Tile({edge->tileX + 1, 1}));
    // The distance is 0 and the tile to act from is the caster's own, although the target lies far
    // away: an area action needs no walk.
    FieldTile* from = nullptr;
    EXPECT_EQ(action->GetDistanceToAct(edge, from), 0);
    EXPECT_EQ(from, caster->tile());
    EXPECT_FALSE(action->CanRetaliate());
    EXPECT_FALSE(action->CanProvokeRetaliation(caster));
}

// Two sources can apply a tile: the apply event of the main animation and that of the animation
// played on the tile. Whichever comes first does it, the later one must not repeat it, and if
// neither comes the tile is still applied once.
TEST_F(AreaTest, EachPatternTileIsAppliedOnceWhicheverEventComesFirst) {
    struct Row {
        const char* what;
        int mainApplyFrame;  // 0: the main animation never raises the apply event
        int triggerFrame;    // 0: no per-tile animation
        int tileApplyFrame;  // 0: the per-tile animation never raises it
    };
    // Frames of the tile animation count from the trigger. In the first row it starts in frame 1
    // and applies about frame 2, before the main event in frame 4; in the third its event meets
    // the main one in frame 2.
    const Row rows[] = {
        {"per-tile event first", 4, 1, 1},    {"main event first", 1, 2, 1},      {"both in one frame", 2, 1, 1},
        {"no apply event anywhere", 0, 1, 0}, {"no per-tile animation", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The list of played copies is static and would otherwise still hold those of the previous
        // row.
        TemplateAnimation::played().clear();
        json area = {{"type", "ActionArea"},
                     {"targetType", 7},
                     {"affectedTargets", 3},
                     {"damage", Damage(1)},
                     {"perTargetAnimationTrigger", "tiles"},
                     {"tiles", json::array({{{"x", 0}, {"y", 0}}, {{"x", 1}, {"y", 0}}, {{"x", -1}, {"y", 0}}})}};
        CreatureStack* caster = Fighter({9, 4}, 1, hero, area);
        // These are the chosen tile and its right and left neighbours, the three tiles of the
        // pattern.
        std::vector<CreatureStack*> struck = {Put(Tile({4, 2}), enemy), Put(Tile({5, 2}), enemy),
                                              Put(Tile({3, 2}), enemy)};
        auto* action = ActionOf<Kestrava::ActionArea>(caster);
        auto* main = engine::Object::Create("Main")->AddComponent<ScriptedAnimation>();
        auto* trigger = engine::Object::Create("Trigger")->AddComponent<ScriptedAnimation>();
        main->length = 6;
        // A zero leaves the list of event frames empty, so the main animation ends without having
        // raised the event.
        if (row.mainApplyFrame) main->eventFrames = {row.mainApplyFrame};
        if (row.triggerFrame) {
            // The event name has to equal the action's perTargetAnimationTrigger. Raised under
            // this name it starts the tile animations and is not taken for the apply event.
            trigger->event = "tiles";
            trigger->eventFrames = {row.triggerFrame};
            // As the twin the trigger plays along with the main animation, so its event reaches
            // the same use.
            main->twin = trigger;
            engine::Object* stored = engine::Object::Create("PerTile");
            auto* perTile = stored->AddComponent<TemplateAnimation>();
            if (row.tileApplyFrame) perTile->eventFrames = {row.tileApplyFrame};
            perTile->length = 3;
            // The object is switched off so that it serves as a stored template from which one
            // copy is played on each tile. A live object would be refused.
            stored->SetActive(false);
            action->perTargetAnimation = perTile;
        }
        action->actionAnimation = main;
        recording->log.clear();
        ASSERT_TRUE(Run(action, Tile({4, 2})));
        // One damage number for each of the three tiles. A tile applied by both events would raise
        // the count, which the hurt checks below could not show.
        EXPECT_EQ(Logged("number"), 3);
        for (CreatureStack* s : struck) EXPECT_TRUE(Hurt(s));
        // One copy for each tile when the trigger fired, and none in the row without a trigger.
        EXPECT_EQ(TemplateAnimation::played().size(), row.triggerFrame ? 3u : 0u);
        for (CreatureStack* s : struck) {
            // The tile is freed before its stack is destroyed, because the next row puts new
            // stacks on the same tiles and the tile would otherwise still point to the old one.
            s->tile()->creature = nullptr;
            engine::Destroy(s->object());
        }
        caster->tile()->creature = nullptr;
        engine::Destroy(caster->object());
        Frames(1);
    }
}

TEST_F(AreaTest, WithoutAnApplyEventTheTilesAreAppliedOnlyAfterTheMainAnimation) {
    json area = {{"type", "ActionArea"},
                 {"targetType", 7},
                 {"affectedTargets", 3},
                 {"damage", Damage(1)},
                 {"tiles", json::array({{{"x", 0}, {"y", 0}}})}};
    CreatureStack* caster = Fighter({9, 4}, 1, hero, area);
    CreatureStack* target = Put(Tile({4, 2}), enemy);
    auto* action = ActionOf<Kestrava::ActionArea>(caster);
    auto* main = engine::Object::Create("Main")->AddComponent<ScriptedAnimation>();
    main->length = 5;
    action->actionAnimation = main;
    action->UpdateState();
    // Started by hand, so the target can be looked at while the main animation is still running.
    const engine::WaitHandle step = action->StartRoutine(action->Logic(target->tile()));
    // Four frames of an animation of five: late enough to catch an early application, but before
    // the end, where the missing event is made up for.
    Frames(4);
    EXPECT_FALSE(Hurt(target)) << "the main animation is still running";
    // The limit of 60 frames keeps an unfinished step from hanging the test; the assertion after
    // it reports such a step.
    for (int i = 0; i < 60 && !step.finished(); ++i) Frames(1);
    ASSERT_TRUE(step.finished());
    EXPECT_TRUE(Hurt(target));
}

TEST_F(AreaTest, ALivePerTileAnimationIsRefusedWithALogAndTheTilesStillApply) {
    json area = {{"type", "ActionArea"},
                 {"className", "Quake"},
                 {"targetType", 7},
                 {"affectedTargets", 3},
                 {"damage", Damage(1)},
                 {"perTargetAnimationTrigger", "tiles"},
                 {"tiles", json::array({{{"x", 0}, {"y", 0}}, {{"x", 1}, {"y", 0}}})}};
    CreatureStack* caster = Fighter({9, 4}, 1, hero, area);
    CreatureStack* first = Put(Tile({4, 2}), enemy);
    CreatureStack* second = Put(Tile({5, 2}), enemy);
    auto* action = ActionOf<Kestrava::ActionArea>(caster);
    auto* main = engine::Object::Create("Main")->AddComponent<ScriptedAnimation>();
    auto* trigger = engine::Object::Create("Trigger")->AddComponent<ScriptedAnimation>();
    // The trigger does fire in frame 1, so the tile animation is really asked for and has to be
    // turned down, not merely left unused.
    trigger->event = "tiles";
    trigger->eventFrames = {1};
    main->twin = trigger;
    main->length = 4;
    // Unlike the stored template in the test above, this object stays active, and that alone makes
    // the action refuse it.
    engine::Object* live = engine::Object::Create("LiveTile");
    action->perTargetAnimation = live->AddComponent<TemplateAnimation>();
    action->actionAnimation = main;
    // Emptied here so that the warning found below was written during this use.
    logged.clear();
    ASSERT_TRUE(Run(action, Tile({4, 2})));
    EXPECT_TRUE(TemplateAnimation::played().empty()) << "one live object cannot play over two tiles";
    EXPECT_TRUE(InLog("warning: the per-target animation of Quake"));
    EXPECT_TRUE(Hurt(first));
    EXPECT_TRUE(Hurt(second));
    // The main animation has no event frames either, so both tiles are applied at its end, each
    // once.
    EXPECT_EQ(Logged("number"), 2);
}

// The values combine as flags: 1 stands for enemies, 2 for allies, 3 for both, and 0 leaves the
// whole pattern unhurt.
TEST_F(AreaTest, AffectedTargetsPickTheSidesThePatternHurts) {
    struct Row {
        int affected;
        bool allyHurt;
        bool enemyHurt;
    };
    for (const Row row : {Row{1, false, true}, Row{2, true, false}, Row{3, true, true}, Row{0, false, false}}) {
        SCOPED_TRACE(row.affected);
        json area = {{"type", "ActionArea"},
                     {"targetType", 7},
                     {"affectedTargets", row.affected},
                     {"damage", Damage(1)},
                     {"tiles", json::array({{{"x", 0}, {"y", 0}}, {{"x", 1}, {"y", 0}}})}};
        CreatureStack* caster = Fighter({9, 4}, 1, hero, area);
        CreatureStack* ally = Put(Tile({4, 2}), hero);
        CreatureStack* foe = Put(Tile({5, 2}), enemy);
        // The chosen tile is the ally's and the foe stands one to the right, so the pattern covers
        // one stack of each side. Even when the ally is not to be hurt, its tile can still be
        // chosen.
        ASSERT_TRUE(Run(ActionOf<Kestrava::ActionArea>(caster), ally->tile()));
        EXPECT_EQ(Hurt(ally), row.allyHurt);
        EXPECT_EQ(Hurt(foe), row.enemyHurt);
        // All three stacks are cleared away, the caster included, because each row places its own
        // on the same tiles.
        for (CreatureStack* s : {caster, ally, foe}) {
            s->tile()->creature = nullptr;
            engine::Destroy(s->object());
        }
        Frames(1);
    }
}

// With radius 2 the wave reaches the rings at distances 1 and 2. The chosen tile itself and the
// ring at distance 3 stay out of it.
TEST_F(AreaTest, AWaveHurtsTheEnemiesAroundTheChosenTileButNotOnIt) {
    json wave = {{"type", "ActionWave"}, {"targetType", 3}, {"radius", 2}, {"damage", Damage(1)}};
    CreatureStack* caster = Fighter({9, 4}, 1, hero, wave);
    FieldTile* centre = Tile({4, 2});
    CreatureStack* chosen = Put(centre, enemy);
    const std::vector<FieldTile*> one = At(centre, 1);
    const std::vector<FieldTile*> two = At(centre, 2);
    const std::vector<FieldTile*> three = At(centre, 3);
    CreatureStack* near = Put(one[0], enemy);
    CreatureStack* ally = Put(one[1], hero);
    CreatureStack* farther = Put(two[0], enemy);
    CreatureStack* beyond = Put(three[0], enemy);
    auto* action = ActionOf<Kestrava::ActionWave>(caster);
    // The JSON names no range and the action reports -1. The use below still reaches the chosen
    // tile from the far-off caster.
    EXPECT_EQ(action->range, -1);
    ASSERT_TRUE(Run(action, centre));
    EXPECT_FALSE(Hurt(chosen));
    EXPECT_TRUE(Hurt(near));
    EXPECT_TRUE(Hurt(farther));
    EXPECT_FALSE(Hurt(ally));
    EXPECT_FALSE(Hurt(beyond));
    // Only the enemies at distances 1 and 2 take damage, so a third number would mean that the
    // chosen stack, the ally or the stack beyond was struck too.
    EXPECT_EQ(Logged("number"), 2);
}

TEST_F(AreaTest, ARingVisitsEveryTileOnceNearestFirst) {
    FieldTile* centre = Tile({4, 2});
    std::vector<FieldTile*> seen;
    Kestrava::BoardSearch::Ring(centre, 2, [&](FieldTile* tile) { seen.push_back(tile); });
    // The count leaves out the centre. Together with the set below, which is as large as the list
    // only if no tile came twice, it shows that the rings are covered without repetition.
    EXPECT_EQ(seen.size(), At(centre, 1).size() + At(centre, 2).size());
    EXPECT_EQ(std::set<FieldTile*>(seen.begin(), seen.end()).size(), seen.size());
    // Neighbouring entries are compared, so the distance may stay equal or grow from one to the
    // next but never fall back.
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_LE(Kestrava::Hex::Distance(seen[i - 1]->index(), centre->index()),
                  Kestrava::Hex::Distance(seen[i]->index(), centre->index()));
    // The visits begin with the centre's neighbours, in the order in which neighbours() gives
    // them. Code that picks the first suitable tile depends on that order.
    std::size_t k = 0;
    for (FieldTile* next : centre->neighbours()) EXPECT_EQ(seen[k++], next) << "the first ring in direction order";
}

// The damage and the fright follow different rules: the wave hurts enemies of any level around the
// tile, but with maxFearLevel 1 only the stack of level 1 is frightened and the one of level 2
// stays.
TEST_F(AreaTest, AFearWaveFrightensOnlyEnemiesOfALowEnoughLevelOnce) {
    json wave = {
        {"type", "ActionWaveFear"}, {"targetType", 3}, {"radius", 1}, {"damage", Damage(1)}, {"maxFearLevel", 1}};
    CreatureStack* caster = Fighter({9, 4}, 1, hero, wave);
    FieldTile* centre = Tile({4, 2});
    const std::vector<FieldTile*> one = At(centre, 1);
    CreatureStack* low = Put(one[0], enemy, 1);
    CreatureStack* high = Put(one[1], enemy, 2);
    CreatureStack* friendly = Put(one[2], hero, 1);
    auto* action = ActionOf<Kestrava::ActionWaveFear>(caster);
    ASSERT_TRUE(Run(action, centre));
    EXPECT_TRUE(Hurt(low));
    EXPECT_TRUE(Hurt(high));
    EXPECT_FALSE(Hurt(friendly));
    // The mark in the per-action data is what keeps a stack from being frightened twice within one
    // action, as the second use below shows.
    EXPECT_EQ(low->perActionData().count(Kestrava::ActionMeleeFear::FearedKey), 1u);
    EXPECT_EQ(high->perActionData().count(Kestrava::ActionMeleeFear::FearedKey), 0u);
    EXPECT_EQ(friendly->perActionData().count(Kestrava::ActionMeleeFear::FearedKey), 0u);
    EXPECT_EQ(Logged("move to"), 1) << "only the frightened stack steps away";
    // Within the same action a second wave hurts again but frightens no one again.
    ASSERT_TRUE(Run(action, centre));
    EXPECT_EQ(Logged("move to"), 1);
    // Without damage a fear wave does nothing at all.
    action->damage.maxValue = 0;
    // Moves on to another action, so the mark left by the earlier waves cannot be the reason why
    // no stack steps away this time.
    recording->action = 2;
    // The stack was hurt by the earlier waves, so its present hit points are the measure and not
    // full health.
    const std::int32_t before = low->totalHitPoints();
    ASSERT_TRUE(Run(action, centre));
    EXPECT_EQ(low->totalHitPoints(), before);
    EXPECT_EQ(Logged("move to"), 1);
}

// The side that suffers the splash is that of the stack on the chosen tile. With an enemy there,
// the enemy beside it loses 1 and the attacker's ally does not; the struck stack takes only the
// main 3.
TEST_F(AreaTest, SplashHurtsTheStruckStacksSideAroundIt) {
    json splash = {{"type", "ActionWaveSplash"}, {"targetType", 7}, {"damage", Damage(3)}, {"splashDamage", Damage(1)}};
    CreatureStack* caster = Fighter({9, 4}, 1, hero, splash);
    FieldTile* centre = Tile({4, 2});
    const std::vector<FieldTile*> one = At(centre, 1);
    CreatureStack* main = Put(centre, enemy);
    CreatureStack* beside = Put(one[0], enemy);
    CreatureStack* ally = Put(one[1], hero);
    auto* action = ActionOf<Kestrava::ActionWaveSplash>(caster);
    ASSERT_TRUE(Run(action, centre));
    EXPECT_EQ(main->totalHitPoints(), 100 - 3);
    EXPECT_EQ(beside->totalHitPoints(), 100 - 1);
    EXPECT_FALSE(Hurt(ally));

    // On an empty tile: no main damage, every enemy of the attacker around it takes the splash.
    for (CreatureStack* s : {main, beside, ally}) {
        // The same tiles are filled again below, so they are freed before the old stacks go.
        s->tile()->creature = nullptr;
        engine::Destroy(s->object());
    }
    Frames(1);
    CreatureStack* foe1 = Put(one[0], enemy);
    CreatureStack* foe2 = Put(one[2], enemy);
    CreatureStack* friendly = Put(one[1], hero);
    recording->log.clear();
    ASSERT_TRUE(Run(action, centre));
    EXPECT_EQ(foe1->totalHitPoints(), 100 - 1);
    EXPECT_EQ(foe2->totalHitPoints(), 100 - 1);
    EXPECT_FALSE(Hurt(friendly));
    // Two splash numbers and nothing else: the empty tile yields no number for the main damage.
    EXPECT_EQ(Logged("number"), 2);

    // Struck on an ally, the splash hurts that ally's side.
    recording->log.clear();
    ASSERT_TRUE(Run(action, friendly->tile()));
    EXPECT_TRUE(Hurt(friendly));
    // Still the 99 left by the previous use, since this time the enemies are not on the struck
    // side.
    EXPECT_EQ(foe1->totalHitPoints(), 100 - 1);
}

class ChargeTest : public AreaTest {
protected:
    // A shooter whose default action is a charged shot, with a charge on an object of its own.
    void SetUp() override {
        AreaTest::SetUp();
        json shot = {
            {"type", "ActionRangedCharged"}, {"targetType", 1}, {"damage", Damage(1)}, {"chargedDamage", Damage(5)}};
        // The shot does 1 damage normally and 5 when charged, so the logged number alone tells
        // which of the two was fired.
        shooter = Fighter({1, 2}, 1, hero, shot);
        shot_ = ActionOf<Kestrava::ActionRangedCharged>(shooter);
        charge = engine::Object::Create("Charge")->AddComponent<Kestrava::ActionCharge>();
        // The type is Ally, yet the charge narrows it further and accepts no one but its owner.
        charge->targetType = Kestrava::ActionTargetType::Ally;
        // The shot is linked before Initialize, which logs an error for a charge that has none.
        charge->chargedAction = shot_;
        charge->SetOwner(shooter);
        charge->Initialize();
    }
    CreatureStack* shooter = nullptr;
    // The shot only refers to the charge and does not keep it alive: once the effect leaves the
    // stack, the reference expires.
    Kestrava::ActionRangedCharged* shot_ = nullptr;
    Kestrava::ActionCharge* charge = nullptr;
};

// Follows one full cycle. The charge puts an effect on its owner, which blocks a second charge;
// the shot reads it, does its charged damage and removes it, and the charge becomes available
// again.
TEST_F(ChargeTest, TheChargeTargetsItsOwnerAndHoldsUntilTheChargedShot) {
    CreatureStack* ally = Put(Tile({1, 3}), hero);
    CreatureStack* target = Put(Tile({6, 2}), enemy);
    charge->UpdateState();
    EXPECT_TRUE(charge->IsAvailable());
    EXPECT_EQ(charge->CheckTarget(shooter->tile()), ActionTargetCheckInfo::Action);
    EXPECT_EQ(charge->CheckTarget(ally->tile()), ActionTargetCheckInfo::None) << "an ally is never offered";
    // The list agrees with CheckTarget: although an ally stands next to the shooter, the owner is
    // the single entry.
    const auto targets = charge->CreatureTargets();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].stack, shooter);
    EXPECT_FALSE(charge->CanRetaliate());
    EXPECT_FALSE(charge->CanProvokeRetaliation(ally));

    ASSERT_TRUE(Run(charge, shooter->tile()));
    // The charge is seen from both ends, as the shot's reference and as the effect in the owner's
    // list.
    ASSERT_FALSE(shot_->charge.expired());
    ASSERT_EQ(shooter->effects.size(), 1u);
    const auto* marker = dynamic_cast<Kestrava::ActionCharge::Effect*>(shooter->effects[0].get());
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->id().empty());
    EXPECT_TRUE(marker->isActive());
    EXPECT_EQ(marker->type(), Kestrava::CreatureStackEffectType::Mechanics);
    EXPECT_EQ(marker->GetIndication(), Kestrava::CreatureStackEffectIndication::Positive);
    EXPECT_FALSE(charge->IsAvailable()) << "charged already";

    // Emptied so that the number found below belongs to the shot.
    recording->log.clear();
    ASSERT_TRUE(Run(shot_, target->tile()));
    EXPECT_EQ(Logged("number 5"), 1) << "the charged damage";
    // The three checks belong together: the effect is gone from the list, so the reference has
    // expired, and so the charge may be used again.
    EXPECT_TRUE(shot_->charge.expired());
    EXPECT_TRUE(shooter->effects.empty());
    EXPECT_TRUE(charge->IsAvailable());
}

TEST_F(ChargeTest, AChargeOnAnotherStackIsRefused) {
    CreatureStack* ally = Put(Tile({1, 3}), hero);
    EXPECT_FALSE(charge->CanAffect(ally));
    EXPECT_TRUE(charge->CanAffect(shooter));
    // The use on the ally runs to its end without error but leaves nothing behind: no effect on
    // the ally, no charge in the shot, and the charge itself is not used up.
    ASSERT_TRUE(Run(charge, ally->tile()));
    EXPECT_TRUE(shot_->charge.expired());
    EXPECT_TRUE(ally->effects.empty());
    EXPECT_TRUE(charge->IsAvailable());
}

// The missing shot is noticed twice, once at Initialize and again if the charge is used all the
// same. The use then ends normally and gives the owner no effect.
TEST_F(ChargeTest, AChargeWithoutItsShotIsLoggedAndNeverAvailable) {
    auto* lost = engine::Object::Create("Lost")->AddComponent<Kestrava::ActionCharge>();
    lost->className = "Focus";
    lost->targetType = Kestrava::ActionTargetType::Ally;
    lost->SetOwner(shooter);
    logged.clear();
    lost->Initialize();
    EXPECT_TRUE(InLog("error: the charge Focus"));
    EXPECT_FALSE(lost->IsAvailable());
    // The messages of Initialize are dropped, so the text found next must come from the use.
    logged.clear();
    ASSERT_TRUE(Run(lost, shooter->tile()));
    EXPECT_TRUE(InLog("no charged shot"));
    EXPECT_TRUE(shooter->effects.empty());
}

TEST_F(AreaTest, TheEmptyActionIsNeverAvailableNorATarget) {
    CreatureStack* idle = Fighter({1, 2}, 1, hero, {{"type", "ActionDummy"}});
    auto* dummy = ActionOf<Kestrava::ActionDummy>(idle);
    CreatureStack* foe = Put(Tile({2, 2}), enemy);
    EXPECT_FALSE(dummy->IsAvailable());
    EXPECT_EQ(dummy->GetTargetType(), Kestrava::ActionTargetType::None);
    EXPECT_EQ(dummy->CheckTarget(foe->tile()), ActionTargetCheckInfo::None);
    // Starts at a real tile, so the null afterwards shows that the call overwrites it. The
    // distance of -1 means that there is no way to act at all, unlike 0, which means acting from
    // where the stack stands.
    FieldTile* from = idle->tile();
    EXPECT_EQ(dummy->GetDistanceToAct(foe->tile(), from), -1);
    EXPECT_EQ(from, nullptr);
    EXPECT_TRUE(dummy->CreatureTargets().empty());
    EXPECT_FALSE(dummy->CanRetaliate());
    EXPECT_FALSE(dummy->CanProvokeRetaliation(foe));
}

}  // namespace
