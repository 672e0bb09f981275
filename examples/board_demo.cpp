// The demo battle board.
#include "examples/board_demo.h"

#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "model/board/board.h"
#include "model/board/field.h"
#include "model/board/field_tile.h"
#include "model/board/hex.h"
#include "render/render.h"

namespace Kestrava::Examples {
namespace {

using Kestrava::FieldTileAccent;
using VoTech::IntVector2;

// Colours the board's tiles once at the start and then moves a hover border with the mouse. Start
// finds the Field on the same object and keeps it in field_, which Update uses to turn the mouse
// position into a tile; Hover remembers the last tile in hovered_. Tile positions arrive as float
// vectors and are rounded to the nearest index, halves away from zero: 2.5 becomes 3.
IntVector2 BoardIndex(engine::Vec2 v) {
    return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))};
}

}  // namespace

void DemoBoard::Fields(engine::FieldSet& f) {
    f("selected", selected)("moveRange", moveRange)("enemies", enemies)("halfEnemies", halfEnemies)("allies", allies);
}

void DemoBoard::Start() {
    field_ = object()->GetComponent<Kestrava::Field>();
    Kestrava::Field* field = field_.get();
    // Without a Field the error is logged once, and Update returns early each frame because field_
    // stays null.
    if (!field) {
        engine::Log::Error("the demo board has no Field");
        return;
    }
    const IntVector2 centre = BoardIndex(selected);
    int moves = 0;
    // Indexes without a tile are skipped, so moves counts real tiles only, the selected one
    // included.
    for (IntVector2 index : Kestrava::Hex::Disc(centre, moveRange))
        if (Kestrava::FieldTile* tile = field->GetTileAtIndex(index)) {
            tile->SetAccent(index == centre ? FieldTileAccent::Selected : FieldTileAccent::Move);
            ++moves;
        }
    int targets = 0;
    auto mark = [&](const std::vector<engine::Vec2>& tiles, FieldTileAccent accent) {
        for (engine::Vec2 v : tiles)
            if (Kestrava::FieldTile* tile = field->GetTileAtIndex(BoardIndex(v))) {
                tile->SetAccent(accent);
                ++targets;
            }
    };
    // The order matters for a tile in several lists: its last SetAccent call comes from the latest
    // list, and targets counts it once per list. All three run after the move range, so a target
    // within reach gets its own accent last.
    mark(enemies, FieldTileAccent::Enemy);
    mark(halfEnemies, FieldTileAccent::EnemyHalf);
    mark(allies, FieldTileAccent::Ally);
    engine::Log::Info("board of " + std::to_string(field->tiles().size()) + " tiles: " + std::to_string(moves) +
                      " in reach, " + std::to_string(targets) + " targets");
}

void DemoBoard::Update() {
    Kestrava::Field* field = field_.get();
    engine::Input* input = engine::Input::instance();
    engine::Camera* camera = engine::Camera::main();
    if (!field || !input || !camera || !input->mousePresent()) return;
    const engine::Vec2 mouse = input->mousePosition();
    const engine::Vec3 world = camera->ScreenToWorldPoint({mouse.x, mouse.y, 0});
    // A null tile is passed on too, so that leaving the board clears the border.
    Hover(field->GetTileAtPosition(world.xy()));
}

void DemoBoard::Hover(Kestrava::FieldTile* tile) {
    // Update calls this every frame; without this exit the border would be set and a line logged
    // each time. Null also equals the initial null, so nothing is logged before the first tile is
    // entered.
    if (hovered_.get() == tile) return;
    if (Kestrava::FieldTile* old = hovered_.get()) old->SetBorder(Kestrava::FieldTileBorder::None);
    hovered_ = tile;
    if (tile) tile->SetBorder(Kestrava::FieldTileBorder::Hover);
    engine::Log::Info(tile ? "board hover " + tile->index().ToString() : std::string("board hover none"));
}

void RegisterBoardDemo() {
    VoTech::RegisterRenderComponents();
    Kestrava::RegisterBoardComponents();
    engine::ComponentRegistry::Register<DemoBoard>("DemoBoard");
}

}  // namespace Kestrava::Examples
