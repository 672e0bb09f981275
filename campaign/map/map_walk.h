// The arithmetic of the hero's walk along the roads: the speed factor of a route and the walk along one
// road's polyline, forwards from its first node or backwards from its second, frame by frame.
#pragma once

#include <cstddef>
#include <vector>

#include "campaign/map/map_graph.h"
#include "engine/core/math.h"

namespace Kestrava {

// The pad walks twice as fast.
constexpr float kGamepadWalkFactor = 2;

// The speed factor for a route of `nodes` nodes: 1 below `speedupNodeCount`, then 0.2 more for every node
// from the count on, at most `maxSpeedup`; doubled for a walk started with the pad.
float RouteSpeedFactor(std::size_t nodes, int speedupNodeCount, float maxSpeedup, bool gamepad);

// The walk along one road towards one of its ends. The distance given to Advance is what the hero has walked
// on this road so far (what was carried over from the road before included); he advances point by point
// while it exceeds the length of the segments passed, and stands on the last segment entered, back from its
// end by what is left. Segments of length 0 are passed without dividing by zero.
class RoadWalker {
public:
    // `origin` is the position of the road's first node (`from`); backwards walks from `to` to `from`.
    RoadWalker(const std::vector<engine::Vec2>& path, engine::Vec2 origin, bool backwards);

    struct Step {
        engine::Vec2 position;
        bool turned = false;     // a new segment was entered: face `direction`
        engine::Vec2 direction;  // of the last segment entered
        bool arrived = false;    // the last point was passed: `position` is the far end
        float overshoot = 0;     // the distance beyond the end, carried to the next road
    };
    Step Advance(float distance);

    bool backwards() const { return backwards_; }
    float roadDistance() const { return roadDistance_; }

private:
    engine::Vec2 Point(std::size_t k) const;

    const std::vector<engine::Vec2>* path_;
    engine::Vec2 origin_;
    bool backwards_;
    std::size_t index_ = 0;  // in walking order: the point the hero walks towards
    float roadDistance_ = 0;
    float segmentLength_ = 0;
};

}  // namespace Kestrava
