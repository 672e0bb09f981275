// The layout check of a screen or a window as it is drawn: every text that shows lies inside its frame (the
// nearest object above it that draws a picture around the text's origin: the button a label names, the panel
// a title stands on), runs
// into no other text and cuts through no picture of its window (a picture either holds the text whole or
// stays clear of it), and every frame lies inside the view. Particles, which pass over everything for a
// moment, are neither texts nor pictures. Each fault is one line that names the objects
// and by how many units the text passes its frame.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/text_mesh.h"

namespace layouttest {

// What a camera sees, in world units.
inline engine::Rect ViewOf(const engine::Camera& camera) {
    const float h = camera.orthographicSize(), w = h * camera.aspect();
    const engine::Vec3 at = camera.transform().position();
    return {at.x - w, at.y - h, 2 * w, 2 * h};
}

inline engine::Rect RectOf(const engine::Bounds& b) {
    return {b.center.x - b.extents.x, b.center.y - b.extents.y, 2 * b.extents.x, 2 * b.extents.y};
}

// The path of an object from its root, for the fault lines.
inline std::string PathOf(const engine::Object* o) {
    std::string path;
    for (; o; o = o->parent()) path = "/" + o->name() + path;
    return path;
}

// How far `inner` passes `outer` on its worst side; 0 or less when it lies inside.
inline float Overhang(const engine::Rect& inner, const engine::Rect& outer) {
    return std::max({outer.x - inner.x, inner.xMax() - outer.xMax(), outer.y - inner.y, inner.yMax() - outer.yMax()});
}

// The two rectangles share more than a strip `tolerance` wide.
inline bool Overlap(const engine::Rect& a, const engine::Rect& b, float tolerance) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > tolerance && h > tolerance;
}

inline bool IsAncestor(const engine::Object* ancestor, const engine::Object* o) {
    for (const engine::Object* p = o ? o->parent() : nullptr; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

class LayoutCheck {
public:
    // `view`: what the camera shows; `tolerance`: the units a text may pass its frame (anti-aliased edges).
    explicit LayoutCheck(engine::Rect view, float tolerance = 1) : view_(view), tolerance_(tolerance) {}

    // Checks everything drawn under the roots (a window, or a screen's root objects) on the camera's layers.
    std::vector<std::string> Faults(const std::vector<const engine::Object*>& roots,
                                    const engine::Camera& camera) const {
        std::vector<Drawn> texts, pictures;
        for (engine::Renderer* r : engine::Renderer::allRenderers()) {
            const engine::Object* o = r->object();
            if (!o || o->destroying() || !camera.Culls(o->layer()) || !r->HasDrawing()) continue;
            // A burst of particles passes over whatever stands there for a moment: it frames nothing.
            if (o->GetComponent<engine::ParticleSystem>()) continue;
            if (std::none_of(roots.begin(), roots.end(),
                             [o](const engine::Object* root) { return root == o || IsAncestor(root, o); }))
                continue;
            const engine::Rect rect = RectOf(r->bounds());
            if (rect.width <= 0 || rect.height <= 0) continue;
            (o->GetComponent<engine::TextMesh>() ? texts : pictures).push_back({o, rect});
        }
        std::vector<std::string> faults;
        for (const Drawn& text : texts) CheckText(text, texts, pictures, faults);
        for (const engine::Object* root : roots)
            for (const Drawn& picture : pictures)
                if (picture.object == root) CheckInView(picture, faults);
        return faults;
    }

private:
    struct Drawn {
        const engine::Object* object;
        engine::Rect rect;
    };

    static std::string Units(float v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(v));
        return buffer;
    }
    std::string Named(const Drawn& d) const {
        std::string name = PathOf(d.object);
        if (const auto* t = d.object->GetComponent<engine::TextMesh>()) name += " \"" + t->text() + "\"";
        return name;
    }

    void CheckInView(const Drawn& frame, std::vector<std::string>& faults) const {
        const float out = Overhang(frame.rect, view_);
        if (out > tolerance_) faults.push_back(PathOf(frame.object) + " passes the screen by " + Units(out));
    }

    void CheckText(const Drawn& text, const std::vector<Drawn>& texts, const std::vector<Drawn>& pictures,
                   std::vector<std::string>& faults) const {
        // The frame: the nearest picture drawn by an object above the text that holds the text's origin (an
        // icon beside its label is none); the screen when there is none.
        const Drawn* frame = nullptr;
        const engine::Vec3 origin = text.object->transform().position();
        for (const engine::Object* p = text.object->parent(); p && !frame; p = p->parent())
            for (const Drawn& picture : pictures)
                if (picture.object == p && picture.rect.Contains({origin.x, origin.y})) frame = &picture;
        const engine::Rect area = frame ? frame->rect : view_;
        const float out = Overhang(text.rect, area);
        if (out > tolerance_)
            faults.push_back(Named(text) + " (" + Units(text.rect.width) + " × " + Units(text.rect.height) +
                             ") passes " + (frame ? PathOf(frame->object) : std::string("the screen")) + " (" +
                             Units(area.width) + " × " + Units(area.height) + ") by " + Units(out));
        for (const Drawn& other : texts)
            if (other.object < text.object && Overlap(text.rect, other.rect, tolerance_))
                faults.push_back(Named(text) + " runs into " + Named(other));
        for (const Drawn& picture : pictures) {
            if (frame && picture.object == frame->object) continue;
            if (IsAncestor(picture.object, text.object) || IsAncestor(text.object, picture.object)) continue;
            if (Overlap(text.rect, picture.rect, tolerance_) && Overhang(text.rect, picture.rect) > tolerance_)
                faults.push_back(Named(text) + " cuts through " + PathOf(picture.object));
        }
    }

    engine::Rect view_;
    float tolerance_;
};

}  // namespace layouttest
