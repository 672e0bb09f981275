// The computer player's summon onto the mission's infernal points: each point weighs the enemies that the
// summoned kind would reach from it, a stack that walks within one turn of the kind's speed counting 1, a
// shooter 2 (and still 1 within two turns); the best point is taken at 500, the first among equals. An
// enemy that cannot be reached at all counts nothing, also for a kind of speed 1, where its walk divided by
// the speed is the largest 32-bit integer.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "model/actions/action_targeted_spawn.h"
#include "model/actions/targeting.h"
#include "model/board/infernal_points.h"
#include "tests/battle/ai/special_fixture.h"

namespace {

using namespace aitest;

// The two infernal points, in their order; the shaman stands away from both.
constexpr IntVector2 FirstPoint{3, 4};
constexpr IntVector2 SecondPoint{9, 1};
constexpr IntVector2 ShamanTile{5, 5};
const std::vector<std::pair<std::string, int>> HeroArmy{{"Shaman", 1}, {"Footman", 2}, {"Archer", 2}, {"Knight", 1}};

// Kinds and the tiles their stacks stand on.
using Places = std::vector<std::pair<std::string, IntVector2>>;
Places Joined(Places a, const Places& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The orcs in the corner, walled in by the hero's footmen, archers and knights.
const Places WalledInOrcs{{"Orc", {0, 0}}, {"Footman", {1, 0}}, {"Archer", {0, 1}}, {"Knight", {1, 1}}};

struct SummonCase {
    const char* what;
    // The kind the summon calls: a catalogue kind, or one served for the case with the speed given.
    const char* summoned;
    int servedSpeed;
    // The stacks besides the shaman and where they stand (the shaman acts; the hero leads it, footmen,
    // archers and knights).
    Places placed;
    // The point chosen (0 the first, 1 the second), or -1 for no summon.
    int chosen;
};

void PrintTo(const SummonCase& c, std::ostream* out) { *out << c.what; }

class SummonTest : public SpecialTest, public ::testing::WithParamInterface<SummonCase> {
protected:
    // The shaman's summon, renamed as the computer player knows it, calls `kind` onto the points in order.
    Kestrava::ActionTargetedSpawn* SummonOntoPoints(CreatureStack* shaman, const std::string& kind) {
        auto* spawn = dynamic_cast<Kestrava::ActionTargetedSpawn*>(Ready(shaman));
        if (!spawn) return nullptr;
        spawn->className = "OrcShamanSummon";
        spawn->summon.creature = engine::Template{"Creatures/" + kind, nullptr, {}};
        auto* points = Retarget<Kestrava::ActionTargetingInfernalPoints>(spawn);
        engine::Object* controller = battle->object();
        if (!controller->GetComponent<Kestrava::InfernalPoints>()) controller->AddComponent<Kestrava::InfernalPoints>();
        auto* set = controller->AddComponent<Kestrava::InfernalPointsSet>();
        for (IntVector2 at : {FirstPoint, SecondPoint}) {
            const engine::Vec3 local =
                battle->field()->transform().InverseTransformPoint(Tile(at)->transform().position());
            set->locations.push_back({local.x, local.y});
        }
        spawn->UpdateState();
        EXPECT_EQ(points->currentTargets(), (std::vector<FieldTile*>{Tile(FirstPoint), Tile(SecondPoint)}));
        return spawn;
    }
};

TEST_P(SummonTest, TheBestPointIsChosen) {
    const SummonCase& c = GetParam();
    if (c.servedSpeed >= 0)
        ServeKind("Wolf", c.summoned, 1, false,
                  [&](nlohmann::json& creature) { creature["attributes"]["speed"] = c.servedSpeed; });
    const std::vector<CreatureStack*> stacks = Stage(HeroArmy, Joined({{"Shaman", ShamanTile}}, c.placed));
    ASSERT_FALSE(stacks.empty());
    Kestrava::ActionTargetedSpawn* summon = SummonOntoPoints(stacks[0], c.summoned);
    ASSERT_NE(summon, nullptr);
    if (c.servedSpeed >= 0) { ASSERT_EQ(Kind(c.summoned)->attributes.speed, c.servedSpeed); }
    const std::vector<PossibleAction> uses = Uses(summon);
    if (c.chosen < 0) {
        for (const PossibleAction& a : uses) ADD_FAILURE() << "a summon: " << a.ToString();
        return;
    }
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].target.get(), Tile(c.chosen == 0 ? FirstPoint : SecondPoint));
    EXPECT_EQ(uses[0].priority, 500);
    EXPECT_FALSE(uses[0].moveTo);
    EXPECT_FALSE(uses[0].memorize);
}

// Distances below are walks on the open board: the steps to a free tile beside the stack, plus one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SummonTest,
    ::testing::Values(
        // Wolves walk 5: the orcs beside the second point count 1; the first point is 10 steps from them.
        SummonCase{"an enemy within a walk of the second point only", "Wolf", -1, {{"Orc", {10, 1}}}, 1},
        // Orcs beside the first point (1); the bandits' archers beside the second (2), 10 steps from the first.
        SummonCase{"a shooter counts twice", "Wolf", -1, {{"Orc", {3, 5}}, {"ArcherBandit", {10, 1}}}, 1},
        // Orcs and bandits beside the first point weigh as much as the archers beside the second.
        SummonCase{"the first of equal points",
                   "Wolf",
                   -1,
                   {{"Orc", {3, 5}}, {"Bandit", {2, 4}}, {"ArcherBandit", {10, 1}}},
                   0},
        // Footmen walk 3: archers 3 steps from the first point are two turns' walk off and count 1 ...
        SummonCase{"a shooter two turns off counts once", "Footman", -1, {{"ArcherBandit", {1, 1}}}, 0},
        // ... where orcs as far count nothing.
        SummonCase{"a melee stack two turns off counts nothing", "Footman", -1, {{"Orc", {1, 1}}}, -1},
        // A kind of speed 1: no point reaches the walled-in orcs ...
        SummonCase{"an enemy that cannot be reached counts nothing", "Crawler", 1, WalledInOrcs, -1},
        // ... and beside the bandits' archers the second point counts 2 ÷ (1 ÷ 1 + 1) for them alone.
        SummonCase{"an enemy that cannot be reached beside one that can", "Crawler", 1,
                   Joined(WalledInOrcs, {{"ArcherBandit", {10, 1}}}), 1},
        SummonCase{"a summoned kind that does not walk", "Rooted", 0, {{"Orc", {3, 5}}, {"ArcherBandit", {10, 1}}}, -1},
        SummonCase{"no enemy", "Wolf", -1, {}, -1}));

using SummonBoardTest = SpecialTest;

// The walled-in orcs cannot be reached from either point: their distance is the largest 32-bit integer.
TEST_F(SummonBoardTest, WalledInOrcsAreAtTheLargestDistance) {
    const std::vector<CreatureStack*> stacks = Stage(HeroArmy, Joined({{"Shaman", ShamanTile}}, WalledInOrcs));
    for (IntVector2 point : {FirstPoint, SecondPoint})
        EXPECT_EQ(battle->search().GetDistance(point, stacks[1]->tile()->index(), false),
                  std::numeric_limits<std::int32_t>::max());
}

}  // namespace
