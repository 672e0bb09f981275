// The computer player's special abilities known by name, each on a stack of the forest mission whose
// special is renamed (or given the effect or targets the name expects): buffs used when an enemy comes
// within the reach they give or the main target within a walk, a freeze on the enemy that threatens most, a
// slash on the enemy that defends best, a burn on the best-scored enemy, a silence on an enemy whose special
// is coming, a raise over a corpse in reach, a whistle that helps two kinds of its side, and the empty
// action, never weighed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "model/actions/action_buff.h"
#include "model/actions/action_buff_mass.h"
#include "model/actions/action_charge.h"
#include "model/actions/action_targeted.h"
#include "model/board/hex.h"
#include "model/effects/attribute_effects.h"
#include "model/effects/damage.h"
#include "tests/battle/ai/special_fixture.h"

namespace {

using namespace aitest;
using Kestrava::ActionBuff;
using Kestrava::ActionTargetType;
using RowTest = SpecialTest;
// Kinds and the tiles their stacks stand on.
using Places = std::vector<std::pair<std::string, IntVector2>>;

// ---- Buffs weighed by reach: the burst, the ogre's rage and the golem's frozen skin. ----

enum class Builder { Unchanged, Burst, GolemDefense };

struct ReachCase {
    const char* what;
    const char* name;
    Builder builder;
    // The burst's speed bonus or the frozen skin's speed penalty.
    int amount;
    // The one enemy and its tile; the scouts stand at (2, 3) and walk 5.
    std::pair<std::string, IntVector2> enemy;
    bool enemyIsMainTarget;
    int damagesTaken;
    bool used;
};

void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.what; }

class ReachBuffTest : public SpecialTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ReachBuffTest, UsedWhenTheEnemyIsInReach) {
    const ReachCase& c = GetParam();
    const std::vector<CreatureStack*> stacks = Stage({{"Scout", 4}}, {{"Scout", {2, 3}}, c.enemy});
    CreatureStack* scouts = stacks[0];
    CreatureStack* enemy = stacks[1];
    auto* dash = dynamic_cast<ActionBuff*>(Ready(scouts));
    ASSERT_NE(dash, nullptr);
    dash->className = c.name;
    if (c.builder == Builder::Burst) {
        auto* burst = dash->object()->AddComponent<Kestrava::BurstEffect>();
        burst->speedBonus = c.amount;
        dash->effect = burst;
    } else if (c.builder == Builder::GolemDefense) {
        auto* skin = dash->object()->AddComponent<Kestrava::GolemDefenseEffect>();
        skin->speedPenalty = c.amount;
        dash->effect = skin;
    }
    scouts->consequentDamagesTaken = c.damagesTaken;
    ASSERT_EQ(ai.moverActionPoints(), 5);
    const std::vector<PossibleAction> uses = Uses(dash, c.enemyIsMainTarget ? enemy->tile() : nullptr);
    if (!c.used) {
        for (const PossibleAction& a : uses) ADD_FAILURE() << "a use: " << a.ToString();
        return;
    }
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].target.get(), scouts->tile());
    EXPECT_EQ(uses[0].priority, 500);
    EXPECT_EQ(uses[0].memorize.get(), std::string(c.name) == "OgreRage" ? enemy->tile() : nullptr);
}

// The walk the scouts' strike needs to a stack on (x, 3) is x - 3 steps: to a free tile beside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReachBuffTest,
    ::testing::Values(
        // The burst's bonus of 2: 5 steps are within 5 + 2, 7 are not; with a bonus of 1, 6 are not.
        ReachCase{"a burst that brings the enemy within reach",
                  "MercenaryBurst",
                  Builder::Burst,
                  2,
                  {"Wolf", {8, 3}},
                  false,
                  0,
                  true},
        ReachCase{"a burst that falls short", "MercenaryBurst", Builder::Burst, 2, {"Wolf", {10, 3}}, false, 0, false},
        ReachCase{"a burst one step short", "MercenaryBurst", Builder::Burst, 1, {"Wolf", {9, 3}}, false, 0, false},
        // The rage is taken when the main target is less than a walk away, and remembered.
        ReachCase{
            "a rage with the target within a walk", "OgreRage", Builder::Unchanged, 0, {"Wolf", {7, 3}}, true, 0, true},
        ReachCase{"a rage with the target a whole walk away",
                  "OgreRage",
                  Builder::Unchanged,
                  0,
                  {"Wolf", {8, 3}},
                  true,
                  0,
                  false},
        ReachCase{"a rage without a main target", "OgreRage", Builder::Unchanged, 0, {"Wolf", {7, 3}}, false, 0, false},
        // The frozen skin slows by its penalty: within 5 - 1 = 4 steps, or exactly 4 for a shooter ...
        ReachCase{"a frozen skin with the enemy within its slowed walk",
                  "GolemSnowFrozenSkin",
                  Builder::GolemDefense,
                  1,
                  {"Wolf", {6, 3}},
                  false,
                  0,
                  true},
        ReachCase{"a frozen skin with a melee enemy just at its slowed walk",
                  "GolemSnowFrozenSkin",
                  Builder::GolemDefense,
                  1,
                  {"Wolf", {7, 3}},
                  false,
                  0,
                  false},
        ReachCase{"a frozen skin with a shooter just at its slowed walk",
                  "GolemSnowFrozenSkin",
                  Builder::GolemDefense,
                  1,
                  {"ArcherBandit", {7, 3}},
                  false,
                  0,
                  true},
        // ... never slower than 1 step ...
        ReachCase{"a frozen skin slowed to 1 with the enemy beside",
                  "GolemSnowFrozenSkin",
                  Builder::GolemDefense,
                  10,
                  {"Wolf", {3, 3}},
                  false,
                  0,
                  true},
        ReachCase{"a frozen skin slowed to 1 with the enemy a step off",
                  "GolemSnowFrozenSkin",
                  Builder::GolemDefense,
                  10,
                  {"Wolf", {4, 3}},
                  false,
                  0,
                  false},
        // ... and always after two hits in a row.
        ReachCase{"a frozen skin after two hits",
                  "GolemSnowFrozenSkin",
                  Builder::GolemDefense,
                  1,
                  {"Wolf", {10, 3}},
                  false,
                  2,
                  true},
        ReachCase{"a frozen skin after one hit",
                  "GolemSnowFrozenSkin",
                  Builder::GolemDefense,
                  1,
                  {"Wolf", {10, 3}},
                  false,
                  1,
                  false}));

TEST_F(RowTest, AFrozenSkinOnAStackThatCannotMoveWaitsForHits) {
    const std::vector<CreatureStack*> stacks = Stage({{"Scout", 4}}, {{"Scout", {2, 3}}, {"Wolf", {3, 3}}});
    CreatureStack* scouts = stacks[0];
    auto* dash = dynamic_cast<ActionBuff*>(Ready(scouts));
    ASSERT_NE(dash, nullptr);
    dash->className = "GolemSnowFrozenSkin";
    dash->effect = dash->object()->AddComponent<Kestrava::GolemDefenseEffect>();
    scriptedbattle::Raise(scouts, "cantMove");
    Acting(scouts);
    EXPECT_TRUE(Uses(dash).empty()) << "the wolves stand beside it, but it does not walk";
    scouts->consequentDamagesTaken = 2;
    EXPECT_EQ(Uses(dash).size(), 1u);
}

// ---- Buffs aimed at enemies: the freeze, the slash and the burn. ----

class EnemyBuffTest : public SpecialTest {
protected:
    // The footmen's shield wall, renamed and aimed at any enemy on the board.
    ActionBuff* AtEnemies(CreatureStack* footmen, const char* name) {
        auto* buff = dynamic_cast<ActionBuff*>(Ready(footmen));
        if (!buff) return nullptr;
        buff->className = name;
        buff->targetType = ActionTargetType::Enemy;
        buff->range = -1;
        return buff;
    }
};

struct FreezeCase {
    const char* what;
    bool wolvesStill;
    // Bandits without an attack of their own stand apart, after the wolves in the order of targets.
    bool banditsWithoutAttack;
    // Where the knights stand (beside the bandits' archers, or within the wolves' walk), and who has finished
    // its turn.
    IntVector2 knights;
    bool wolvesFinished;
    bool knightsFinished;
    // "wolves", "shooters" or nothing, and the weight.
    const char* frozen;
    int priority;
};

void PrintTo(const FreezeCase& c, std::ostream* out) { *out << c.what; }

class FreezeTest : public EnemyBuffTest, public ::testing::WithParamInterface<FreezeCase> {};

// The wolves stand beside the hero's archers (a melee stack beside a shooter: 2); the bandits' archers beside
// the knights (a shooter beside a melee stack: 1) unless the knights stand within the wolves' walk, where
// they add 1 if the wolves would reach them first.
TEST_P(FreezeTest, TheEnemyThatThreatensMost) {
    const FreezeCase& c = GetParam();
    Places placed{
        {"Footman", {3, 5}}, {"Archer", {11, 4}}, {"Knight", c.knights}, {"Wolf", {10, 4}}, {"ArcherBandit", {1, 1}}};
    if (c.banditsWithoutAttack) placed.push_back({"Bandit", {6, 0}});
    const std::vector<CreatureStack*> stacks = Stage({{"Footman", 3}, {"Archer", 4}, {"Knight", 2}}, placed);
    CreatureStack* knights = stacks[2];
    CreatureStack* wolves = stacks[3];
    CreatureStack* shooters = stacks[4];
    if (c.wolvesStill) scriptedbattle::Raise(wolves, "cantMove");
    wolves->hasFinishedTurn = c.wolvesFinished;
    knights->hasFinishedTurn = c.knightsFinished;
    ActionBuff* freeze = AtEnemies(stacks[0], "Freeze");
    ASSERT_NE(freeze, nullptr);
    if (c.banditsWithoutAttack) {
        CreatureStack* bandits = stacks[5];
        bandits->creature()->defaultAction = nullptr;
        std::vector<CreatureStack*> order;
        freeze->EnumerateCreatureTargets([&](const Kestrava::ActionTarget& t) {
            order.push_back(t.stack);
            return true;
        });
        const auto at = [&](CreatureStack* s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
        ASSERT_LT(at(wolves), at(bandits)) << "the wolves are weighed before the bandits end the search";
    }
    const std::vector<PossibleAction> uses = Uses(freeze);
    if (!c.frozen) {
        for (const PossibleAction& a : uses) ADD_FAILURE() << "a freeze: " << a.ToString();
        return;
    }
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].target.get(), (std::string(c.frozen) == "wolves" ? wolves : shooters)->tile());
    EXPECT_EQ(uses[0].priority, c.priority);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreezeTest,
    ::testing::Values(
        FreezeCase{"the wolves beside a shooter outweigh the archers beside a melee stack",
                   false,
                   false,
                   {2, 1},
                   false,
                   false,
                   "wolves",
                   200},
        FreezeCase{"wolves that cannot move are passed over", true, false, {2, 1}, false, false, "shooters", 100},
        FreezeCase{"a stack without an attack ends the search", false, true, {2, 1}, false, false, nullptr, 0},
        // The knights 4 steps from the wolves: a walk for wolves that have not finished when
        // the knights have ...
        FreezeCase{"a stack the wolves reach before it acts", false, false, {6, 4}, false, true, "wolves", 300},
        // ... but nothing when the wolves have finished and the knights have not.
        FreezeCase{"a stack that acts before the wolves", false, false, {6, 4}, true, false, "wolves", 200}));

TEST_F(EnemyBuffTest, ASlashGoesToTheEnemyThatDefendsBest) {
    const std::vector<CreatureStack*> stacks =
        Stage({{"Footman", 3}}, {{"Footman", {3, 3}}, {"Orc", {6, 3}}, {"Wolf", {8, 2}}, {"Bandit", {9, 4}}});
    ActionBuff* slash = AtEnemies(stacks[0], "JinnSlash");
    ASSERT_NE(slash, nullptr);
    // Each enemy in turn gets the thickest hide; a slash without damage passes over no one.
    for (CreatureStack* sturdiest : {stacks[1], stacks[2], stacks[3]}) {
        for (CreatureStack* enemy : {stacks[1], stacks[2], stacks[3]}) {
            enemy->creature()->attributes.physicalDefense = enemy == sturdiest ? 30 : 3;
            enemy->SetAttributesDirty();
        }
        const std::vector<PossibleAction> uses = Uses(slash);
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(uses[0].target.get(), sturdiest->tile()) << KindOf(sturdiest);
        EXPECT_EQ(uses[0].priority, 500);
    }
}

TEST_F(EnemyBuffTest, ABurnGoesToTheBestScoredEnemy) {
    const std::vector<CreatureStack*> stacks =
        Stage({{"Footman", 3}}, {{"Footman", {3, 3}}, {"Orc", {4, 3}}, {"Wolf", {3, 5}}, {"ArcherBandit", {10, 4}}});
    ActionBuff* burn = AtEnemies(stacks[0], "PyroBurn");
    ASSERT_NE(burn, nullptr);
    burn->damage = {Kestrava::ActionDamageType::Magical, 4, 6, 0};
    CreatureStack* best = nullptr;
    float value = -1;
    for (CreatureStack* enemy : {stacks[1], stacks[2], stacks[3]}) {
        const float v = ai.CalculateTargetPriority(*burn, enemy, nullptr).value;
        ASSERT_NE(v, value) << "a tie would leave the order to decide";
        if (v > value) {
            value = v;
            best = enemy;
        }
    }
    const std::vector<PossibleAction> uses = Uses(burn);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].target.get(), best->tile());
    EXPECT_EQ(uses[0].priority,
              static_cast<std::int32_t>(std::floor(1000 * ai.CalculateTargetPriority(*burn, best, nullptr).k)));
    EXPECT_FALSE(uses[0].moveTo) << "an unlimited buff acts from where the footmen stand";
}

// ---- A silence on an enemy whose special is coming. ----

class SilenceTest : public SpecialTest {
protected:
    // The skirmishers' javelin as a silence; the orcs (their battle cry coming) and the wolves (no special)
    // stand before them, and the bandits (their bloodlust coming) too when asked.
    Kestrava::CreatureAction* Silence(bool withBandits) {
        Places placed{{"Skirmisher", {3, 3}}, {"Orc", {5, 3}}, {"Wolf", {6, 3}}};
        if (withBandits) placed.push_back({"Bandit", {5, 4}});
        const std::vector<CreatureStack*> stacks = Stage({{"Skirmisher", 3}}, placed);
        orcs = stacks[1];
        if (withBandits) bandits = stacks[3];
        Kestrava::CreatureAction* javelin = Ready(stacks[0]);
        javelin->className = "SeaDevilSilence";
        return javelin;
    }
    std::vector<PossibleAction> UsesWithDraw(Kestrava::CreatureAction* silence, std::uint32_t raw) {
        const engine::ScopedRandomSource scoped(
            std::make_unique<engine::ScriptedRandom>(std::vector<std::uint32_t>{raw}));
        return Uses(silence);
    }
    CreatureStack* orcs = nullptr;
    CreatureStack* bandits = nullptr;
};

TEST_F(SilenceTest, AnEnemyWhoseSpecialIsComing) {
    Kestrava::CreatureAction* silence = Silence(false);
    std::vector<PossibleAction> uses = Uses(silence);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].target.get(), orcs->tile()) << "the wolves have no special";
    EXPECT_EQ(uses[0].priority, 500);
    scriptedbattle::Raise(orcs, "silence");
    EXPECT_TRUE(Uses(silence).empty()) << "silenced orcs have nothing coming";
}

TEST_F(SilenceTest, ADrawAmongTheEnemiesWhoseSpecialIsComing) {
    Kestrava::CreatureAction* silence = Silence(true);
    const std::vector<PossibleAction> first = UsesWithDraw(silence, 0);
    const std::vector<PossibleAction> last = UsesWithDraw(silence, 0xFFFFFFFFu);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(last.size(), 1u);
    std::vector<FieldTile*> drawn{first[0].target.get(), last[0].target.get()};
    std::vector<FieldTile*> coming{orcs->tile(), bandits->tile()};
    std::sort(drawn.begin(), drawn.end());
    std::sort(coming.begin(), coming.end());
    EXPECT_EQ(drawn, coming) << "the lowest draw takes one, the highest the other";
}

// ---- A raise over a corpse in reach. ----

TEST_F(RowTest, ARaiseDrawsAmongTheCorpsesInReach) {
    const std::vector<CreatureStack*> stacks =
        Stage({{"Gravecaller", 4}}, {{"Gravecaller", {6, 3}}, {"Orc", {7, 3}}, {"Wolf", {5, 5}}, {"Bandit", {9, 3}}});
    CreatureStack* gravecaller = stacks[0];
    Kestrava::CreatureAction* raise = Ready(gravecaller);
    ASSERT_EQ(raise->className, "SkeletonHardRaise");
    for (CreatureStack* s : {stacks[1], stacks[2], stacks[3]}) s->Die(nullptr, nullptr, nullptr);
    // The corpses within the raise's 4 steps, column by column (also those of the stacks that fell where
    // they started).
    std::vector<FieldTile*> corpses;
    for (std::int32_t x = 0; x < battle->field()->tilesWidth(); ++x)
        for (std::int32_t y = 0; y < battle->field()->tilesHeight(); ++y) {
            FieldTile* tile = battle->field()->GetTileAtIndex(x, y);
            if (tile && !tile->creature && tile->GetTopDeadCreature() &&
                Kestrava::Hex::Distance(tile->index(), gravecaller->tile()->index()) <= 4)
                corpses.push_back(tile);
        }
    ASSERT_GE(corpses.size(), 3u);
    for (const auto& [raw, expected] : {std::pair{0u, corpses.front()}, std::pair{0xFFFFFFFFu, corpses.back()}}) {
        const engine::ScopedRandomSource scoped(
            std::make_unique<engine::ScriptedRandom>(std::vector<std::uint32_t>{raw}));
        const std::vector<PossibleAction> uses = Uses(raise);
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(uses[0].target.get(), expected);
        EXPECT_EQ(uses[0].priority, 500);
    }
}

TEST_F(RowTest, NoRaiseWithoutACorpseInReach) {
    const std::vector<CreatureStack*> stacks = Stage({{"Gravecaller", 4}}, {{"Gravecaller", {6, 3}}, {"Orc", {7, 3}}});
    Kestrava::CreatureAction* raise = Ready(stacks[0]);
    // Every other stack fell where it started, at the board's ends, more than 4 steps away.
    for (FieldTile* tile : battle->field()->tiles()) {
        if (tile->GetTopDeadCreature()) {
            ASSERT_GT(Kestrava::Hex::Distance(tile->index(), stacks[0]->tile()->index()), 4);
        }
    }
    EXPECT_TRUE(Uses(raise).empty());
}

// ---- A whistle over the side. ----

struct WhistleCase {
    const char* what;
    const char* whistler;
    std::vector<std::string> kinds;
    bool used;
};

void PrintTo(const WhistleCase& c, std::ostream* out) { *out << c.what; }

class WhistleTest : public SpecialTest, public ::testing::WithParamInterface<WhistleCase> {};

// The bandits and their archers, the side's only stacks, with a whistle over the kinds named.
TEST_P(WhistleTest, TwoStacksOfTheKindsNamed) {
    const WhistleCase& c = GetParam();
    const std::vector<CreatureStack*> stacks =
        Stage({{"Footman", 3}}, {{c.whistler, {8, 3}},
                                 {std::string(c.whistler) == "Bandit" ? "ArcherBandit" : "Bandit", {9, 4}},
                                 {"Footman", {2, 3}}});
    auto* whistle = GiveSpecial<Kestrava::ActionBuffAll>(stacks[0], "Whistle");
    whistle->targetType = ActionTargetType::Ally;
    whistle->targetSide = Kestrava::ActionTargetSide::Ally;
    whistle->targetTypes = c.kinds;
    Ready(stacks[0]);
    const std::vector<PossibleAction> uses = Uses(whistle);
    if (!c.used) {
        for (const PossibleAction& a : uses) ADD_FAILURE() << "a whistle: " << a.ToString();
        return;
    }
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].target.get(), stacks[0]->tile());
    EXPECT_EQ(uses[0].priority, 500);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WhistleTest,
    ::testing::Values(WhistleCase{"both kinds named", "ArcherBandit", {"Bandit", "ArcherBandit"}, true},
                      WhistleCase{"no kind named: every stack", "ArcherBandit", {}, true},
                      WhistleCase{"one kind named", "ArcherBandit", {"Bandit"}, false},
                      WhistleCase{"a whistler of another kind", "Bandit", {}, false}));

// ---- The empty action. ----

TEST_F(RowTest, TheEmptyActionIsNeverWeighed) {
    // The peons' rest put before their firepot, under a name whose row needs nothing of the action (the
    // orcs' battle cry is coming): it adds nothing, where the firepot under that name does.
    const std::vector<CreatureStack*> stacks = Stage({{"Peon", 5}}, {{"Peon", {2, 3}}, {"Orc", {8, 3}}});
    auto& specials = stacks[0]->creature()->specialActions;
    ASSERT_EQ(specials.size(), 2u);
    Kestrava::CreatureAction* firepot = Ready(stacks[0]);
    Kestrava::CreatureAction* rest = specials[1].get();
    ASSERT_NE(dynamic_cast<Kestrava::ActionDummy*>(rest), nullptr);
    firepot->className = "SeaDevilBossSilence";
    rest->className = "SeaDevilBossSilence";
    EXPECT_EQ(Uses(firepot).size(), 1u);
    std::swap(specials[0], specials[1]);
    ai.ClearCandidates();
    ai.DecideSpecial(nullptr);
    EXPECT_TRUE(ai.possibleActions().empty());
}

}  // namespace
