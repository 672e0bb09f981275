// Field: the battle board. One component in every battle scene lays out the hexagonal grid of tiles from
// a tile template (or registers the tiles the scene already holds), keeps them in a table by diagonal index,
// converts between tile indexes, world positions and drawing depth, and places the scene's placeables and
// creature stacks on the board when a battle starts. The maths is BoardGeometry's; the board follows its
// object's current world position.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "framework/int_vector2.h"
#include "model/board/board_geometry.h"
#include "model/model_types.h"

namespace Kestrava {

using VoTech::IntVector2;

class Field final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    // Init, then the tiles: the pregenerated ones registered, else made from the template.
    void Awake() override;

    // Computes the geometry and an empty table. Outside the editor it runs once.
    void Init(bool editor);
    void GenerateTiles();
    // Registers the FieldTiles among the field's children; one with an index off the table or a taken cell
    // is logged and destroyed.
    void AttachPregeneratedTiles();

    // Null outside the table or for a cell that is not on the board.
    FieldTile* GetTileAtIndex(int x, int y) const;
    FieldTile* GetTileAtIndex(IntVector2 index) const { return GetTileAtIndex(index.x, index.y); }
    IntVector2 GetTileIndexAtPosition(engine::Vec2 position) const { return geometry().IndexAt(position); }
    FieldTile* GetTileAtPosition(engine::Vec2 position) const {
        return GetTileAtIndex(GetTileIndexAtPosition(position));
    }
    // The centre of a tile, rounded to whole numbers, at its row's depth; it need not be on the board.
    engine::Vec3 GetPositionAtIndex(int x, int y) const { return geometry().PositionAt({x, y}); }
    float GetZForY(float y) const { return geometry().ZForY(y); }
    engine::Rect GetBoundingRect() const { return geometry().BoundingRect(); }
    engine::Vec2 GetBorderDot(int direction) const { return geometry_.BorderDot(direction); }
    std::pair<engine::Vec2, engine::Vec2> GetBorderLine(int direction) const { return geometry_.BorderLine(direction); }
    float GetBorderLength(int direction) const { return geometry_.BorderLength(direction); }

    // Places every creature stack of the scene on the tile under it. A stack without a player, off the
    // board or on a tile that is not free for it is logged and destroyed.
    void AssignStacks();
    // Puts a stack on a tile (also for stacks summoned or raised); its previous tile is cleared.
    void AssignStackToTile(CreatureStack* stack, FieldTile* tile);
    // Attaches every active placeable under the container to the tile under it.
    void AssignPlaceables(engine::Object* container);
    void AssignPlaceable(Placeable* placeable, FieldTile* tile);
    void AssignPlaceable(Placeable* placeable, FieldTile* tile, std::vector<IntVector2>& offsetsCache);

    // The board's maths at its current world position.
    BoardGeometry geometry() const;
    bool initialized() const { return initialized_; }
    engine::Vec2 offset() const { return geometry_.offset(); }
    engine::Vec3 start() const { return geometry().start(); }
    int tilesWidth() const { return tilesWidth_; }
    int tilesHeight() const { return tilesHeight_; }
    // Every tile of the board, row by row from the bottom.
    std::vector<FieldTile*> tiles() const;

    float tileWidth = 0;
    float tileHeight = 0;
    float tileThickness = 0;
    int rows = 0;
    int columns = 0;
    float newFlyoutDistance = 0;
    float newFlyoutHeight = 0;
    float indicatorYStep = 0;
    engine::Template tilePrototype;
    bool pregenerated = false;

private:
    engine::Ref<FieldTile>* Cell(int x, int y);

    bool initialized_ = false;
    BoardGeometry geometry_;
    int tilesWidth_ = 0;
    int tilesHeight_ = 0;
    std::vector<engine::Ref<FieldTile>> tiles_;  // [x + tilesWidth × y]
};

}  // namespace Kestrava
