// The computer player's rows against the game's creatures: every row that knows an ability by its class name
// finds a kind whose first ability has that name, is an action of the sort the row reads and, where the row
// asks for one, belongs to the kind the row names; so every row can fire in some battle. The rows that no
// ability of the game answers are listed with the reason, and no kind answers them unnoticed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/actions/action_area.h"
#include "model/actions/action_buff.h"
#include "model/actions/action_buff_mass.h"
#include "model/actions/action_targeted.h"
#include "model/actions/action_targeted_spawn.h"
#include "model/actions/targeting.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "model/effects/attribute_effects.h"
#include "model/effects/creature_stack_effect.h"
#include "tests/battle/battle_fixture.h"

namespace battletest {
namespace {

using Kestrava::CreatureAction;

template <class T>
bool Is(const CreatureAction* a) {
    return dynamic_cast<const T*>(a) != nullptr;
}
template <class T>
bool TargetsBy(CreatureAction* a) {
    auto* targeted = dynamic_cast<Kestrava::TargetedCreatureAction*>(a);
    return targeted && dynamic_cast<T*>(targeted->targeting.get()) != nullptr;
}
template <class T>
bool BuffsWith(CreatureAction* a) {
    auto* buff = dynamic_cast<Kestrava::ActionBuff*>(a);
    return buff && dynamic_cast<T*>(buff->effect.get()) != nullptr;
}
bool Any(CreatureAction*) { return true; }
// A shot whose effects mark the target with its own name: the row shoots at a shooter not marked yet.
bool MarksItsTarget(CreatureAction* a) {
    auto* shot = dynamic_cast<Kestrava::ActionTargetedSimple*>(a);
    if (!shot) return false;
    return std::any_of(shot->effects.begin(), shot->effects.end(), [&](const Kestrava::ActionEffect& e) {
        const Kestrava::CreatureStackEffectBuilder* builder = e.effect.get();
        return builder && builder->className == shot->className;
    });
}
// A teleport onto a free tile the stack picks.
bool TeleportsToAPlace(CreatureAction* a) {
    return Is<Kestrava::ActionTeleport>(a) && TargetsBy<Kestrava::ActionTargetingPlaceCreature>(a);
}

struct Row {
    const char* name;
    // What the row reads the ability as.
    std::function<bool(CreatureAction*)> sort;
    // The kind the row asks of the acting stack; none for any kind.
    const char* mover = nullptr;
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"MageMeteor", Is<Kestrava::ActionWaveSplash>},
        {"OrcShamanSummon",
         [](CreatureAction* a) {
             return Is<Kestrava::ActionTargetedSpawn>(a) && TargetsBy<Kestrava::ActionTargetingInfernalPoints>(a);
         }},
        {"ChargeShot", Any},
        {"NeophyteBuff", Any},
        {"MonkTeleport", TeleportsToAPlace},
        {"HolyWave", Any},
        {"ToughGuyCry", Any},
        {"ShipboyShot", MarksItsTarget},
        {"SeaDevilSilence", TargetsBy<Kestrava::ActionTargetingBase>},
        {"SkeletonHardRaise", TargetsBy<Kestrava::ActionTargetingBase>},
        {"JarlCall", Any},
        {"PyroBurn", Is<Kestrava::ActionBuff>},
        {"MercenaryBurst", BuffsWith<Kestrava::BurstEffect>},
        {"OgreRage", Is<Kestrava::ActionBuff>},
        {"GoblinBoot", BuffsWith<Kestrava::SpeedEffect>},
        {"GolemSnowFrozenSkin", BuffsWith<Kestrava::GolemDefenseEffect>},
        {"Freeze", Is<Kestrava::ActionBuff>},
        {"JinnSlash", Is<Kestrava::ActionBuff>},
        {"Whistle", Is<Kestrava::ActionBuffAll>, "ArcherBandit"},
        {"Howl", Is<Kestrava::ActionBuffMass>, "WulfLeader"},
        {"OrcCry", Is<Kestrava::ActionBuffMass>, "Orc"},
    };
    return rows;
}

// The rows that no ability of the game answers, with the reason.
const std::map<std::string, std::string>& Unanswered() {
    static const std::map<std::string, std::string> rows = {
        {"PirateGirlJump",
         "a shooter's jump away from the stack it shoots: none of the game's shooters jumps, and each "
         "of them has an ability of its own first"},
        {"ThiefKingControl", "taking over an enemy stack for a turn: no kind of the game does so"},
        {"PossessedControl", "taking over an enemy stack for a turn: no kind of the game does so"},
        {"SeaDevilBossSilence", "a boss silencing every enemy at once: neither of the game's bosses does so"},
        {"GhostDreadfulTeleport",
         "the teleport's row under a second name: the assassins' teleport answers that row, and the "
         "tricksters' vanish walks its four steps, which a move targeting reads"},
        {"ElementalistRoots", "the freeze's row under a second name: the white wolves' frost breath answers that row"},
        {"YetiSnowball", "a side-wide snowball: no kind of the north throws one"},
    };
    return rows;
}

class AIRowsContentTest : public BattleTest {};

TEST_F(AIRowsContentTest, EveryRowFindsAKindWhoseFirstAbilityItReads) {
    // Each kind's first ability: its class name, whether each row reads it, and the kind.
    std::map<std::string, std::vector<std::string>> answeredBy;
    std::set<std::string> classes;
    for (const Kestrava::GameData::CreatureMetadata* kind : Kestrava::GameData::CreatureMetadata::All()) {
        Kestrava::CreatureStack* stack = StackOf(kind->className, 1);
        Kestrava::Creature* creature = stack->creature();
        ASSERT_NE(creature, nullptr) << kind->className;
        if (creature->specialActions.empty() || !creature->specialActions.front()) continue;
        CreatureAction* first = creature->specialActions.front().get();
        classes.insert(first->className);
        for (const Row& row : Rows())
            if (first->className == row.name && (!row.mover || kind->className == row.mover) && row.sort(first))
                answeredBy[row.name].push_back(kind->className);
    }
    ASSERT_FALSE(classes.empty());
    for (const Row& row : Rows()) {
        EXPECT_FALSE(answeredBy[row.name].empty()) << "no kind's first ability answers the row " << row.name
                                                   << (row.mover ? std::string(" of ") + row.mover : std::string());
        EXPECT_EQ(Unanswered().count(row.name), 0u) << row.name;
    }
    for (const auto& [name, reason] : Unanswered()) {
        EXPECT_FALSE(reason.empty()) << name;
        EXPECT_EQ(classes.count(name), 0u) << "a kind answers " << name << ", which is listed as unanswered";
    }
}

}  // namespace
}  // namespace battletest
