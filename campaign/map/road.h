// Road: the way between two nodes. Its polyline (`bakedPath`, relative to `from`, and `bakedLength`) is baked
// from its shape: one straight segment, or cubic Bézier pieces from `from` through its midpoints to `to`
// with the tangents `a` (at the start) and `b` (at the end). Roads are walked both ways. While visible it
// shows a centred row of the map's road dots, fading in.
//
// A road without a baked path is baked as it wakes.
#pragma once

#include <vector>

#include "campaign/map/road_path.h"
#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/core/scene_builder.h"

namespace Kestrava {

class Node;
class WorldMapOpacityController;

// An authored midpoint of a Bézier road.
struct RoadBezierMidpoint : RoadMidpoint {
    void Fields(engine::FieldSet& f) { f("offset", offset)("tangent", tangent); }
};

// What the rows of dots are made of: the dot's template, its spacing and the padding at each end.
struct RoadDotStyle {
    const engine::Template* prototype = nullptr;
    float spacing = 16;
    float padding = 8;
};

class Road : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Awake() override;

    // Bakes the polyline from the shape and the two nodes' positions.
    void BakePath();
    std::vector<engine::Vec2> MakePath() const;
    RoadShape shape() const;

    bool isVisible() const { return isVisible_; }
    void SetVisible(bool value, const RoadDotStyle& style);
    void SetDots(bool show, const RoadDotStyle& style);
    std::size_t dotCount() const { return dots_.size(); }

    engine::Ref<Node> from;
    engine::Ref<Node> to;
    bool isBezier = false;
    std::vector<RoadBezierMidpoint> midpoints;
    engine::Vec2 a{0, 0};
    engine::Vec2 b{0, 0};
    std::vector<engine::Vec2> bakedPath;
    float bakedLength = 0;

private:
    bool isVisible_ = false;
    std::vector<engine::Ref<engine::Object>> dots_;
    engine::Ref<WorldMapOpacityController> opacityController_;
};

}  // namespace Kestrava
