// The first campaign's four battle lessons, each a tutorial on its mission's root: moving and attacking,
// shooting, the special ability, and rage and spells. Each finds the stacks it needs (and ends, counted as
// done, when one is missing), steers the enemy where the lesson needs it, shows its bubbles and lets the
// player act only as it teaches.
//
// Stacks and tiles are named by kind and index, since the battle makes both when it starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/tutorial/battle_tutorial.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"

namespace Kestrava {
class BattleTutorialMessage;
class CreatureStack;
class FieldTile;
}  // namespace Kestrava

namespace Kestrava::Tome1 {

// What the four lessons share: finding their stacks and tiles, and showing and waiting on bubbles.
class Tome1BattleTutorial : public BattleTutorialLogic {
protected:
    // The first living stack of the hero's or the enemy's side whose kind has this name, or null.
    CreatureStack* HeroStackOf(const std::string& kind) const;
    CreatureStack* EnemyStackOf(const std::string& kind) const;
    // The board's tile at [x, y], or null.
    FieldTile* TileAt(const std::vector<std::int32_t>& index) const;
    // A corner bubble over the tile, an arrow bubble at it; with the lesson text of the id.
    BattleTutorialMessage* Corner(FieldTile* tile, const std::string& id, bool right = false) const;
    BattleTutorialMessage* Arrow(FieldTile* tile, const std::string& id, bool right = false) const;
    // Keeps the lesson on the bubble until a tap or its time is up (nothing to wait on without one).
    static BattleTutorialStatePtr WaitOn(BattleTutorialMessage* bubble);
    static void Close(BattleTutorialMessage* bubble);
};

class BattleTutorial1 final : public Tome1BattleTutorial {
public:
    void Fields(engine::FieldSet& f) override;
    engine::Routine Logic() override;

    std::string peasantType;
    std::string wolf;
    std::vector<std::int32_t> wolfTarget;
    std::vector<std::int32_t> peasantTarget;
};

class BattleTutorial2 final : public Tome1BattleTutorial {
public:
    void Fields(engine::FieldSet& f) override;
    engine::Routine Logic() override;

    std::string archerType;
    std::string wolf;
    std::string bandit;
    std::vector<std::int32_t> wolfTarget;
};

class BattleTutorial3 final : public Tome1BattleTutorial {
public:
    void Fields(engine::FieldSet& f) override;
    engine::Routine Logic() override;

    std::string archerType;
    std::string peon;
};

class BattleTutorial4 final : public Tome1BattleTutorial {
public:
    // Where the first bubble stands beside a rage button low in the right half of the screen; mirrored towards
    // the screen's middle for a button elsewhere.
    static constexpr float RageBubbleX = -143;
    static constexpr float RageBubbleY = 66;

    void Fields(engine::FieldSet& f) override;
    engine::Routine Logic() override;

    std::string spell;
};

}  // namespace Kestrava::Tome1
