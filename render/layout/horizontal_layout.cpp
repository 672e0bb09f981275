// Horizontal rows of children.
#include "render/layout/horizontal_layout.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/renderer.h"
#include "render/core/vo_math.h"
#include "render/layout/sprite_area_source.h"

namespace VoTech {
namespace {

// Places measurable children side by side in child order and then moves the whole row by a share
// of its length. Measuring gives each child a world centre and half width, which both the gap
// snapshot and the layout pass work from. The automatic variant takes its snapshot on waking,
// waits for an Update, lays out in LateUpdate and then disables itself. Snapping rounds to a
// multiple of the scale, and a scale of practically zero skips it to avoid dividing by zero.
float SnapToScale(float value, float scale) {
    if (std::fabs(scale) > std::numeric_limits<float>::denorm_min())
        return VoMath::RoundHalfEven(value / scale) * scale;
    return value;
}

}  // namespace

std::vector<VoHorizontalLayout::Extent> VoHorizontalLayout::MeasureChildren() const {
    std::vector<Extent> out;
    engine::Object* own = object();
    for (std::size_t i = 0; i < own->childCount(); ++i) {
        engine::Object* child = own->child(i);
        const engine::Transform& t = child->transform();
        if (auto* sprite = child->GetComponent<IVoSpriteAreaSource>()) {
            engine::Rect area = sprite->GetSpriteArea();
            out.push_back({child, t.position().x + (area.x + area.width / 2), area.width / 2 * t.worldScale().x});
        } else if (auto* renderer = child->GetComponent<engine::Renderer>()) {
            engine::Bounds b = renderer->bounds();
            out.push_back({child, b.center.x, b.extents.x});
        } else {
            engine::Log::Warning(own->name() + ": layout child " + child->name() +
                                 " has neither a sprite nor a renderer; skipped");
        }
    }
    return out;
}

std::optional<std::vector<float>> VoHorizontalLayout::Snapshot() const {
    auto children = MeasureChildren();
    if (children.size() < 2) return std::nullopt;
    std::vector<float> gaps(children.size() - 1);
    for (std::size_t i = 1; i < children.size(); ++i) {
        float left = children[i].center - children[i].halfWidth;
        float previousRight = children[i - 1].center + children[i - 1].halfWidth;
        gaps[i - 1] = left - previousRight;
    }
    return gaps;
}

void VoHorizontalLayout::Layout(const std::vector<float>* spaces, float anchor) {
    // All extents are taken before any child moves, so the loop below works from the old edges.
    auto children = MeasureChildren();
    const std::size_t n = children.size();
    float x = transform().position().x;
    const float s = transform().worldScale().x;
    std::size_t k = 0;
    // The n > 0 test keeps n - 1 from wrapping around on an empty row; no gap is added after the
    // last child.
    if (spaces && n > 0) k = std::min(spaces->size(), n - 1);
    float total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Extent& e = children[i];
        engine::Transform& t = e.child->transform();
        engine::Vec3 p = t.position();
        float left = e.center - e.halfWidth;
        // Moving by the distance between wanted and measured left edge keeps a child's pivot
        // offset, wherever its pivot lies.
        t.SetPosition({SnapToScale(p.x + (x - left), s), p.y, p.z});
        float width = 2 * e.halfWidth;
        x += width;
        total += width;
        if (i < k) {
            x += s * (*spaces)[i];
            total += s * (*spaces)[i];
        }
    }
    // With scale 1, x 0, widths 2 and 4 and a gap of 1, the total is 7; anchor -0.5 gives -3.5,
    // which rounds half to even to -4, so the row starts at -4.
    const float shift = SnapToScale(total * anchor, s);
    for (Extent& e : children) {
        engine::Transform& t = e.child->transform();
        engine::Vec3 p = t.position();
        t.SetPosition({p.x + shift, p.y, p.z});
    }
}

void VoAutoHorizontalLayout::Awake() { snapshot_ = Snapshot(); }

void VoAutoHorizontalLayout::Update() { started_ = true; }

void VoAutoHorizontalLayout::LateUpdate() {
    if (!started_) return;
    Layout(nullptr);
    SetEnabled(false);
}

void VoAutoHorizontalLayout::Layout(const std::vector<float>* spaces) {
    // Explicit gaps win over the snapshot; with neither, the children are placed edge to edge.
    const std::vector<float>* gaps = spaces ? spaces : (snapshot_ ? &*snapshot_ : nullptr);
    Layout(gaps, alignment == engine::TextAlignment::Center ? -0.5f : 0.0f);
}

}  // namespace VoTech
