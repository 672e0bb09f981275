// ActivateRandomObstacles: a mission's scene script that shows one group of obstacles per battle. The
// children of the battle's placeables are the groups; as the battle is configured, before the board takes
// its obstacles, one group is chosen at random and only it stays active, so only its obstacles stand on the
// board. The group chosen last is remembered for the life of the program, and the next battle of a mission
// with more than one group never chooses it again.
#pragma once

#include <cstdint>

#include "battle/scene_scripts.h"

namespace Kestrava {

class ActivateRandomObstacles final : public BattleSceneScript {
public:
    // The group to show of `groups`, drawn from the game's random source: uniform over all groups when there
    // are fewer than two or `lastActive` is not one of them, else uniform over the others.
    static std::int32_t ChooseGroup(std::int32_t groups, std::int32_t lastActive);

    // The group chosen last (-1 before the first choice).
    static std::int32_t lastActive() { return LastActive(); }
    static void SetLastActive(std::int32_t index) { LastActive() = index; }

    // Chooses a group and activates it alone; does nothing when the battle has no placeables.
    void Activate();

protected:
    engine::Routine OnConfigure() override;

private:
    // The choice of this engine run: a new run starts before the first.
    static std::int32_t& LastActive();
};

}  // namespace Kestrava
