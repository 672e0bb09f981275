// The battle board component: its tiles, its table and the placing of stacks and placeables.
#include "model/board/field.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "model/board/creature_stack.h"
#include "model/board/field_object.h"
#include "model/board/field_tile.h"

namespace Kestrava {
namespace {

// Every stack object stands at this depth and draws its creature at its row's depth.
constexpr float StackZ = 45;

std::string Describe(const engine::Object* object) { return object ? "\"" + object->name() + "\"" : "(none)"; }

}  // namespace

namespace {
// The largest board: enough for any battle the game stages, and small enough to lay out at once.
constexpr int kMaxRows = 64;
constexpr int kMaxColumns = 64;
}  // namespace

void Field::Fields(engine::FieldSet& f) {
    // A board has limits (docs/scene-format.md): a size outside them is refused and the board stays empty,
    // which the battle reports as a mission without a board.
    f("tileWidth", tileWidth)("tileHeight", tileHeight)("tileThickness", tileThickness)("rows", rows, 0, kMaxRows)(
        "columns", columns, 0, kMaxColumns);
    f("newFlyoutDistance", newFlyoutDistance)("newFlyoutHeight", newFlyoutHeight)("indicatorYStep", indicatorYStep);
    f("tilePrototype", tilePrototype)("pregenerated", pregenerated);
}

// The table must be sized before either way of filling it, because Cell finds no place for a tile
// in an empty table. A board uses one way or the other, never both.
void Field::Awake() {
    Init(false);
    if (pregenerated) AttachPregeneratedTiles();
    else GenerateTiles();
}

void Field::Init(bool editor) {
    // In play the table is laid out once, since a second pass would drop every tile already
    // placed. The editor may lay it out again each time, and doing so does not count as the one
    // pass.
    if (!editor && initialized_) return;
    geometry_ = BoardGeometry({tileWidth, tileHeight, tileThickness, rows, columns}, transform().position());
    // Negative sizes are raised to zero because the product below is taken in an unsigned type,
    // where a negative number would become a huge one.
    tilesWidth_ = std::max(0, geometry_.tilesWidth());
    tilesHeight_ = std::max(0, geometry_.tilesHeight());
    tiles_.assign(static_cast<std::size_t>(tilesWidth_) * static_cast<std::size_t>(tilesHeight_), {});
    if (!editor) initialized_ = true;
}

// The stored layout with its origin taken afresh from the board's position, so positions follow a
// board that has moved since Init.
BoardGeometry Field::geometry() const {
    BoardGeometry g = geometry_;
    if (object()) g.SetOrigin(transform().position());
    return g;
}

engine::Ref<FieldTile>* Field::Cell(int x, int y) {
    if (x < 0 || x >= tilesWidth_ || y < 0 || y >= tilesHeight_) return nullptr;
    // The table is stored row by row: with a width of 10, the tile at x 3, y 2 lies at 3 + 10 × 2
    // = 23.
    return &tiles_[static_cast<std::size_t>(x) + static_cast<std::size_t>(tilesWidth_) * static_cast<std::size_t>(y)];
}

FieldTile* Field::GetTileAtIndex(int x, int y) const {
    auto* cell = const_cast<Field*>(this)->Cell(x, y);
    return cell ? cell->get() : nullptr;
}

// Row by row from y 0, leaving out the cells that hold no tile, so a place in this list is not an
// index into the table.
std::vector<FieldTile*> Field::tiles() const {
    std::vector<FieldTile*> out;
    for (int y = 0; y < tilesHeight_; ++y)
        for (int x = 0; x < tilesWidth_; ++x)
            if (FieldTile* t = GetTileAtIndex(x, y)) out.push_back(t);
    return out;
}

void Field::GenerateTiles() {
    if (rows <= 0) return;
    if (tilePrototype.empty()) {
        engine::Log::Error("battle board " + Describe(object()) + " has no tile template");
        return;
    }
    const BoardGeometry g = geometry();
    for (IntVector2 index : g.Tiles()) {
        engine::Object* made = engine::Engine::current().Instantiate(tilePrototype, g.CentreAt(index), object());
        FieldTile* tile = made ? made->GetComponent<FieldTile>() : nullptr;
        // The first failure ends the work, since every tile comes from the same template. The
        // object just made is destroyed, so no stray child stays under the board.
        if (!tile) {
            engine::Log::Error("the tile template of battle board " + Describe(object()) + " has no FieldTile");
            if (made) engine::DestroyAtOnce(made);
            return;
        }
        tile->tileX = index.x;
        tile->tileY = index.y;
        tile->field = this;
        *Cell(index.x, index.y) = tile;
    }
}

void Field::AttachPregeneratedTiles() {
    for (std::size_t i = 0; i < object()->childCount(); ++i) {
        engine::Object* child = object()->child(i);
        FieldTile* tile = child->GetComponent<FieldTile>();
        if (!tile) continue;
        engine::Ref<FieldTile>* cell = Cell(tile->tileX, tile->tileY);
        // The first child to claim an index keeps it. A null cell means the index lies outside the
        // table, and the warning below tells the two cases apart.
        if (!cell || cell->get()) {
            engine::Log::Warning(
                "battle board " + Describe(object()) + ": tile " + Describe(child) + " at " + tile->index().ToString() +
                (cell ? " repeats a taken index" : " lies outside the board's table") + "; it is removed");
            engine::Destroy(child);
            continue;
        }
        *cell = tile;
        tile->field = this;
    }
}

// Each accepted stack is put on its tile before the next one is checked, so the check for a free
// tile sees those placed earlier. Inactive stacks are passed over and not removed.
void Field::AssignStacks() {
    for (CreatureStack* stack : engine::Engine::current().FindComponents<CreatureStack>()) {
        if (!stack->isActiveAndEnabled()) continue;
        const engine::Vec3 p = stack->transform().position();
        FieldTile* tile = GetTileAtPosition(p.xy());
        std::string refusal;
        // The order matters: the tile is known to exist before it is asked whether it is free, and
        // only the first reason is reported.
        if (!stack->player()) refusal = "has no player";
        else if (!tile) refusal = "stands off the board";
        else if (!tile->IsFreeForObject(stack))
            refusal = "stands on tile " + tile->index().ToString() + ", which is taken";
        if (!refusal.empty()) {
            engine::Log::Warning("battle board: stack " + Describe(stack->object()) + " " + refusal +
                                 "; it is removed from the battle");
            engine::Destroy(stack->object());
            continue;
        }
        AssignStackToTile(stack, tile);
    }
}

void Field::AssignStackToTile(CreatureStack* stack, FieldTile* tile) {
    if (!stack || !tile) {
        engine::Log::Warning("battle board: a stack cannot be put on " + std::string(tile ? "no stack" : "no tile"));
        return;
    }
    const engine::Vec3 p = tile->transform().position();
    // The stack stands on whole units, so a tile at x 12.6 puts it at 13. The creature's depth is
    // taken from the rounded y as well.
    const float x = std::nearbyint(p.x), y = std::nearbyint(p.y);
    stack->transform().SetPosition({x, y, StackZ});
    stack->SetCreatureZ(GetZForY(y));
    // The old tile is cleared only if it still names this stack, so a stack that has since taken
    // it is not wiped out.
    if (FieldTile* previous = stack->tile(); previous && previous != tile && previous->creature == stack)
        previous->creature = nullptr;
    tile->creature = stack;
    // Replaces the whole list, so the stack holds exactly this one tile whatever it held before.
    stack->tiles().assign(1, engine::Ref<FieldTile>(tile));
}

void Field::AssignPlaceables(engine::Object* container) {
    if (!container) return;
    auto placeables = container->GetComponentsInChildren<Placeable>();
    if (placeables.empty()) return;
    std::vector<IntVector2> offsets;
    offsets.reserve(2);
    for (Placeable* placeable : placeables) {
        if (!placeable->isActiveAndEnabled()) continue;
        // One list serves all the placeables to spare an allocation for each, and it is emptied so
        // that the offsets of one do not carry over to the next.
        offsets.clear();
        FieldTile* tile = GetTileAtPosition(placeable->transform().position().xy());
        if (!tile)
            engine::Log::Warning("battle board: placeable " + Describe(placeable->object()) +
                                 " stands off the board and holds no tile");
        AssignPlaceable(placeable, tile, offsets);
    }
}

void Field::AssignPlaceable(Placeable* placeable, FieldTile* tile) {
    std::vector<IntVector2> offsets;
    offsets.reserve(2);
    AssignPlaceable(placeable, tile, offsets);
}

void Field::AssignPlaceable(Placeable* placeable, FieldTile* tile, std::vector<IntVector2>& offsetsCache) {
    if (!placeable || !tile) return;
    // The tile's own board decides the position and the neighbours; this board stands in only for
    // a tile that has none.
    Field* board = tile->field.get();
    if (!board) board = this;
    placeable->transform().SetPosition(board->GetPositionAtIndex(tile->tileX, tile->tileY));
    placeable->FillOccupiedTiles(offsetsCache);
    // Offsets count from the anchor tile: from (4, 2), an offset of (1, 0) covers (5, 2). Those
    // that fall off the board are skipped, so a placeable at the edge holds only the tiles that
    // exist.
    for (IntVector2 offset : offsetsCache)
        if (FieldTile* covered = board->GetTileAtIndex(tile->index() + offset)) covered->AttachPlaceable(placeable);
}

}  // namespace Kestrava
