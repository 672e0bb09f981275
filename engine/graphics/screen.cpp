#include "engine/graphics/screen.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct State {
    ScreenSize size;
    std::string device = "Kestrava software renderer";
    std::vector<std::pair<int, Screen::ResolutionListener>> listeners;
    int nextId = 1;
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
    auto listeners = s.listeners;
    for (auto& [id, listener] : listeners) {
        bool stillThere = std::any_of(s.listeners.begin(), s.listeners.end(), [id = id](auto& e) { return e.first == id; });
        if (stillThere) listener(previous, size);
    }
}

int Screen::AddResolutionListener(ResolutionListener listener) {
    State& s = state();
    s.listeners.emplace_back(s.nextId, std::move(listener));
    return s.nextId++;
}

void Screen::RemoveResolutionListener(int id) {
    std::erase_if(state().listeners, [id](auto& e) { return e.first == id; });
}

const std::string& Screen::deviceVersion() { return state().device; }
void Screen::SetDeviceVersion(std::string text) { state().device = std::move(text); }

}  // namespace engine
