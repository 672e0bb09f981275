// Starting the platform services for a run of the program and tying them to the frame.
#pragma once

#include "engine/core/connection.h"
#include "engine/core/core_types.h"
#include "engine/platform/files.h"

namespace engine {

class Platform {
public:
    // Makes the files folder current (created, interrupted writes cleaned up), cleans the config folder the
    // same way and opens the preference store there. The folders come from ResolveAppFolders (files.h).
    static void Start(const AppFolders& folders);
    // Runs the work posted for the main thread (game-service answers, platform messages) at the start of
    // every frame of the engine, in its input phase. The hook's id.
    [[nodiscard]] static Connection Attach(Engine& engine);
    // Saves the preferences; called when the program ends.
    static void Stop();
};

}  // namespace engine
