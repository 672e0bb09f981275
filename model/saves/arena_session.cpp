#include "model/saves/arena_session.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/prefs/vo_player_prefs.h"
#include "framework/singleton_containers.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"

namespace Kestrava::GameData {

namespace {
struct SessionState {
    ArenaSession* session = nullptr;
    // -1 until the arena's state is known this run, then 1 open or 0 closed.
    std::int32_t available = -1;
};
VoTech::RunScoped<SessionState>& sessionState() {
    static VoTech::RunScoped<SessionState> s;
    return s;
}

// Whether the slot's campaign has won the battle that opens the arena.
bool SlotOpensArena(std::int32_t slot) {
    const std::unique_ptr<Save> save = Save::PeekSaveAtSlot(slot);
    if (!save) return false;
    const Json& map = save->WorldMap().data();
    const Json* at = &map;
    for (std::string_view key : {std::string_view("nodes"), ArenaSession::UnlockNode, std::string_view("events"),
                                 ArenaSession::UnlockEvent, std::string_view("enabled")}) {
        if (!at->is_object()) return false;
        const auto it = at->find(std::string(key));
        if (it == at->end()) return false;  // a missing value counts as still enabled
        at = &*it;
    }
    return at->is_boolean() && !at->get<bool>();
}
}  // namespace

ArenaSession* ArenaSession::Current() { return sessionState().get().session; }
void ArenaSession::SetCurrent(ArenaSession* session) { sessionState().get().session = session; }

bool ArenaSession::CheckAvailable(bool& notify) {
    notify = false;
    SessionState& state = sessionState().get();
    if (state.available >= 0) return state.available > 0;
    VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current();
    const std::int32_t stored = prefs ? prefs->GetInt(IsAvailableKey, -1) : -1;
    state.available = stored > 0 ? 1 : 0;
    if (stored > 0) return true;
    for (std::int32_t slot = 0; slot < Save::SlotCount; ++slot) {
        if (!SlotOpensArena(slot)) continue;
        state.available = 1;
        notify = stored < 0;
        break;
    }
    if (prefs && (stored < 0 || state.available != stored)) {
        prefs->SetInt(IsAvailableKey, state.available);
        prefs->Save();
    }
    return state.available > 0;
}

bool ArenaSession::IsAvailable() {
    bool notify = false;
    return CheckAvailable(notify);
}

void ArenaSession::SetAvailable(bool available) {
    sessionState().get().available = available ? 1 : 0;
    if (VoTech::VoPlayerPrefs* prefs = VoTech::VoPlayerPrefs::current()) {
        prefs->SetInt(IsAvailableKey, available ? 1 : 0);
        prefs->Save();
    }
}

void ArenaSession::Stop(bool deleteSave) {
    ArenaSession* session = Current();
    SetCurrent(nullptr);
    if (!deleteSave || (session && !session->IsAdvanced())) return;
    if (SaveManager* saves = SaveManager::current()) saves->Save(SaveName, std::nullopt);
}

}  // namespace Kestrava::GameData
