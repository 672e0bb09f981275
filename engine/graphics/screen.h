// The screen in pixels as the backend reports it, with a notice when the resolution changes, and the graphics
// device's description.
#pragma once

#include <functional>
#include <string>

#include "engine/core/backend.h"

namespace engine {

class Screen {
public:
    using ResolutionListener = std::function<void(ScreenSize previous, ScreenSize current)>;

    static int width();
    static int height();
    static ScreenSize size();
    // Backends call this at the start of every frame; listeners hear of a change once.
    static void SetSize(ScreenSize size);

    // Listeners run in the order added; the id removes one (also from inside a listener).
    static int AddResolutionListener(ResolutionListener listener);
    static void RemoveResolutionListener(int id);

    // "Kestrava software renderer" headless; the SDL renderer's name in a window.
    static const std::string& deviceVersion();
    static void SetDeviceVersion(std::string text);
};

}  // namespace engine
