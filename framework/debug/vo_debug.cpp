// The label overlay and debug boxes.
#include "framework/debug/vo_debug.h"

#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/debug_draw.h"

namespace VoTech {
namespace {

// Collects text labels from static calls and paints them in an overlay callback that is connected
// on awake and cut on destroy. The label list is created by the first label and is kept across
// frames, so a label is drawn again in each pass until it is cleared. Each pass measures new
// lines, finds the label's anchor on the screen and stacks its lines around it. Debug boxes bypass
// all this and go straight out as lines.
const std::vector<VoDebug::Label>& NoLabels() {
    static const std::vector<VoDebug::Label> none;
    return none;
}

}  // namespace

engine::Color VoDebug::LabelColor(engine::Color c) {
    // Only a colour with all four parts near zero counts as unset: opaque black has a squared
    // length of 1 and stays black.
    const float squared = c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a;
    return squared < 9.9999994e-11f ? engine::Color::White() : c;
}

void VoDebug::DoAwake() {
    overlay_ = engine::DebugDraw::AddOverlay([this](engine::Overlay& overlay) { DrawLabels(overlay); });
}

// The overlay callback holds this pointer, so it must not outlive the component.
void VoDebug::DoDestroy() { overlay_.Disconnect(); }

void VoDebug::DrawLabel(std::string_view text, engine::Vec3 position, engine::Color color) {
    VoDebug* debug = current();
    if (!debug) return;
    if (!debug->labels_) debug->labels_.emplace();
    debug->labels_->push_back(Label{position, {}, false, {Content{std::string(text), LabelColor(color), {}}}});
}

void VoDebug::AppendLabel(std::string_view text, engine::Object* transform, engine::Color color) {
    if (!transform) return;
    VoDebug* debug = current();
    if (!debug) return;
    if (!debug->labels_) debug->labels_.emplace();
    for (Label& label : *debug->labels_) {
        // Testing follows keeps labels at fixed world points from being picked up here.
        if (label.follows && label.transform.get() == transform) {
            label.content.push_back(Content{std::string(text), LabelColor(color), {}});
            return;
        }
    }
    debug->labels_->push_back(Label{{}, transform, true, {Content{std::string(text), LabelColor(color), {}}}});
}

void VoDebug::ClearLabels() {
    VoDebug* debug = current();
    if (debug && debug->labels_) debug->labels_->clear();
}

void VoDebug::DrawBox(engine::Vec3 center, float width, float height, engine::Color color) {
    const float l = center.x - width / 2, r = center.x + width / 2;
    const float b = center.y - height / 2, t = center.y + height / 2;
    const float z = center.z;
    engine::DebugDraw::Line({l, b, z}, {r, b, z}, color);
    engine::DebugDraw::Line({r, b, z}, {r, t, z}, color);
    engine::DebugDraw::Line({r, t, z}, {l, t, z}, color);
    engine::DebugDraw::Line({l, t, z}, {l, b, z}, color);
}

void VoDebug::SetGuiCamera(engine::Camera* camera) { guiCamera_ = camera; }

engine::Camera* VoDebug::guiCamera() const {
    if (engine::Camera* set = guiCamera_.get()) return set;
    return engine::Camera::main();
}

// Returns a reference in either case; the shared empty list stands in until a first label is made.
const std::vector<VoDebug::Label>& VoDebug::labels() const { return labels_ ? *labels_ : NoLabels(); }

void VoDebug::DrawLabels(engine::Overlay& overlay) {
    engine::Camera* gui = guiCamera();
    // The interface camera is required even when every label follows an object.
    if (!gui || !labels_) return;
    const float screenHeight = static_cast<float>(overlay.screen().height);
    for (Label& label : *labels_) {
        float total = 0;
        for (Content& line : label.content) {
            // Measured once and kept, which holds because a line's text and the font size do not
            // change after it is added.
            if (!line.size) line.size = overlay.Measure(line.content, kFontSize);
            total += line.size->y;
        }
        engine::Vec3 anchor;
        if (engine::Object* followed = label.transform.get()) {
            engine::Camera* seeing = nullptr;
            // The first camera in the list whose Culls accepts the object's layer places the
            // label; later ones are not asked.
            for (engine::Camera* camera : engine::Camera::allCameras()) {
                if (camera->Culls(followed->layer())) {
                    seeing = camera;
                    break;
                }
            }
            // With no such camera the label is left out of this pass but stays in the list.
            if (!seeing) continue;
            anchor = seeing->WorldToScreenPoint(followed->transform().position());
        } else {
            anchor = gui->WorldToScreenPoint(label.position);
        }
        // Interface rows grow downwards: the block is centred on the anchor.
        float top = screenHeight - anchor.y - total * 0.5f;
        for (const Content& line : label.content) {
            const engine::Rect rect{anchor.x - line.size->x * 0.5f, top, line.size->x, line.size->y};
            overlay.Box(rect, engine::Color::Black());
            overlay.Text(rect, line.content, line.color, kFontSize);
            top += line.size->y;
        }
    }
}

}  // namespace VoTech
