// What input needs of the platform beyond the events: the screen size, touch support and the mouse cursor.
#pragma once

#include "engine/core/backend.h"

namespace engine {

class InputDevice {
public:
    virtual ~InputDevice() = default;
    virtual ScreenSize screenSize() const = 0;
    virtual bool touchSupported() const = 0;
    virtual bool cursorVisible() const = 0;
    virtual void SetCursorVisible(bool visible) = 0;
};

// No hardware: a fixed screen, no touch screen, a cursor flag that only remembers.
class HeadlessInputDevice final : public InputDevice {
public:
    explicit HeadlessInputDevice(ScreenSize size = {}, bool touch = false) : size_(size), touch_(touch) {}
    ScreenSize screenSize() const override { return size_; }
    bool touchSupported() const override { return touch_; }
    bool cursorVisible() const override { return cursor_; }
    void SetCursorVisible(bool visible) override { cursor_ = visible; }

private:
    ScreenSize size_;
    bool touch_;
    bool cursor_ = true;
};

}  // namespace engine
