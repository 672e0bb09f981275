#include "engine/graphics/screen.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct State {
    ScreenSize size;
    std::string device = "Kestrava software renderer";
    CallbackList<ScreenSize, ScreenSize> listeners;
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

const std::string& Screen::deviceVersion() { return state().device; }
void Screen::SetDeviceVersion(std::string text) { state().device = std::move(text); }

}  // namespace engine
