// ArenaSession: while an arena run is under way its own save stands in for the campaign save as
// Save::Current. The arena installs its session here; until it does, there is none.
//
// Whether the arena is open is decided once a run: the preference "Arena.IsAvailable" (1 open, 0 closed,
// absent never decided), else whether a campaign slot has won the battle that opens it (node "7", event
// "Battle" no longer enabled on its world map).
#pragma once

#include <string_view>

#include "model/model_types.h"

namespace Kestrava::GameData {

class ArenaSession {
public:
    static constexpr std::string_view IsAvailableKey = "Arena.IsAvailable";
    // The document of a run in progress.
    static constexpr std::string_view SaveName = "Arena";
    // The campaign's node and event whose battle opens the arena.
    static constexpr std::string_view UnlockNode = "7";
    static constexpr std::string_view UnlockEvent = "Battle";

    virtual ~ArenaSession() = default;

    // The active session, or null (the campaign is being played).
    static ArenaSession* Current();
    // The arena sets its session when a run starts and null when it ends.
    static void SetCurrent(ArenaSession* session);

    // Whether the arena is open. `notify` is set only on the call that finds the unlock in a campaign save
    // while the preference had never been written; the preference is written when it was absent or differs.
    static bool CheckAvailable(bool& notify);
    static bool IsAvailable();
    // Opens (or closes) the arena for good: the state and its preference.
    static void SetAvailable(bool available);
    // Ends the current run. With deleteSave, the stored run goes too, unless a run was under way that had not
    // advanced (its first wave is resumed next time).
    static void Stop(bool deleteSave);

    // The session's own save (a local one: the arena writes it itself).
    virtual Save& save() = 0;
    // Whether the run has gone past its first wave or ended; a session that cannot tell keeps its document.
    virtual bool IsAdvanced() const { return false; }
};

}  // namespace Kestrava::GameData
