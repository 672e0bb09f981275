// Field objects: everything that stands on tiles of the battle board. The base answers how the board treats
// the object: whether a stack may stand on or walk through its tiles, whether a walk must stop there,
// whether the tiles' own pictures are hidden, and which tiles it covers around its anchor tile.
//
// Placeable: a fixed object of the scene (an obstacle, a chest, a trap) that may cover further tiles beside
// its anchor, given as offsets in diagonal index ("additionalTiles": [[1, 0], [1, 1]]). Obstacle: an
// impassable placeable that hides the tiles it covers.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "framework/int_vector2.h"
#include "model/model_types.h"

namespace Kestrava {

using VoTech::IntVector2;

enum class FieldObjectType : std::int32_t { Unknown = 0, Placeable = 1, Creature = 2 };

class FieldObject : public engine::Component {
public:
    virtual FieldObjectType type() const = 0;
    // A moving stack may cross the tile even when the object is not passable.
    virtual bool canBePassedThrough() const { return false; }
    // A stack may stand on the tile.
    virtual bool isPassable() const { return true; }
    // Appends the occupied offsets relative to the anchor tile, the anchor's (0, 0) first.
    virtual void FillOccupiedTiles(std::vector<IntVector2>& target) const { target.push_back({0, 0}); }

    // The tiles the object occupies, the anchor first (tiles that are gone read null).
    std::vector<engine::Ref<FieldTile>>& tiles() { return tiles_; }
    const std::vector<engine::Ref<FieldTile>>& tiles() const { return tiles_; }
    // Where the object stands: the first tile, or null when it holds none.
    FieldTile* tile() const { return tiles_.empty() ? nullptr : tiles_.front().get(); }
    bool isPassableThrough() const { return isPassable() || canBePassedThrough(); }

private:
    std::vector<engine::Ref<FieldTile>> tiles_;
};

class Placeable : public FieldObject {
public:
    void Fields(engine::FieldSet& f) override;

    FieldObjectType type() const override { return FieldObjectType::Placeable; }
    // (0, 0), then every further tile in order.
    void FillOccupiedTiles(std::vector<IntVector2>& target) const override;
    // A stack walking onto the tile must stop there.
    virtual bool stopMovement() const { return false; }
    // The tile's own picture is hidden while the object is on it.
    virtual bool hideTile() const { return false; }

    // Offsets of the further tiles the object covers beside its anchor.
    std::vector<IntVector2> additionalTiles;
};

class Obstacle : public Placeable {
public:
    bool isPassable() const override { return false; }
    bool hideTile() const override { return true; }
};

}  // namespace Kestrava
