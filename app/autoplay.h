// Unattended play (--autoplay): the computer player decides for every side of a battle, the hero's
// included, and once a battle's end-of-battle window has stood for two seconds the run ends, so that a
// whole battle plays on its own, headless or in a window. An arena run plays on through its waves instead
// (arena_autoplay.h) until its finish screen, and a campaign whose map has shown plays on to its closing
// comics (campaign_autoplay.h).
#pragma once

#include "app/arena_autoplay.h"
#include "app/campaign_autoplay.h"

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace Kestrava::App {

// An input script's "autoplay on" or "off": from then on the computer player decides for the hero's side of
// every battle too (the first sight of a kind shows no card), or no longer. The run goes on as the script plays
// it: the script itself taps the end-of-battle window.
void AutoplayBattles(bool on);

class Autoplay {
public:
    static constexpr float EndWindowSeconds = 2.0f;

    Autoplay(engine::Engine& engine, engine::Input& input);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // After each frame: counts the time the end-of-battle window has stood and ends the run once it is up.
    void Frame();

private:
    engine::Engine& engine_;
    ArenaAutoplay arena_;
    CampaignAutoplay campaign_;
    float windowShown_ = 0;
    bool quitting_ = false;
};

}  // namespace Kestrava::App
