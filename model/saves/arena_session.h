// ArenaSession: while an arena run is under way its own save stands in for the campaign save as
// Save::Current. The arena installs its session here; until it does, there is none.
#pragma once

namespace Kestrava::GameData {

class Save;

class ArenaSession {
public:
    virtual ~ArenaSession() = default;

    // The active session, or null (the campaign is being played).
    static ArenaSession* Current();
    // The arena sets its session when a run starts and null when it ends.
    static void SetCurrent(ArenaSession* session);

    // The session's own save (a local one: the arena writes it itself).
    virtual Save& save() = 0;
};

}  // namespace Kestrava::GameData
