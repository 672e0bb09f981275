// MapControls: the map's counted controls. Every caller that turns them off turns them on again once, so
// nested turns (a firing that starts while a walk is ending, a story routine around a dialogue) undo only
// their own step: the controls are on exactly while the count is above 0. A walk turns them off leaving the
// view free, so the map may still be dragged while every outstanding turn-off was made that way.
#pragma once

namespace Kestrava {

class MapControls {
public:
    // Counts one turn on or off; true when that changed whether the controls are on.
    bool Enable(bool enable, bool leaveView) {
        const bool before = enabled();
        const int d = enable ? 1 : -1;
        counter_ += d;
        if (leaveView) viewCounter_ += d;
        return enabled() != before;
    }
    bool enabled() const { return counter_ > 0; }
    // Whether the view may be dragged.
    bool viewEnabled() const { return enabled() || counter_ == viewCounter_; }
    int count() const { return counter_; }

private:
    int counter_ = 0;
    int viewCounter_ = 1;
};

}  // namespace Kestrava
