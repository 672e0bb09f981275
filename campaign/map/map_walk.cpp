/*
 * Works out how fast a route is walked and where on a road's polyline the hero stands for a walked
 * distance; RoadWalker keeps its place between calls, so the distances given to Advance must not
 * shrink.
 */
#include "campaign/map/map_walk.h"

#include <algorithm>

namespace Kestrava {

float RouteSpeedFactor(std::size_t nodes, int speedupNodeCount, float maxSpeedup, bool gamepad) {
    const auto n = static_cast<float>(nodes);
    float f = static_cast<long long>(nodes) < speedupNodeCount
                  ? 1.0f
                  : 1.0f + 0.2f * (n - static_cast<float>(speedupNodeCount));
    // The cap comes before the pad's factor: with a count of 4 and a cap of 2.5, 6 nodes give 1.4,
    // 12 give 2.5, and 12 with the pad give 5.
    f = std::min(f, maxSpeedup);
    return gamepad ? f * kGamepadWalkFactor : f;
}

// Keeps a pointer to the path, which must outlive the walker.
RoadWalker::RoadWalker(const std::vector<engine::Vec2>& path, engine::Vec2 origin, bool backwards)
    : path_(&path), origin_(origin), backwards_(backwards) {}

engine::Vec2 RoadWalker::Point(std::size_t k) const {
    const std::vector<engine::Vec2>& p = *path_;
    return backwards_ ? p[p.size() - 1 - k] : p[k];
}

RoadWalker::Step RoadWalker::Advance(float distance) {
    Step step;
    const std::size_t count = path_->size();
    if (count == 0) {
        step.arrived = true;
        step.position = origin_;
        return step;
    }
    while (distance > roadDistance_) {
        if (index_ + 1 >= count) {
            step.arrived = true;
            step.overshoot = distance - roadDistance_;
            step.position = origin_ + Point(count - 1);
            return step;
        }
        ++index_;
        const engine::Vec2 segment = Point(index_) - Point(index_ - 1);
        segmentLength_ = segment.Length();
        roadDistance_ += segmentLength_;
        if (segmentLength_ > 0) {
            step.turned = true;
            step.direction = segment;
        }
    }
    if (index_ == 0) {
        step.position = origin_ + Point(0);
        return step;
    }
    const engine::Vec2 at = Point(index_), before = Point(index_ - 1);
    // Points (0,0), (10,0), (10,5) and distance 12: the loop ends with roadDistance_ 15 and
    // segmentLength_ 5, back is 0.6 and the hero stands at (10,2).
    const float back = segmentLength_ > 0 ? std::clamp((roadDistance_ - distance) / segmentLength_, 0.0f, 1.0f) : 0.0f;
    step.position = origin_ + at + (before - at) * back;
    return step;
}

}  // namespace Kestrava
