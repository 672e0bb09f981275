// A trail behind a moving object: the positions of the last `time` seconds drawn as a strip that narrows and
// fades towards its end. Switched on and off with its enabled flag.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/renderer.h"

namespace engine {

class TrailRenderer final : public Renderer {
public:
    ~TrailRenderer() override;
    void Fields(FieldSet& f) override;
    void Awake() override;
    void LateUpdate() override;

    // Forgets the points laid so far.
    void Clear();
    int positionCount() const { return static_cast<int>(points_.size()); }

    const Mesh* renderMesh() const override;
    // A strip between two points or more, without making it.
    bool HasDrawing() const override { return points_.size() >= 2 && sharedMaterialAt(0); }
    bool meshInWorldSpace() const override { return true; }

    float time = 0.5f;
    float startWidth = 8;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 2;
    bool emitting = true;

private:
    struct Point {
        Vec2 position;
        double born;
    };
    std::vector<Point> points_;
    double now_ = 0;
    Ref<Mesh> mesh_;
};

}  // namespace engine
