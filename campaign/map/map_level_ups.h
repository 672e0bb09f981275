// MapLevelUps: the levels the hero can gain, taken on the map one window each. As it begins it counts the
// levels the hero can gain now and shows one window after another, each waited for until it is gone. A
// firing's window and a level-up window are never up at once: the level-ups wait until no firing runs (the
// firing is what the player started; the level-ups keep until it ends).
//
// The window is the map's level-up template, which levels the hero itself. A map without one shows the plain
// stand-in: a message naming the new level and the attribute it raises (the first of the level's pair), and
// the level is taken as that message closes.
#pragma once

#include <functional>

#include "engine/core/field_set.h"
#include "engine/core/routine.h"

namespace Kestrava {

class MapLevelUps {
public:
    static constexpr float PopupZ = 20;

    // `firing` tells whether a firing runs now.
    MapLevelUps(engine::Template prototype, std::function<bool()> firing)
        : prototype_(std::move(prototype)), firing_(std::move(firing)) {}

    // Takes the levels one after another; the routine keeps its own copy of the level-ups.
    static engine::Routine Show(MapLevelUps levelUps);
    // One level's window, waited for until it is gone; nothing when the hero has no level to gain.
    engine::Routine ShowOne() const;

private:
    engine::Template prototype_;
    std::function<bool()> firing_;
};

}  // namespace Kestrava
