// The screen in pixels as the backend reports it, with a notice when the resolution changes, and the graphics
// device's description.
#pragma once

#include <functional>
#include <string>

#include "engine/core/backend.h"
#include "engine/core/connection.h"

namespace engine {

class Screen {
public:
    using ResolutionListener = std::function<void(ScreenSize previous, ScreenSize current)>;

    static int width();
    static int height();
    static ScreenSize size();
    // Backends call this at the start of every frame; listeners hear of a change once.
    static void SetSize(ScreenSize size);

    // Listeners run in the order added, each until its connection ends (also from inside a listener).
    [[nodiscard]] static Connection AddResolutionListener(ResolutionListener listener);

    // "Kestrava software renderer" headless; the SDL renderer's name in a window.
    static const std::string& deviceVersion();
    static void SetDeviceVersion(std::string text);
};

}  // namespace engine
