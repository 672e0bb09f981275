// The demo battle board: a board of the missions' size that lights the move range around a chosen tile and
// marks enemies, a half-damage target and allies, while the hover border follows the mouse over the tiles.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"

namespace Kestrava {
class Field;
class FieldTile;
}  // namespace Kestrava

namespace Kestrava::Examples {

// On the board's object, beside its Field. Tiles are diagonal indexes ([x, y]). Logs "board hover (x, y)"
// or "board hover none" whenever the hovered tile changes.
class DemoBoard final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void Update() override;

    // The tile under the mouse, or null.
    Kestrava::FieldTile* hovered() const { return hovered_.get(); }

    engine::Vec2 selected;
    int moveRange = 2;
    std::vector<engine::Vec2> enemies;
    std::vector<engine::Vec2> halfEnemies;
    std::vector<engine::Vec2> allies;

private:
    void Hover(Kestrava::FieldTile* tile);

    engine::Ref<Kestrava::Field> field_;
    engine::Ref<Kestrava::FieldTile> hovered_;
};

void RegisterBoardDemo();

}  // namespace Kestrava::Examples
