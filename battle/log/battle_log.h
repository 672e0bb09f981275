// The battle log: one line per decision the battle carries out (moves, waits, defences, actions,
// activations, leaving), with the round, the acting stack, what it did and to whom, and what the decision
// cost every stack it touched (hit points and creatures lost, retaliations included). The lines go to the
// game's log at information level, each starting with "battle log: ", so that two runs of a battle can be
// compared line for line.
//
// Stacks are named by their kind and their place in the battle's list of stacks ("Orc#7"); tiles by their
// index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_state.h"

namespace Kestrava {

class BattleScene;
class CreatureStack;

class BattleLog {
public:
    static constexpr std::string_view Prefix = "battle log: ";

    // What the battle stands at before a decision is carried out.
    struct Before {
        bool logged = false;
        std::int32_t round = 0;
        std::string stack;
        std::string side;
        BattleScenePlayerAction decision = BattleScenePlayerAction::None;
        std::string action;
        std::string target;
        // Hit points and counts of every stack of the battle, in its list order.
        std::vector<std::int32_t> hitPoints;
        std::vector<std::int32_t> counts;
    };

    // Whether a decision gets a line: the ones that act (selections and the hint mode do not).
    static bool IsLogged(BattleScenePlayerAction decision);
    static Before Take(BattleScene& scene);
    // The line of the decision once it has been carried out; empty for decisions without a line.
    static std::string Line(BattleScene& scene, const Before& before);
    // Writes that line to the log.
    static void Write(BattleScene& scene, const Before& before);
    // "Orc#7", or "nobody".
    static std::string NameOf(BattleScene& scene, const CreatureStack* stack);
};

}  // namespace Kestrava
