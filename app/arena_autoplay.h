// Unattended play of an arena run (--autoplay while a run is current): the lobby's level-up windows take their
// first offered attribute (or continue when none is offered), a simple buyer taps the first card that can be
// bought, one purchase at a time, until none can, and then the lobby's start button; the computer player fights
// the wave, the end-of-battle window's OK is tapped once it has stood two seconds, and the first-sight cards of
// new kinds are closed as they open. Once the finish screen has counted the score up, or when the first wave
// is lost (which leaves the run for another try), the run ends.
#pragma once

namespace engine {
class Engine;
}

namespace Kestrava::App {

class ArenaAutoplay {
public:
    static constexpr float EndWindowSeconds = 2.0f;
    // Frames between two purchases: each runs its card's routine under the row's lock first.
    static constexpr int FramesPerPurchase = 4;
    // The finish screen stands this long after its count-up before the run ends.
    static constexpr float FinishSeconds = 1.0f;

    explicit ArenaAutoplay(engine::Engine& engine) : engine_(engine) {}

    // After each frame while an arena run is current or its finish screen stands; false when it is neither (the
    // plain autoplay goes on then).
    bool Frame();

private:
    bool Lobby();
    bool Battle();
    bool Finish();

    engine::Engine& engine_;
    float windowShown_ = 0;
    float finishShown_ = 0;
    int framesToPurchase_ = 0;
    bool started_ = false;
    bool quitting_ = false;
};

}  // namespace Kestrava::App
