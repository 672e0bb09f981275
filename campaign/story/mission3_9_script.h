// Mission3_9Script: the story step of the first campaign's final battle. Its one routine, "CompleteGame", run
// by name from a hook of that battle's scene, is the game's ending: the last boss's achievement (and those of
// a campaign never played below the normal or the hardest difficulty), the book's completed flag and the
// chapters' opening in the preferences, and the ending comics in place of the map after the battle.
#pragma once

#include <string_view>

#include "battle/scene_scripts.h"

namespace Kestrava::Tome1 {

class Mission3_9Script final : public Script {
public:
    static constexpr std::string_view CompleteGameRoutine = "CompleteGame";
    static constexpr std::string_view EndingScene = "comics_end";

    Mission3_9Script();

    // What the routine does, at once.
    static void CompleteGame();
};

}  // namespace Kestrava::Tome1
