// RangePerimeter: the dotted orange outline of an action's reach, drawn around every tile within `range`
// steps of the acting stack while the player chooses a target. It finds the outer sides of the hex disc
// (sides that face off the board are left out), links them into chains that run along the outline, and puts
// a dot every 20 units or so along each chain: an open chain (the disc cut by the board's edge) gets a dot
// at both of its ends, a closed loop spaces its dots evenly all round.
//
// The outline is one object "Perimeter" under the board, its dots "Dot" objects under it, drawn with the
// "dot" sprite of the board's tile bundle. The choosing state shows it for the selected action (ShowFor)
// and clears it when its run ends; a new outline replaces the old one.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "framework/int_vector2.h"

namespace engine {
class Object;
}

namespace Kestrava {

class ActionBase;
class BattleScene;
class Field;
class UtilityMap;

using VoTech::IntVector2;

class RangePerimeter {
public:
    // One side of one rim tile: which side (an index into the six directions; -1 once drawn) and its
    // neighbours along the outline (-1 for none).
    struct PerimeterSegment {
        IntVector2 tile;
        std::int32_t direction = -1;
        std::int32_t prev = -1;
        std::int32_t next = -1;
    };
    // One chain of the last outline: closed or open, its length and its dots.
    struct Chain {
        bool closed = false;
        std::int32_t sides = 0;
        float length = 0;
        std::int32_t dots = 0;
    };

    static constexpr float DotSpacing = 20;
    static constexpr engine::Color DotColor{1, 0.4f, 0, 1};
    static constexpr float DotOpacity = 0.8f;
    static constexpr engine::Vec3 DrawingPosition{0, 0, -0.1f};
    static constexpr const char* DotSprite = "dot";

    RangePerimeter() = default;
    RangePerimeter(const RangePerimeter&) = delete;
    RangePerimeter& operator=(const RangePerimeter&) = delete;
    ~RangePerimeter();

    // Outlines the reach of the action around its owner when the action asks for an outline (a limited
    // range without a minimum, smaller than the board one way or the other). True when an outline shows.
    bool ShowFor(BattleScene& scene, ActionBase* action);
    // Draws the outline of the disc of `range` steps around `center` on the battle's board, borrowing one of
    // the battle's scratch grids.
    void BuildPerimeter(BattleScene& scene, IntVector2 center, std::int32_t range);
    // The same on a board with a scratch grid of the board's size (all clear; it is handed back clear).
    void BuildPerimeter(Field& field, UtilityMap& utilityMap, IntVector2 center, std::int32_t range);
    // Removes the drawing, if any.
    void Clear();

    // The drawing of the last outline while it stands, else null.
    engine::Object* drawing() const;
    // The world points of the last outline's dots, and its chains, in the order they were drawn.
    const std::vector<engine::Vec3>& dots() const { return dots_; }
    const std::vector<Chain>& chains() const { return chains_; }
    // The scratch list of sides (kept between outlines) and the entries in use (0 between outlines).
    std::size_t sideCapacity() const { return sides_.size(); }
    std::int32_t sideCount() const { return count_; }

private:
    // Steps 1-2: the outer sides of the disc, linked along the outline.
    void FindSides(const Field& field, UtilityMap& utilityMap, IntVector2 center, std::int32_t range);
    void AddSide(IntVector2 tile, std::int32_t direction);
    void LinkAcross(const Field& field, const UtilityMap& utilityMap, std::int32_t side);
    // The side of `tile` facing `direction`, found from the tile's first side; -1 when it has none.
    std::int32_t SideOf(const UtilityMap& utilityMap, IntVector2 tile, std::int32_t direction) const;
    // Steps 5-6: each chain once, its dots placed.
    void PlaceDots(const Field& field);
    void TraceChain(const Field& field, std::int32_t from);

    std::vector<PerimeterSegment> sides_;
    std::int32_t count_ = 0;
    // The chain being drawn: its sides and their directions, in order.
    std::vector<PerimeterSegment> chain_;
    std::vector<engine::Vec3> dots_;
    std::vector<Chain> chains_;
    engine::Ref<engine::Object> drawing_;
};

}  // namespace Kestrava
