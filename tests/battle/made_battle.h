// A battle described in code, for tests and benchmarks that want a board without a shipped mission: the
// camera, a board of 7 rows of 11 tiles (hexes 100 wide and 84 high with 44-long edges, centred on (0, 20)),
// and a root whose builder copies the battle scene and binds the two armies, each stack a builder of a
// catalogue kind standing on the tile it names (by diagonal index).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/int_vector2.h"
#include "model/board/board_geometry.h"

namespace madebattle {

struct Stack {
    std::string kind;
    int count = 1;
    VoTech::IntVector2 tile;
};

inline Kestrava::BoardShape Shape() { return {100, 84, 44, 7, 11}; }
inline engine::Vec3 Origin() { return {0, 20, 0}; }

// The scene of a battle between the hero's stacks (the left army) and the enemy's, on the board above or one
// of another shape.
inline nlohmann::json Mission(const std::vector<Stack>& hero, const std::vector<Stack>& enemy,
                              const Kestrava::BoardShape& shape = Shape()) {
    const Kestrava::BoardGeometry geometry(shape, Origin());
    const auto army = [&](const char* name, const std::vector<Stack>& stacks) {
        nlohmann::json side = {{"name", name}, {"children", nlohmann::json::array()}};
        int n = 0;
        for (const Stack& s : stacks) {
            const engine::Vec3 at = geometry.PositionAt(s.tile);
            side["children"].push_back(
                {{"name", s.kind + " " + std::to_string(++n)},
                 {"position", {at.x, at.y, 0}},
                 {"components",
                  {{{"type", "CreatureStackBuilder"}, {"creature", "Creatures/" + s.kind}, {"count", s.count}}}}});
        }
        return side;
    };
    return {{"objects",
             {{{"name", "Main Camera"},
               {"tag", "MainCamera"},
               {"position", {0, 0, -100}},
               {"components",
                {{{"type", "Camera"}, {"orthographicSize", 384}},
                 {{"type", "VoGraphicsCore"}},
                 {{"type", "BattleFieldCameraConfiguration"}, {"maxWidth", 1366}, {"maxOffset", 60}}}}},
              {{"name", "Board"},
               {"position", {Origin().x, Origin().y, Origin().z}},
               {"components",
                {{{"type", "Field"},
                  {"tileWidth", shape.tileWidth},
                  {"tileHeight", shape.tileHeight},
                  {"tileThickness", shape.tileThickness},
                  {"rows", shape.rows},
                  {"columns", shape.columns},
                  {"newFlyoutDistance", 40},
                  {"newFlyoutHeight", 90},
                  {"indicatorYStep", 24},
                  {"tilePrototype", "Battle/FieldTile"}}}}},
              {{"name", "Mission"},
               {"components",
                {{{"type", "BattleSceneBuilder"},
                  {"battleSceneTemplate", "Battle/BattleScene"},
                  {"field", {{"ref", "Board"}}},
                  {"leftArmy", {{"ref", "Mission/Hero"}}},
                  {"rightArmy", {{"ref", "Mission/Enemy"}}}}}},
               {"children", {army("Hero", hero), army("Enemy", enemy)}}}}}};
}

}  // namespace madebattle
