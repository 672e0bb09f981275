// Game: the application's static facts: the build version, and whether the campaign is being played (no arena
// run is under way), which story-only rules ask.
#pragma once

#include <string_view>

namespace Kestrava {

class Game {
public:
    Game() = delete;

    static constexpr std::string_view Version = "1.6.5.346";

    static bool IsStoryMode();
};

}  // namespace Kestrava
