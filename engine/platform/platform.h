// Starting the platform services for a run of the program and tying them to the frame.
#pragma once

#include <string_view>

#include "engine/platform/files.h"

namespace engine {

class Engine;

class Platform {
public:
    // Resolves the folders (the --data-dir override, else the user's XDG folders), makes the files folder
    // current (created, interrupted writes cleaned up), cleans the config folder the same way and opens the
    // preference store there. Returns the folders.
    static AppFolders Start(std::string_view dataDirOverride);
    // Runs the work posted for the main thread (game-service answers, platform messages) at the start of
    // every frame of the engine, in its input phase. The hook's id.
    static int Attach(Engine& engine);
    // Saves the preferences; called when the program ends.
    static void Stop();
};

}  // namespace engine
