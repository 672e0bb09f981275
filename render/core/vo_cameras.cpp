// The camera list of the loaded scenes.
#include "render/core/vo_cameras.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace VoTech {

std::vector<engine::Camera*> VoCameras::All() {
    std::vector<engine::Camera*> out;
    if (engine::Engine* e = engine::Engine::instance()) {
        for (engine::Camera* c : e->FindComponents<engine::Camera>())
            if (c->enabled() && !c->destroying()) out.push_back(c);
    }
    // Cameras of equal depth are ordered by instance id, so the result does not depend on the
    // order in which the engine finds them. The first-match and last-match searches below rely on
    // this order.
    std::stable_sort(out.begin(), out.end(), [](const engine::Camera* a, const engine::Camera* b) {
        if (a->depth() != b->depth()) return a->depth() < b->depth();
        return a->instanceId() < b->instanceId();
    });
    return out;
}

engine::Camera* VoCameras::Main() {
    auto cameras = All();
    for (engine::Camera* c : cameras)
        if (c->object()->tag() == "MainCamera") return c;
    // With no tagged camera, the one with the lowest depth stands in.
    return cameras.empty() ? nullptr : cameras.front();
}

engine::Camera* VoCameras::Showing(int layer) {
    engine::Camera* found = nullptr;
    // The loop has no early exit: each match replaces the one before, leaving the camera with the
    // greatest depth.
    for (engine::Camera* c : All())
        if (c->Culls(layer)) found = c;
    return found;
}

engine::Camera* VoCameras::Interface() {
    engine::Camera* found = nullptr;
    // The layer 0 test rules out a view camera that draws the interface layer along with
    // everything else.
    for (engine::Camera* c : All())
        if (c->Culls(InterfaceLayer) && !c->Culls(0)) found = c;
    return found;
}

namespace {

void SetLayerBelow(engine::Object& object, int layer) {
    object.SetLayer(layer);
    for (std::size_t i = 0; i < object.childCount(); ++i) SetLayerBelow(*object.child(i), layer);
}

}  // namespace

void VoCameras::MoveToInterface(engine::Object& object) {
    // Without an interface camera the layers stay as they are, so the object is still drawn by
    // whichever camera drew it before.
    if (Interface()) SetLayerBelow(object, InterfaceLayer);
}

}  // namespace VoTech
