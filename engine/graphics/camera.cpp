/*
 * Keeps a list of enabled cameras and maps between world units and screen pixels. Cameras enter
 * the list on enable and leave it on disable, destroy or destruction; allCameras filters and sorts
 * a copy, from which main picks. The view is centred on the object's position, and both
 * conversions use the same half extents, which makes them inverses on a screen of nonzero size.
 */
#include "engine/graphics/camera.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/graphics/screen.h"

namespace engine {
namespace {

// Holds raw pointers, so a camera must be erased before its memory goes; the destructor does this
// even when no callback ran.
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> list;
    return list;
}

}  // namespace

Camera::~Camera() { std::erase(enabledCameras(), this); }

void Camera::Fields(FieldSet& f) {
    f("orthographicSize", orthographicSize_)("aspect", aspect_)("cullingMask", cullingMask_)("depth", depth_)(
        "backgroundColor", background_)("clearFlags", clear_);
}

void Camera::OnEnable() {
    auto& list = enabledCameras();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() { std::erase(enabledCameras(), this); }

void Camera::OnDestroy() { std::erase(enabledCameras(), this); }

// Zero or less means follow the screen; a height of 0 counts as 1 to avoid dividing by zero.
float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    return static_cast<float>(Screen::width()) / static_cast<float>(std::max(Screen::height(), 1));
}

Rect Camera::viewRect() const {
    Vec3 p = object()->transform().position();
    float h = orthographicSize_, w = orthographicSize_ * aspect();
    // At the origin with size 384 and aspect 4/3 this is {-512, -384, 1024, 768}.
    return {p.x - w, p.y - h, 2 * w, 2 * h};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 p = object()->transform().position();
    float h = orthographicSize_, w = orthographicSize_ * aspect();
    // With that view on a 1024 pixel wide screen, world x 256 gives (256 + 512) / 1024 * 1024 =
    // 768.
    float sx = (world.x - p.x + w) / (2 * w) * static_cast<float>(Screen::width());
    float sy = (world.y - p.y + h) / (2 * h) * static_cast<float>(Screen::height());
    return {sx, sy, world.z - p.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 p = object()->transform().position();
    float h = orthographicSize_, w = orthographicSize_ * aspect();
    float wx = screen.x / static_cast<float>(std::max(Screen::width(), 1)) * (2 * w) - w + p.x;
    float wy = screen.y / static_cast<float>(std::max(Screen::height(), 1)) * (2 * h) - h + p.y;
    return {wx, wy, p.z + screen.z};
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : enabledCameras())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // List order changes when a camera is disabled and enabled again, so equal depths fall back to
    // the instance id.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth_ != b->depth_) return a->depth_ < b->depth_;
        return a->instanceId() < b->instanceId();
    });
    return out;
}

// Among several tagged cameras the one with the lowest depth wins, because the list is already
// sorted.
Camera* Camera::main() {
    auto cameras = allCameras();
    for (Camera* c : cameras)
        if (c->object()->tag() == "MainCamera") return c;
    return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace engine
