#include "engine/graphics/screen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace engine {
namespace {

struct State {
    ScreenSize size;
    std::string device = "Kestrava software renderer";
    CallbackList<ScreenSize, ScreenSize> listeners;
    Display* display = nullptr;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

int Screen::width() { return state().size.width; }
int Screen::height() { return state().size.height; }
ScreenSize Screen::size() { return state().size; }

void Screen::SetSize(ScreenSize size) {
    State& s = state();
    if (size.width <= 0 || size.height <= 0 || size == s.size) return;
    ScreenSize previous = s.size;
    s.size = size;
    s.listeners.Raise(previous, size);
}

Connection Screen::AddResolutionListener(ResolutionListener listener) {
    return state().listeners.Connect(std::move(listener));
}

std::vector<Resolution> Screen::resolutions() {
    const Display* display = state().display;
    return display ? display->resolutions() : std::vector<Resolution>{};
}

Resolution Screen::currentResolution() {
    if (const Display* display = state().display) return display->currentResolution();
    return {state().size.width, state().size.height, 0};
}

bool Screen::fullScreen() {
    const Display* display = state().display;
    return display && display->fullScreen();
}

void Screen::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
    if (width <= 0 || height <= 0) return;
    if (Display* display = state().display) display->SetResolution(width, height, fullScreen, refreshRate);
}

void Screen::SetVSyncCount(int count) {
    count = std::max(0, count);
    if (Engine* engine = Engine::instance()) engine->time().vSyncCount = count;
    if (Display* display = state().display) display->SetVSyncCount(count);
}

Connection Screen::InstallDisplay(Display* display) {
    Display* previous = state().display;
    state().display = display;
    return Connection([display, previous] {
        if (state().display == display) state().display = previous;
    });
}

const std::string& Screen::deviceVersion() { return state().device; }
void Screen::SetDeviceVersion(std::string text) { state().device = std::move(text); }

}  // namespace engine
