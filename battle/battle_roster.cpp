// BattleRoster: the living stacks in side order.
#include "battle/battle_roster.h"

#include "battle/battle_player.h"
#include "model/board/creature_stack.h"

namespace Kestrava {

// A side whose handle reads null is skipped. Stacks marked dead are left out even while they are
// still in their side's living army.
std::vector<CreatureStack*> BattleRoster::LivingStacks() const {
    std::vector<CreatureStack*> out;
    for (const auto& player : players)
        if (const BattlePlayer* p = player.get())
            for (CreatureStack* stack : p->aliveArmy())
                if (!stack->isDead) out.push_back(stack);
    return out;
}

}  // namespace Kestrava
