// MoveToTileState: the walk of the battle's current stack to its target tile. The battle runs it for a Move
// decision (the steps spend the stack's points) and for a queued forced move (as the queued move says). The
// stack walks a shortest path tile by tile with its walk animation, several tiles in one frame when it is
// fast enough; a tile that stops movement ends the walk there. At the end the stack stands on its tile at
// whole units, the scene scripts hear of the move one after another, and the objects on the tile act on the
// stack that arrived.
//
// A target that no walk reaches is refused: the stack stays where it is (it never goes in a straight line
// through stacks and obstacles).
#pragma once

#include <vector>

#include "battle/battle_state.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace Kestrava {

class CreatureStack;
class FieldTile;

class MoveToTileState final : public MoveStateBase {
public:
    static MoveToTileState& instance();

    engine::Routine Logic() override;

    // The path of the last walk: the target first, the start tile last; the target alone when the search
    // did not reach it.
    const std::vector<engine::Ref<FieldTile>>& points() const { return points_; }
    // Finds the path from the stack's tile to the target (the battle's current stack and target tile).
    // False when the target is not reached.
    bool CalculatePoints(CreatureStack* stack, FieldTile* target);

private:
    std::vector<engine::Ref<FieldTile>> points_;
};

}  // namespace Kestrava
