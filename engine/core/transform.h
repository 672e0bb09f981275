// Transforms: an object's position, scale and rotation about z relative to its parent.
#pragma once

#include "engine/core/core_types.h"
#include "engine/core/math.h"

namespace engine {

// Position, scale and rotation about z of an object relative to its parent. Smaller z is nearer. A turn about
// the local y axis (a coin spinning on its edge) is applied before the scale and the turn about z: seen from
// the camera it narrows the object along its own x by the cosine of the angle.
class Transform {
public:
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    // Degrees, counter-clockwise.
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    // Degrees about the local y axis.
    float localRotationY() const { return localRotationY_; }
    void SetLocalRotationY(float degrees) { localRotationY_ = degrees; }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    // The product of the scales up the hierarchy (rotation ignored).
    Vec3 worldScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Object* object() const { return owner_; }
    Object* parent() const;

private:
    friend class Object;
    explicit Transform(Object* owner) : owner_(owner) {}
    Object* owner_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    float localRotationY_ = 0;
};

}  // namespace engine
