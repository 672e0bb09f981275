// The screen in pixels as the backend reports it, with a notice when the resolution changes, the graphics
// device's description, and the display's modes: the ones it supports, the one in use, full screen and the
// vertical sync. A backend that can change them installs its Display; without one the screen has no modes to
// offer and keeps its size.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/connection.h"

namespace engine {

// One display mode: a size in pixels and a refresh rate in hertz (0 when the display does not say).
struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    bool operator==(const Resolution&) const = default;
};

// What a backend can do with its display.
class Display {
public:
    virtual ~Display() = default;
    // The modes the display supports, as it lists them.
    virtual std::vector<Resolution> resolutions() const = 0;
    // The mode in use: the window's size when windowed.
    virtual Resolution currentResolution() const = 0;
    virtual bool fullScreen() const = 0;
    virtual void SetResolution(int width, int height, bool fullScreen, int refreshRate) = 0;
    // Display refreshes per frame: 0 off, 1 on.
    virtual void SetVSyncCount(int count) = 0;
};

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

    // The installed display's modes; without one, no modes, the current size at 0 Hz, windowed.
    static std::vector<Resolution> resolutions();
    static Resolution currentResolution();
    static bool fullScreen();
    // Asks the display for a mode; a size of 0 or below is refused. The new size is heard of as a resolution
    // change from the next frame on.
    static void SetResolution(int width, int height, bool fullScreen, int refreshRate = 0);
    // Sets the engine's vertical-sync count and passes it to the display.
    static void SetVSyncCount(int count);
    // A backend installs its display while it lives; the last installed one is used.
    [[nodiscard]] static Connection InstallDisplay(Display* display);

    // "Kestrava software renderer" headless; the SDL renderer's name in a window.
    static const std::string& deviceVersion();
    static void SetDeviceVersion(std::string text);
};

}  // namespace engine
