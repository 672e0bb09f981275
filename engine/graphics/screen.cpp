#include "engine/graphics/screen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/run_context.h"

namespace engine {
namespace {

// What a run sees of the screen: its size and who listens for a change. A new run starts at the default size
// until its renderer or backend sets its own.
struct RunState {
    ScreenSize size;
    CallbackList<ScreenSize, ScreenSize> listeners;
};

// The device, which lives as long as the backend that installed it, across runs.
struct DeviceState {
    std::string device = "Kestrava software renderer";
    Display* display = nullptr;
};

RunState& state() {
    static RunScoped<RunState> s;
    return s.get();
}

DeviceState& device() {
    static DeviceState d;
    return d;
}

}  // namespace

int Screen::width() { return state().size.width; }
int Screen::height() { return state().size.height; }
ScreenSize Screen::size() { return state().size; }

void Screen::SetSize(ScreenSize size) {
    RunState& s = state();
    if (size.width <= 0 || size.height <= 0 || size == s.size) return;
    ScreenSize previous = s.size;
    s.size = size;
    s.listeners.Raise(previous, size);
}

Connection Screen::AddResolutionListener(ResolutionListener listener) {
    return state().listeners.Connect(std::move(listener));
}

std::vector<Resolution> Screen::resolutions() {
    const Display* display = device().display;
    return display ? display->resolutions() : std::vector<Resolution>{};
}

Resolution Screen::currentResolution() {
    if (const Display* display = device().display) return display->currentResolution();
    return {state().size.width, state().size.height, 0};
}

bool Screen::fullScreen() {
    const Display* display = device().display;
    return display && display->fullScreen();
}

void Screen::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
    if (width <= 0 || height <= 0) return;
    if (Display* display = device().display) display->SetResolution(width, height, fullScreen, refreshRate);
}

void Screen::SetVSyncCount(int count) {
    count = std::max(0, count);
    if (Engine* engine = Engine::instance()) engine->time().vSyncCount = count;
    if (Display* display = device().display) display->SetVSyncCount(count);
}

Connection Screen::InstallDisplay(Display* display) {
    Display* previous = device().display;
    device().display = display;
    return Connection([display, previous] {
        if (device().display == display) device().display = previous;
    });
}

const std::string& Screen::deviceVersion() { return device().device; }
void Screen::SetDeviceVersion(std::string text) { device().device = std::move(text); }

}  // namespace engine
