// Ranged attacks as small scenarios on the board: the ring of distances, half damage beyond the accurate
// distance, the three proximity rules, the search for a tile to shoot from, the charged shot, the miss
// chance with its hit sound, and the ready glow.
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "framework/localization/localization.h"
#include "framework/sound/vo_sound_manager.h"
#include "model/actions/board_search.h"
#include "model/board/hex.h"
#include "tests/engine/audio/sound_bytes.h"
#include "tests/model/actions/action_fixture.h"

namespace {

using actiontest::ActionTest;
using actiontest::ScriptedAnimation;
using Kestrava::ActionRanged;
using Kestrava::ActionTargetCheckInfo;
using Kestrava::CreatureStack;
using Kestrava::FieldTile;
using nlohmann::json;

// Minimum and maximum damage are both 4, so a stack of n creatures lands exactly 4 × n before any
// factor. The tests count on this when they look for exact numbers in the log. Each test adds its
// own range, proximity or chance fields on top.
json Shot(const char* type = "ActionRanged") {
    return {{"type", type}, {"targetType", 1}, {"damage", {{"type", 0}, {"minValue", 4}, {"maxValue", 4}}}};
}
// The plain default action of the stacks that are shot at. Its damage of 1 differs from the 4 of a
// shot.
json Blow() { return {{"type", "ActionMelee"}, {"damage", {{"type", 0}, {"minValue", 1}, {"maxValue", 1}}}}; }

// A marker effect on the shooter: the charge of its charged shot.
class ChargeMark final : public Kestrava::CreatureStackEffect {
public:
    // The charged shot only needs an effect that it can refer to and remove, so the mark reports
    // itself active, gives no indication and changes nothing else.
    std::string id() const override { return "Charge"; }
    bool isActive() const override { return true; }
    Kestrava::CreatureStackEffectType type() const override { return Kestrava::CreatureStackEffectType::Mechanics; }
    Kestrava::CreatureStackEffectIndication GetIndication() const override {
        return Kestrava::CreatureStackEffectIndication::None;
    }
};

class RangedTest : public ActionTest {
protected:
    // The base fixture has to be set up before the board is replaced. The tests place stacks as
    // far out as column 7.
    void SetUp() override {
        ActionTest::SetUp();
        BigBoard();
    }
    // Counts hexes between two tiles from their board indices, independently of the action under
    // test, so the ring can be checked without asking the action itself.
    static int Steps(const FieldTile* a, const FieldTile* b) { return Kestrava::Hex::Distance(a->index(), b->index()); }
};

// The three enemies stand 1, 3 and 5 steps from the shooter on one row, while the ring runs from 2
// to 4. One is therefore too close, one inside and one too far.
TEST_F(RangedTest, RingOfRangeAndTheTileToShootFrom) {
    json shot = Shot();
    shot["range"] = 4;
    shot["rangeMin"] = 2;
    CreatureStack* shooter = Fighter({1, 2}, 1, hero, shot);
    CreatureStack* close = Fighter({2, 2}, 1, enemy, Blow());
    CreatureStack* fair = Fighter({4, 2}, 1, enemy, Blow());
    CreatureStack* far = Fighter({6, 2}, 1, enemy, Blow());
    auto* ranged = ActionOf<ActionRanged>(shooter);
    ranged->UpdateState();
    EXPECT_EQ(ranged->CheckTarget(fair->tile()), ActionTargetCheckInfo::Action);
    EXPECT_EQ(ranged->CheckTarget(close->tile()), ActionTargetCheckInfo::None);
    EXPECT_EQ(ranged->CheckTarget(far->tile()), ActionTargetCheckInfo::None)
        << "a shooter never answers walk-and-shoot";
    FieldTile* from = nullptr;
    // The tile to act from comes back through the second argument. A target already inside the
    // ring costs 0 steps and yields the shooter's own tile.
    EXPECT_EQ(ranged->GetDistanceToAct(fair->tile(), from), 0);
    EXPECT_EQ(from, shooter->tile());
    // One step is not enough. The only neighbouring tile within 4 of the target at (6, 2) is (2,
    // 2), and an enemy stands on it. From (3, 3), two steps away, the target is exactly 4 away,
    // the outer edge of the ring.
    EXPECT_EQ(ranged->GetDistanceToAct(far->tile(), from), 2);
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from, Tile({3, 3}));
    EXPECT_GE(Steps(from, far->tile()), 2);
    EXPECT_LE(Steps(from, far->tile()), 4);
}

TEST_F(RangedTest, BeyondTheAccurateDistanceHalfDamage) {
    json shot = Shot();
    // The near enemy is exactly 3 steps away and the far one 4, so the pair pins the boundary: the
    // accurate distance itself still gives full damage.
    shot["rangeAccurate"] = 3;
    CreatureStack* shooter = Fighter({1, 2}, 2, hero, shot);
    CreatureStack* near = Fighter({4, 2}, 5, enemy, Blow());
    CreatureStack* far = Fighter({5, 2}, 5, enemy, Blow());
    auto* ranged = ActionOf<ActionRanged>(shooter);
    ranged->UpdateState();
    EXPECT_EQ(ranged->CheckTarget(near->tile()), ActionTargetCheckInfo::Action);
    EXPECT_EQ(ranged->CheckTarget(far->tile()), ActionTargetCheckInfo::ActionHalf);
    // The factor is checked in the damage input first and then in the damage that lands: 2
    // creatures × 4 × 0.5 = 4 for the far target, 2 × 4 × 1 = 8 for the near one.
    EXPECT_FLOAT_EQ(ranged->GetDamageInput(far->tile()).damageFactor, 0.5f);
    EXPECT_FLOAT_EQ(ranged->GetDamageInput(near->tile()).damageFactor, 1.0f);
    ASSERT_TRUE(Run(ranged, far->tile()));
    EXPECT_EQ(Logged("number 4"), 1) << "2 × 4 at half";
    ASSERT_TRUE(Run(ranged, near->tile()));
    // The log is not cleared between the two shots. That works because their numbers, 4 and 8,
    // differ, so each still counts once.
    EXPECT_EQ(Logged("number 8"), 1);
}

TEST_F(RangedTest, UnderTheMeleeRuleOnlyAdjacentStacksAtTheProximityFactorAndAnimation) {
    json shot = Shot();
    // The value 1 selects the rule under which a shooter with an adjacent enemy may only hit
    // adjacent stacks. The factor of 0.5 is what makes the adjacent target report half damage, as
    // no accurate distance is set here.
    shot["proximity"] = 1;
    shot["proximityDamageFactor"] = 0.5;
    CreatureStack* shooter = Fighter({1, 2}, 2, hero, shot);
    CreatureStack* adjacent = Fighter({2, 2}, 5, enemy, Blow());
    CreatureStack* far = Fighter({5, 2}, 5, enemy, Blow());
    auto* ranged = ActionOf<ActionRanged>(shooter);
    // Two separate animations that count their plays show which one the action picks. Checking
    // only the close one would not notice both being played.
    auto* shotAnimation = engine::Object::Create("Shot")->AddComponent<ScriptedAnimation>();
    auto* closeAnimation = engine::Object::Create("Close")->AddComponent<ScriptedAnimation>();
    ranged->actionAnimation = shotAnimation;
    ranged->proximityAnimation = closeAnimation;
    ranged->UpdateState();
    ASSERT_TRUE(ranged->inProximity());
    EXPECT_TRUE(ranged->firedInMeleeProximity());
    EXPECT_EQ(ranged->CheckTarget(adjacent->tile()), ActionTargetCheckInfo::ActionHalf);
    EXPECT_EQ(ranged->CheckTarget(far->tile()), ActionTargetCheckInfo::None);
    // The far enemy must be missing from the list too, not just refused by CheckTarget. The
    // remaining entry acts from the shooter's own tile, so no walk is involved.
    const auto targets = ranged->CreatureTargets();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].stack, adjacent);
    EXPECT_EQ(targets[0].positionToAct, shooter->tile());
    ASSERT_TRUE(Run(ranged, adjacent->tile()));
    EXPECT_EQ(closeAnimation->plays, 1);
    EXPECT_EQ(shotAnimation->plays, 0);
    EXPECT_EQ(Logged("number 4"), 1) << "2 × 4 at the proximity factor";
}

TEST_F(RangedTest, UnderTheDisallowedRuleNoShotNextToAnEnemy) {
    json shot = Shot();
    // The value 2 selects the rule that forbids shooting altogether while an enemy is adjacent.
    // The second enemy, 4 steps away, shows that distant targets are lost as well.
    shot["proximity"] = 2;
    CreatureStack* shooter = Fighter({1, 2}, 1, hero, shot);
    Fighter({2, 2}, 1, enemy, Blow());
    Fighter({5, 2}, 1, enemy, Blow());
    auto* ranged = ActionOf<ActionRanged>(shooter);
    ranged->UpdateState();
    EXPECT_FALSE(ranged->IsAvailable());
    // The action explains why it is unavailable, and the description has to go away again once the
    // shooter is free. The tile used further down, (3, 4), is 2 steps from the first enemy and 4
    // from the second.
    EXPECT_TRUE(ranged->HasAvailabilityDescription());
    EXPECT_EQ(ranged->GetAvailabilityDescription(), VoTech::Localization::GetMessage("Actions.RangedNotAvailable"));
    EXPECT_TRUE(ranged->CreatureTargets().empty());
    // Away from enemies it shoots again.
    field->AssignStackToTile(shooter, Tile({3, 4}));
    ranged->UpdateState();
    EXPECT_TRUE(ranged->IsAvailable());
    EXPECT_FALSE(ranged->HasAvailabilityDescription());
}

TEST_F(RangedTest, ShootingPositionsAvoidEnemiesAndFallBackToMelee) {
    json shot = Shot();
    shot["proximity"] = 1;
    CreatureStack* shooter = Fighter({1, 2}, 1, hero, shot);
    // This enemy touches the shooter's starting tile, so the shooter has to step away before it
    // can shoot at the target 6 steps off. The tile (1, 3) is one step from the start and two from
    // this enemy.
    Fighter({2, 2}, 1, enemy, Blow());
    CreatureStack* target = Fighter({7, 2}, 1, enemy, Blow());
    auto* ranged = ActionOf<ActionRanged>(shooter);
    FieldTile* from = nullptr;
    // Unlimited range: the nearest tile next to no enemy.
    EXPECT_EQ(ranged->GetDistanceToAct(target->tile(), from), 1);
    EXPECT_EQ(from, Tile({1, 3}));
    // A shooter that cannot move and cannot shoot from its tile: the melee distance under the Melee rule,
    // no answer under Disallowed.
    ranged->range = 2;
    // The value is written straight into the creature's attribute map, so the stack is then told
    // that its attributes are dirty. With a range of 2 and a target 6 steps away, neither the
    // present tile nor a walk can give a shot.
    shooter->creature()->attributes.custom["cantMove"] = 1;
    shooter->SetAttributesDirty();
    FieldTile* reach = nullptr;
    // The expected distance is taken from the melee search itself rather than written as a number,
    // so the test asserts that the two agree, in the tile as well as in the distance.
    const std::int32_t melee = Kestrava::BoardSearch::MeleeReach(shooter, target->tile(), reach);
    EXPECT_EQ(ranged->GetDistanceToAct(target->tile(), from), melee);
    EXPECT_EQ(from, reach);
    ranged->proximity = Kestrava::ActionRangedProximity::Disallowed;
    // No answer means both a distance of -1 and a null tile.
    EXPECT_EQ(ranged->GetDistanceToAct(target->tile(), from), -1);
    EXPECT_EQ(from, nullptr);
}

TEST_F(RangedTest, TheChargedShotSpendsItsChargeUnlessFiredNextToAnEnemy) {
    json shot = Shot("ActionRangedCharged");
    // Plain damage is 1 and charged damage 5 with a certain critical hit, so the logged number
    // alone tells which shot was fired.
    shot["damage"] = {{"type", 0}, {"minValue", 1}, {"maxValue", 1}};
    shot["chargedDamage"] = {{"type", 0}, {"minValue", 5}, {"maxValue", 5}, {"criticalPercent", 100}};
    shot["chargedApplyCount"] = 2;
    CreatureStack* shooter = Fighter({1, 2}, 1, hero, shot);
    CreatureStack* target = Fighter({5, 2}, 20, enemy, Blow());
    auto* charged = ActionOf<Kestrava::ActionRangedCharged>(shooter);
    auto charge = std::make_shared<ChargeMark>();
    shooter->AddEffectToList(charge);
    // The action refers to the charge without keeping it alive, hence the expired() checks below.
    // The stack's effect list and the local pointer are the owners.
    charged->charge = charge;
    charged->UpdateState();
    // With no enemy adjacent yet, the hint shows the charged values: 5 per application ×
    // chargedApplyCount 2 = 10.
    const Kestrava::DamageInput hint = charged->GetDamageInput(target->tile());
    EXPECT_EQ(hint.minValue, 10);
    EXPECT_EQ(hint.maxValue, 10);
    EXPECT_EQ(hint.criticalPercent, 100);
    // The estimate takes the charged shot's own critical chance: 10 × 1.5.
    EXPECT_FLOAT_EQ(charged->GetAverageDamage(target), 15.0f);

    // Next to an enemy the shot is plain and the charge stays.
    CreatureStack* adjacent = Fighter({2, 2}, 20, enemy, Blow());
    ASSERT_TRUE(Run(charged, adjacent->tile()));
    EXPECT_EQ(Logged("number 1"), 1);
    EXPECT_FALSE(charged->charge.expired());
    // The neighbour has to leave the board before the next shot, or that shot would be plain again
    // and keep its charge. Its tile is cleared by hand, then the object is destroyed and a frame
    // is run.
    adjacent->tile()->creature = nullptr;
    engine::Destroy(adjacent->object());
    Frames(1);

    recording->log.clear();
    ASSERT_TRUE(Run(charged, target->tile()));
    // The run logs a single critical number, cut to a whole one: 5 × 1.5 = 7.5 becomes 7.
    EXPECT_EQ(Logged("number 7 critical"), 1) << "the charged 5, always critical: 7";
    // The local shared pointer still holds the mark here, so an expired reference means the action
    // itself let go of it, not that the mark was destroyed.
    EXPECT_TRUE(charged->charge.expired());
    EXPECT_TRUE(shooter->effects.empty()) << "the charge is spent";
    charge.reset();
    // With the charge gone, the estimate falls back to the plain shot: 1 creature × 1 damage, with
    // no certain critical hit.
    EXPECT_FLOAT_EQ(charged->GetAverageDamage(target), 1.0f);
    recording->log.clear();
    ASSERT_TRUE(Run(charged, target->tile()));
    EXPECT_EQ(Logged("number 1"), 1);
}

TEST_F(RangedTest, MissChanceTable) {
    struct Row {
        float chance;
        std::vector<float> draws;
        bool adjacentEnemy;
        bool missed;
    };
    // The first scripted draw decides: below the chance it is a miss. At 0.5, a draw of 0.4 misses
    // and 0.6 hits, while a chance of 0 hits with any draw.
    const Row rows[] = {
        {1, {0.5f}, false, true},          {1, {0.5f}, true, false},  // next to an enemy a shot never misses
        {0.5f, {0.4f, 0.5f}, false, true}, {0.5f, {0.6f, 0.5f}, false, false}, {0, {0.5f}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.chance) + (row.adjacentEnemy ? " adjacent" : ""));
        json shot = Shot("ActionRangedMiss");
        shot["missChance"] = row.chance;
        CreatureStack* shooter = Fighter({1, 2}, 1, hero, shot);
        CreatureStack* target =
            Fighter(row.adjacentEnemy ? VoTech::IntVector2{2, 2} : VoTech::IntVector2{5, 2}, 3, enemy, Blow());
        auto* ranged = ActionOf<Kestrava::ActionRangedMiss>(shooter);
        // The estimate is scaled by 1 − chance in each row, including the adjacent one: it expects
        // 0 there although the shot itself lands.
        EXPECT_FLOAT_EQ(ranged->GetAverageDamage(target), 4.0f * (1 - row.chance));
        // The draws are set after the estimate and right before the run, so the run starts at the
        // first of them.
        DrawsOf(row.draws);
        recording->log.clear();
        ASSERT_TRUE(Run(ranged, target->tile()));
        EXPECT_EQ(Logged("miss"), row.missed ? 1 : 0);
        // Three targets of 10 hit points make 30, and a hit takes 4 of them.
        EXPECT_EQ(target->totalHitPoints(), row.missed ? 30 : 26);
        // Both stacks leave their tiles at the end of a row, since the next row puts new ones on
        // the same tiles.
        for (CreatureStack* s : {shooter, target}) {
            s->tile()->creature = nullptr;
            engine::Destroy(s->object());
        }
        Frames(1);
    }
}

TEST_F(RangedTest, TheHitSoundIsTakenWithTheActionAndGivenBackWhenItGoes) {
    // The list names the sound and its prefix, which together give the id "t_hit" requested below.
    // The second override supplies its audio, one second of generated data.
    engine::Resources::Override("Sounds/sounds", "@prefix = t_\nhit = hit\n");
    engine::Resources::Override("Sounds/hit", audiotest::AsText(audiotest::WavOfSeconds(1)));
    // The probe holds a reference of its own, so the count can still be read after the action is
    // gone. The baseline is taken after this request and includes it.
    const auto probe = VoTech::VoSoundManager::current()->RequestSound("t_hit");
    const int before = probe->refCount;
    json shot = Shot("ActionRangedMiss");
    shot["applySound"] = "t_hit";
    CreatureStack* shooter = Fighter({1, 2}, 1, hero, shot);
    EXPECT_TRUE(ActionOf<Kestrava::ActionRangedMiss>(shooter)->hasApplySound());
    EXPECT_EQ(probe->refCount, before + 1);
    // The action is never run: creating it takes the reference, and destroying its stack gives it
    // back once a frame has passed.
    engine::Destroy(shooter->object());
    Frames(1);
    EXPECT_EQ(probe->refCount, before);
}

TEST_F(RangedTest, TheReadyGlowShowsWhileTheShotIsReadyNowOrNext) {
    json shot = Shot("ActionRangedChargeAnimated");
    shot["cooldown"] = 3;
    CreatureStack* shooter = Fighter({1, 2}, 1, hero, shot);
    auto* glowing = ActionOf<Kestrava::ActionRangedChargeAnimated>(shooter);
    // The glow is attached only after the stack was built, so the action is initialized after that
    // for the test to see its effect.
    glowing->chargedAnimation = engine::Object::Create("Glow")->AddComponent<ScriptedAnimation>();
    glowing->Initialize();
    EXPECT_TRUE(glowing->glowing());
    glowing->NewTurn();
    // Using the action starts the cooldown of 3. Each NewTurn takes one off, so the glow is off at
    // 3 and 2 and returns at 1, one turn before the shot can be used again.
    glowing->Consume();
    EXPECT_FALSE(glowing->glowing()) << "3 turns to go";
    glowing->NewTurn();
    EXPECT_FALSE(glowing->glowing()) << "2 turns to go";
    glowing->NewTurn();
    EXPECT_TRUE(glowing->glowing()) << "ready on the next turn";
}

// Starting from an outlined range of 3, each check breaks one condition and restores the others: a
// range larger than the board, a minimum range, and -1 for no limit.
TEST_F(RangedTest, TheReachIsOutlinedOnlyForALimitedRangeSmallerThanTheBoard) {
    json shot = Shot();
    shot["range"] = 3;
    CreatureStack* shooter = Fighter({1, 2}, 1, hero, shot);
    auto* ranged = ActionOf<ActionRanged>(shooter);
    EXPECT_TRUE(ranged->NeedsRangeOutline());
    ranged->range = 20;
    EXPECT_FALSE(ranged->NeedsRangeOutline());
    ranged->range = 3;
    ranged->rangeMin = 1;
    EXPECT_FALSE(ranged->NeedsRangeOutline());
    ranged->rangeMin = 0;
    ranged->range = -1;
    EXPECT_FALSE(ranged->NeedsRangeOutline());
}

}  // namespace

namespace {

// The content's own shooters and fighters: the authored chains fly their arrow and land once.
TEST_F(RangedTest, TheAuthoredShotsAndBlowsOfTheContentLandOnce) {
    struct Row {
        const char* kind;
        VoTech::IntVector2 at;
    };
    // The first two kinds start 4 steps from the target at (5, 2) and shoot; the last two start
    // next to it and strike.
    const Row rows[] = {{"Archer", {1, 2}}, {"ArcherBandit", {1, 2}}, {"Knight", {4, 2}}, {"Orc", {4, 2}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        CreatureStack* attacker =
            StackOf(std::string("Creatures/") + row.kind, Tile(row.at)->transform().position(), hero);
        field->AssignStackToTile(attacker, Tile(row.at));
        attacker->count = 3;
        attacker->Initialize(hero);
        CreatureStack* target = StackOf("Creatures/Footman", Tile({5, 2})->transform().position(), enemy);
        field->AssignStackToTile(target, Tile({5, 2}));
        target->count = 10;
        target->Initialize(enemy);
        Kestrava::CreatureAction* standard = attacker->creature()->GetDefaultAction();
        ASSERT_NE(standard, nullptr);
        // The test's draws are not scripted, so an authored miss chance could make a row fail at
        // random.
        if (auto* miss = dynamic_cast<Kestrava::ActionRangedMiss*>(standard)) miss->missChance = 0;
        // Two logs are emptied for each row: one takes the damage numbers, the other the messages,
        // each of which must start with "info" further down.
        recording->log.clear();
        logged.clear();
        standard->UpdateState();
        ASSERT_TRUE(standard->CanTarget(target->tile()));
        const double start = eng().time().time;
        ASSERT_TRUE(Run(standard, target->tile()));
        EXPECT_GT(eng().time().time - start, 0.3) << "the blow or the flight takes its time";
        // Searching for the bare word counts a landing whatever its value, so a chain that applies
        // its damage twice fails here.
        EXPECT_EQ(Logged("number"), 1);
        for (const std::string& line : logged) EXPECT_TRUE(line.rfind("info", 0) == 0) << line;
        EXPECT_LT(target->totalHitPoints(), 220);
        for (CreatureStack* s : {attacker, target}) {
            s->tile()->creature = nullptr;
            engine::Destroy(s->object());
        }
        Frames(1);
    }
}

}  // namespace
