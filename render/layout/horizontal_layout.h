// VoHorizontalLayout lines its children up left to right, edge to edge with optional gaps, snapped to its own
// scale; VoAutoHorizontalLayout keeps the gaps authored between the children and lays the row out once, late
// in its first frame, after the children have sized themselves.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/graphics/graphics_types.h"

namespace VoTech {

class VoHorizontalLayout : public engine::Component {
public:
    // The gaps between neighbouring children (left edge of one minus right edge of the one before), in world
    // units; nothing with fewer than two children.
    std::optional<std::vector<float>> Snapshot() const;
    // Lays the children out from the layout's x; anchor 0 starts the row there, -0.5 centres it, -1 ends it.
    // Gaps beyond the children are ignored; missing ones leave children edge to edge.
    void Layout(const std::vector<float>* spaces, float anchor);
    void LayoutLeft(const std::vector<float>* spaces) { Layout(spaces, 0); }
    void LayoutCenter(const std::vector<float>* spaces) { Layout(spaces, -0.5f); }
    void LayoutRight(const std::vector<float>* spaces) { Layout(spaces, -1); }

protected:
    struct Extent {
        engine::Object* child;
        float center;
        float halfWidth;
    };
    // The children that can be measured (by an IVoSpriteAreaSource, else a renderer); the others are logged
    // and left out.
    std::vector<Extent> MeasureChildren() const;
};

class VoAutoHorizontalLayout final : public VoHorizontalLayout {
public:
    void Fields(engine::FieldSet& f) override { f("alignment", alignment); }
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    using VoHorizontalLayout::Layout;
    // With the given gaps, else the stored snapshot. Center centres the row; Left and Right both start it at
    // the layout's x.
    void Layout(const std::vector<float>* spaces);

    const std::optional<std::vector<float>>& snapshot() const { return snapshot_; }

    engine::TextAlignment alignment = engine::TextAlignment::Center;

private:
    std::optional<std::vector<float>> snapshot_;
    bool started_ = false;
};

}  // namespace VoTech
