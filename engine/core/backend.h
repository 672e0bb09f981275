// What the main loop needs of a platform backend (a desktop window or the headless runner).
#pragma once

#include <string>

namespace engine {

struct ScreenSize {
    int width = 1366;
    int height = 768;
    bool operator==(const ScreenSize&) const = default;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    // Handles the platform's events; false once the user asked to quit.
    virtual bool PollEvents() = 0;
    // Shows the frame that was drawn.
    virtual void Present() = 0;
    virtual ScreenSize screenSize() const = 0;
    // Seconds for the next frame: fixed when headless, measured otherwise.
    virtual float NextFrameTime() = 0;
    // Seconds since the backend started, by its own clock.
    virtual double Now() const = 0;
};

}  // namespace engine
