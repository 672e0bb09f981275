// The cameras of the loaded scenes as the graphics core and the anchors see them: enabled cameras on active
// objects, by depth then creation, including those whose enable callback has not run yet. A core or an
// anchor woken early in a scene load so still sees every camera of that scene.
#pragma once

#include <vector>

#include "engine/graphics/camera.h"

namespace engine {
class Object;
}

namespace VoTech {

class VoCameras {
public:
    // The layer of a screen's interface (its buttons and the windows it opens) where the screen keeps it apart
    // from a view that moves and zooms, drawn by a camera of its own over the view's.
    static constexpr int InterfaceLayer = 5;

    static std::vector<engine::Camera*> All();
    // The first camera tagged "MainCamera", else the first of All(); null when there is none.
    static engine::Camera* Main();
    // The last of All() that draws the layer (the one drawn over the others); null when none does.
    static engine::Camera* Showing(int layer);
    // The interface's own camera: the last that draws the interface layer and not layer 0; null when the
    // scene keeps its interface on its view's layer.
    static engine::Camera* Interface();
    // Puts the object and everything under it on the interface layer while the scene has an interface camera
    // (a window opened over a battle's board stands with the battle's buttons, out of the board's zoom).
    static void MoveToInterface(engine::Object& object);
};

}  // namespace VoTech
