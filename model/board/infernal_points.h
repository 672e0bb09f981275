// Infernal points: authored sets of board positions from which one kind of targeting draws free tiles. The
// battle controller's object holds several sets; one is picked at random the first time and kept for the
// whole battle.
//
// A set's "locations" are points in the board's own space.
//
// Count rule: `maxCount` is the number of tiles wanted. A location that gives no tile (off the board, not
// free, or a tile already in the list) does not use up the count, and no tile is listed twice, so a set
// that lists spare locations still yields up to `maxCount` distinct tiles.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "model/model_types.h"

namespace Kestrava {

class InfernalPoints final : public engine::Component {
public:
    void FillTilesFor(const Creature* creature, int maxCount, std::vector<FieldTile*>& target);
    // The set picked for this battle; null until one was found.
    InfernalPointsSet* chosenSet() const { return set_.get(); }

private:
    engine::Ref<InfernalPointsSet> set_;
};

class InfernalPointsSet final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override { f("locations", locations); }
    // The free tiles under the locations on the running battle's board, in order.
    void FillTilesFor(const Creature* creature, int maxCount, std::vector<FieldTile*>& target) const;
    // The same on a given board.
    void FillTilesFor(const Field& board, const Creature* creature, int maxCount,
                      std::vector<FieldTile*>& target) const;

    std::vector<engine::Vec2> locations;
};

}  // namespace Kestrava
