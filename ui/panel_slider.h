// PanelSlider: the horizontal drag of a swipeable panel. A touch that begins in its area becomes a candidate;
// once it has moved more than `grabOffset` to either side (a vertical swipe never does) it is the drag: the
// slider owns it alone (other components stop seeing it), unless `onStart` refuses it. While dragging it
// reports the touch's horizontal travel through `onOffset`, and when the touch ends, is cancelled or the
// slider is switched off, the last travel through `onOffset` and `onStop`.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/math.h"
#include "framework/input/vo_touch_info.h"

namespace VoTech {

class VoInputLayer;

class PanelSlider final : public engine::Component {
public:
    using StartHandler = std::function<bool(PanelSlider*)>;
    using OffsetHandler = std::function<void(PanelSlider*, float)>;

    void Fields(engine::FieldSet& f) override { f("touchArea", touchArea)("grabOffset", grabOffset); }
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The layer of a TouchLayerArea on the slider's object or above it, else the ground layer.
    VoInputLayer* touchLayer() const;
    bool grabbed() const { return static_cast<bool>(currentTouch_); }
    // The drag's travel along x from where the touch began; 0 without a drag.
    float offset() const;
    std::size_t candidateCount() const { return touches_.size(); }

    engine::Rect touchArea{0, 0, 0, 0};
    float grabOffset = 25;
    StartHandler onStart;
    OffsetHandler onStop;
    OffsetHandler onOffset;

private:
    // Follows the drag; true while it goes on.
    bool ProcessCurrent();
    // Drops finished candidates and takes the first that has moved far enough sideways.
    void ScanCandidates();
    void ReleaseCandidates();
    void CollectCandidates(VoInputLayer& layer);
    void Report(const OffsetHandler& handler, float value);

    std::vector<VoTouchRef> touches_;
    VoTouchRef currentTouch_;
    engine::Vec2 center_{0, 0};
};

}  // namespace VoTech
