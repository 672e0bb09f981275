// Orthographic cameras. Each draws the renderers on the layers of its culling mask, far to near by world z;
// cameras draw in order of depth (then of creation). Screen points are in pixels from the lower left corner.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/math.h"
#include "engine/graphics/graphics_types.h"

namespace engine {

class Camera final : public Component {
public:
    ~Camera() override;
    void Fields(FieldSet& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Half the height of the view in world units.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Width over height: the screen's unless set.
    float aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }

    std::uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    bool Culls(int layer) const { return (cullingMask_ & LayerBit(layer)) != 0; }
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    CameraClearFlags clearFlags() const { return clear_; }
    void SetClearFlags(CameraClearFlags flags) { clear_ = flags; }

    // The visible rectangle in world units.
    Rect viewRect() const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The z of the screen point is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    // Enabled cameras on active objects, by depth then by creation.
    static std::vector<Camera*> allCameras();
    // The first camera tagged "MainCamera"; without one, the first camera of the list (null when none).
    static Camera* main();

private:
    float orthographicSize_ = 384;
    float aspect_ = 0;
    std::uint32_t cullingMask_ = kEverythingMask;
    float depth_ = 0;
    Color background_{0.1f, 0.1f, 0.12f, 1};
    CameraClearFlags clear_ = CameraClearFlags::SolidColor;
};

}  // namespace engine
