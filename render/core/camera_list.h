// The cameras of the loaded scenes as the graphics core and the anchors see them: enabled cameras on active
// objects, by depth then creation, including those whose enable callback has not run yet. A core or an
// anchor woken early in a scene load so still sees every camera of that scene.
#pragma once

#include <vector>

#include "engine/graphics/camera.h"

namespace VoTech {

class VoCameras {
public:
    static std::vector<engine::Camera*> All();
    // The first camera tagged "MainCamera", else the first of All(); null when there is none.
    static engine::Camera* Main();
    // The last of All() that draws the layer (the one drawn over the others); null when none does.
    static engine::Camera* Showing(int layer);
};

}  // namespace VoTech
