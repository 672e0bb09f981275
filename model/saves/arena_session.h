// ArenaSession: while an arena run is under way its own save stands in for the campaign save as
// Save::Current. The arena installs its session here; until it does, there is none.
#pragma once

#include "model/model_types.h"

namespace Kestrava::GameData {

class ArenaSession {
public:
    virtual ~ArenaSession() = default;

    // The active session, or null (the campaign is being played).
    static ArenaSession* Current();
    // The arena sets its session when a run starts and null when it ends.
    static void SetCurrent(ArenaSession* session);
    // Whether the player may open the arena from the main menu. The arena is not part of this build yet, so
    // it never is; the menu then says that it opens later.
    static bool IsAvailable() { return false; }

    // The session's own save (a local one: the arena writes it itself).
    virtual Save& save() = 0;
};

}  // namespace Kestrava::GameData
