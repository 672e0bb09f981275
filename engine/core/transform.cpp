/*
 * Converts points between an object's space and the world through its chain of parents.
 * TransformPoint applies one level and recurses upward; InverseTransformPoint recurses to the top
 * first and undoes the levels on the way back. Results are worked out on each call, so a change to
 * a parent shows at once.
 */
#include "engine/core/transform.h"

#include <cmath>
#include <numbers>

#include "engine/core/object.h"

namespace engine {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), sn = std::sin(r);
    return {v.x * c - v.y * sn, v.x * sn + v.y * c};
}

// How much a turn about y leaves of the x axis, as the camera sees it.
float YTurnWidth(float degrees) {
    if (degrees == 0) return 1;
    return std::cos(degrees * std::numbers::pi_v<float> / 180.0f);
}

}  // namespace

Object* Transform::parent() const { return owner_->parent(); }

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale comes before the turn: (1, 0) with scale 2, rotation 90 and position (5, 0) becomes
    // (2, 0), then (0, 2), then (5, 2).
    Vec2 scaled{local.x * YTurnWidth(localRotationY_) * localScale_.x, local.y * localScale_.y};
    Vec2 p = Rotate(scaled, localRotation_) + localPosition_.xy();
    Vec3 out{p.x, p.y, localPosition_.z + local.z * localScale_.z};
    if (Object* up = parent()) return up->transform().TransformPoint(out);
    return out;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = world;
    if (Object* up = parent()) inParent = up->transform().InverseTransformPoint(world);
    Vec2 p = Rotate(inParent.xy() - localPosition_.xy(), -localRotation_);
    // An axis flattened to exactly 0 cannot be undone and gives 0 instead of a division by zero.
    auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {divide(p.x, localScale_.x * YTurnWidth(localRotationY_)), divide(p.y, localScale_.y),
            divide(inParent.z - localPosition_.z, localScale_.z)};
}

Vec3 Transform::position() const {
    // localPosition_ is already in the parent's space, so this object's own scale and rotation
    // play no part.
    if (Object* up = parent()) return up->transform().TransformPoint(localPosition_);
    return localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    if (Object* up = parent()) localPosition_ = up->transform().InverseTransformPoint(world);
    else localPosition_ = world;
}

float Transform::rotation() const {
    float r = localRotation_;
    // The sum is not wrapped: 270 under 180 gives 450.
    for (Object* up = parent(); up; up = up->parent()) r += up->transform().localRotation_;
    return r;
}

Vec3 Transform::worldScale() const {
    Vec3 s = localScale_;
    for (Object* up = parent(); up; up = up->parent()) {
        Vec3 u = up->transform().localScale_;
        s = {s.x * u.x, s.y * u.y, s.z * u.z};
    }
    return s;
}

}  // namespace engine
