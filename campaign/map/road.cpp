/*
 * Turns a road's shape into a polyline and lays a row of dots along it while the road is visible.
 * The path must be baked before dots can be shown, since both their distances and their places
 * come from it. All dots share one opacity controller, made with the row and destroyed with it.
 */
#include "campaign/map/road.h"

#include "campaign/map/node.h"
#include "campaign/map/world_map_opacity_controller.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "render/sprites/sprite.h"

namespace Kestrava {

void Road::Fields(engine::FieldSet& f) {
    f("from", from)("to", to)("isBezier", isBezier)("midpoints", midpoints)("a", a)("b", b)("bakedPath", bakedPath)(
        "bakedLength", bakedLength);
}

void Road::Awake() {
    if (bakedPath.size() < 2 && from && to) BakePath();
}

RoadShape Road::shape() const {
    RoadShape s{isBezier, {}, a, b};
    s.midpoints.assign(midpoints.begin(), midpoints.end());
    return s;
}

std::vector<engine::Vec2> Road::MakePath() const {
    // A single point marks a road that lacks an end; Awake and SetDots both treat fewer than two
    // points as no path.
    if (!from || !to) return {{0, 0}};
    // The end is given relative to the start: nodes at (10, 5) and (40, 45) give (30, 40).
    return MakeRoadPath(shape(), to->position() - from->position());
}

void Road::BakePath() {
    bakedPath = MakePath();
    bakedLength = PathLength(bakedPath);
}

void Road::SetVisible(bool value, const RoadDotStyle& style) {
    // SetDots adds to the row it has, so without this check a repeated show would lay a second set
    // of dots.
    if (value == isVisible_) return;
    isVisible_ = value;
    SetDots(value, style);
}

void Road::SetDots(bool show, const RoadDotStyle& style) {
    if (!style.prototype || style.prototype->empty()) return;
    if (!show) {
        if (dots_.empty()) return;
        for (const engine::Ref<engine::Object>& dot : dots_)
            if (dot) engine::Destroy(dot.get());
        dots_.clear();
        if (WorldMapOpacityController* oc = opacityController_.get()) engine::Destroy(oc);
        opacityController_ = {};
        return;
    }
    if (bakedPath.size() < 2) return;
    if (!opacityController_) {
        WorldMapOpacityController* oc = object()->AddComponent<WorldMapOpacityController>();
        // The start opacity is set before Start, so that the row begins at 0 and the SetOpacity(1)
        // at the end fades it in.
        oc->startOpacity = 0;
        oc->Start();
        opacityController_ = engine::Ref<WorldMapOpacityController>(oc);
    }
    // The baked points are relative to the start node, so its position is added back to each dot.
    const engine::Vec2 origin = from ? from->position() : transform().position().xy();
    const float z = transform().position().z;
    for (float t : RoadDotDistances(bakedLength, style.spacing, style.padding)) {
        const engine::Vec2 p = origin + PointAtDistance(bakedPath, t);
        engine::Object* dot = engine::Engine::current().Instantiate(*style.prototype, engine::Vec3(p, z), object());
        if (!dot) continue;
        dot->transform().SetLocalRotation(0);
        dots_.emplace_back(dot);
        if (VoTech::VoSprite* sprite = dot->GetComponent<VoTech::VoSprite>())
            sprite->opacityController = engine::Ref<VoTech::VoOpacityController>(opacityController_.get());
    }
    opacityController_->SetOpacity(1);
}

}  // namespace Kestrava
