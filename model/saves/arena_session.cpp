/*
 * Holds the one arena run in memory and looks after its stored document and the arena's open or
 * closed flag. StartNew and Continue install the session that Current hands out, and Stop and
 * Clear end it. State, wave and score live in the save's variables, so Store writes them with the
 * rest of the run; Win and Lose change them in memory only, and the caller must store afterwards.
 * A stored run that cannot be used is moved aside, where possible, before its name is freed. The
 * record, the gold bonus and the flag are kept in the player preferences.
 */
#include "model/saves/arena_session.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/singleton_containers.h"
#include "model/data/quantity.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"

namespace Kestrava::GameData {

namespace {

// Owns the session, so a pointer from Current, StartNew or Continue is good only until the next
// call that replaces or ends the run.
struct SessionState {
    std::unique_ptr<ArenaSession> session;
    // -1 until the arena's state is known this run, then 1 open or 0 closed.
    std::int32_t available = -1;
};
VoTech::RunScoped<SessionState>& sessionState() {
    static VoTech::RunScoped<SessionState> s;
    return s;
}

VoTech::VoPlayerPrefs* Prefs() { return VoTech::VoPlayerPrefs::current(); }

// Whether the slot's campaign has won the battle that opens the arena.
bool SlotOpensArena(std::int32_t slot) {
    const std::unique_ptr<Save> save = Save::PeekSaveAtSlot(slot);
    if (!save) return false;
    // Follows nodes, the unlock node, events, the unlock event and enabled, one level per key. The
    // pointer leads into the save, which must stay alive until the value is read.
    const Json* at = &save->WorldMap().data();
    for (std::string_view key : {std::string_view("nodes"), ArenaSession::UnlockNode, std::string_view("events"),
                                 ArenaSession::UnlockEvent, std::string_view("enabled")}) {
        if (!at->is_object()) return false;
        const auto it = at->find(std::string(key));
        if (it == at->end()) return false;  // a missing value counts as still enabled
        at = &*it;
    }
    // Only an explicit false opens the arena; a value that is no boolean leaves it closed.
    return at->is_boolean() && !at->get<bool>();
}

// What is stored under "Arena". A document the storage cannot decrypt or parse was already logged and kept
// aside by the storage and reads as none; one that parses but is no run's record is Unusable.
struct StoredRun {
    enum class Kind { None, Usable, Unusable } kind = Kind::None;
    Json value;
};

// A run needs a player object, while its variables may be null. This checks the shape alone, so
// Continue must still expect the load to throw.
bool LooksLikeRun(const Json& value) {
    if (!value.is_object()) return false;
    const Json& player = Member(value, "player");
    const Json& variables = Member(value, "variables");
    return player.is_object() && (variables.is_null() || variables.is_object());
}

StoredRun ReadStoredRun() {
    SaveManager* saves = SaveManager::current();
    if (!saves) return {};
    std::optional<Json> stored;
    try {
        stored = saves->Read(ArenaSession::SaveName);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("the arena's run could not be read: ") + e.what());
        // Carries no value, so KeepRunAside has nothing to copy and leaves the document in place.
        return {StoredRun::Kind::Unusable, Json()};
    }
    if (!stored || stored->is_null()) return {};
    // Judged before the return moves the value out.
    const bool usable = LooksLikeRun(*stored);
    return {usable ? StoredRun::Kind::Usable : StoredRun::Kind::Unusable, std::move(*stored)};
}

// Moves an unusable run to a document of its own ("Arena-unreadable-<seconds>[-n]"), so that a new run
// never writes over it; the original name is freed only once the copy is written.
void KeepRunAside(const Json& value) {
    SaveManager* saves = SaveManager::current();
    if (!saves || value.is_null()) {
        engine::Log::Error("the arena's stored run cannot be read; it is left where it is");
        return;
    }
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string name = std::string(ArenaSession::SaveName) + "-unreadable-" + std::to_string(seconds);
    // A name already taken, as by another run set aside in the same second, is retried with -1, -2
    // and so on.
    for (int n = 1; saves->Read(name) && n < 100; ++n)
        name = std::string(ArenaSession::SaveName) + "-unreadable-" + std::to_string(seconds) + "-" + std::to_string(n);
    if (!saves->Save(name, value)) {
        engine::Log::Error("the arena's stored run cannot be read and could not be kept aside; it is left where it is");
        return;
    }
    engine::Log::Error("the arena's stored run cannot be read; it is kept aside as the document \"" + name + "\"");
    saves->Save(ArenaSession::SaveName, std::nullopt);
}

// Deletes the stored run, but only one that reads: an unusable one is kept aside instead. Failures are logged
// by the storage and otherwise ignored.
void DeleteStoredRun() {
    const StoredRun stored = ReadStoredRun();
    if (stored.kind == StoredRun::Kind::Unusable) {
        KeepRunAside(stored.value);
    } else if (stored.kind == StoredRun::Kind::Usable) {
        try {
            // A usable run means ReadStoredRun has just found a manager, so the pointer is not
            // checked again.
            SaveManager::current()->Save(ArenaSession::SaveName, std::nullopt);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("the arena's run could not be deleted: ") + e.what());
        }
    }
}

}  // namespace

ArenaSession::ArenaSession() : save_(std::make_unique<GameData::Save>(true, SlotCount, MaxStars)) {
    // While the run is current, its hero is the current one, however the program came to the arena.
    GameData::Save::FollowCurrentHero();
    // Loading the empty document comes first, so that it cannot overwrite the gold and wave set
    // below.
    save_->FromElementary(Json());
    std::int32_t bonus = 0;
    if (VoTech::VoPlayerPrefs* prefs = Prefs()) {
        bonus = prefs->GetInt(GoldBonusKey, 0);
        // Deleted as it is read, so that the bonus is paid once.
        prefs->DeleteKey(GoldBonusKey);
    }
    save_->Player().SetGold(bonus < 0 ? StartGold : Quantity::Add(StartGold, bonus));
    SetWave(0);
    enemyArmy_.reserve(7);
}

ArenaSession::~ArenaSession() = default;

ArenaSession* ArenaSession::Current() { return sessionState().get().session.get(); }

// The new run is in memory only. With the old document deleted or set aside, Continue finds
// nothing until Store has been called.
ArenaSession* ArenaSession::StartNew() {
    SessionState& state = sessionState().get();
    state.session = std::make_unique<ArenaSession>();
    DeleteStoredRun();
    return state.session.get();
}

ArenaSession* ArenaSession::Continue() {
    StoredRun stored = ReadStoredRun();
    if (stored.kind == StoredRun::Kind::None) return nullptr;
    if (stored.kind == StoredRun::Kind::Unusable) {
        KeepRunAside(stored.value);
        return nullptr;
    }
    // Loaded in a local first and installed only once that has succeeded, so a failed load leaves
    // the session in play untouched.
    auto session = std::make_unique<ArenaSession>();
    try {
        session->save_->FromElementary(stored.value);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("the arena's stored run could not be read back: ") + e.what());
        KeepRunAside(stored.value);
        return nullptr;
    }
    SessionState& state = sessionState().get();
    state.session = std::move(session);
    return state.session.get();
}

void ArenaSession::Stop(bool deleteSave) {
    SessionState& state = sessionState().get();
    // Taken out of the shared state at once, so Current is null from here on; the session itself
    // is destroyed on return.
    const std::unique_ptr<ArenaSession> session = std::move(state.session);
    // A session still on wave 0 and not won leaves the stored run in place even when deletion is
    // asked for. Without any session, deleteSave alone decides.
    if (!deleteSave || (session && !session->IsAdvanced())) return;
    DeleteStoredRun();
}

// Unlike Stop, asks nothing about progress: the stored run goes even on wave 0.
void ArenaSession::Clear() {
    sessionState().get().session.reset();
    DeleteStoredRun();
}

std::int32_t ArenaSession::Record() {
    VoTech::VoPlayerPrefs* prefs = Prefs();
    return prefs ? std::max(0, prefs->GetInt(RecordKey, 0)) : 0;
}

// Writes the value without comparing it with the old record, so a lower one replaces a higher one;
// the caller decides what counts as a record.
void ArenaSession::SetRecord(std::int32_t value) {
    if (VoTech::VoPlayerPrefs* prefs = Prefs()) {
        prefs->SetInt(RecordKey, std::max(0, value));
        prefs->Save();
    }
}

// Replaces a bonus still waiting instead of adding to it; 0 or less removes it.
void ArenaSession::SetGoldBonus(std::int32_t gold) {
    VoTech::VoPlayerPrefs* prefs = Prefs();
    if (!prefs) return;
    if (gold <= 0) {
        prefs->DeleteKey(GoldBonusKey);
    } else {
        prefs->SetInt(GoldBonusKey, gold);
    }
    prefs->Save();
}

// Answers from memory when it can, then from the preferences, and looks through the campaign slots
// only when neither says open. The outcome is remembered, so the slots are read at most once until
// the state is reset.
bool ArenaSession::CheckAvailable(bool& notify) {
    notify = false;
    SessionState& state = sessionState().get();
    if (state.available >= 0) return state.available > 0;
    VoTech::VoPlayerPrefs* prefs = Prefs();
    // -1 means that no answer was ever stored, which differs from a stored 0 for closed.
    const std::int32_t stored = prefs ? prefs->GetInt(IsAvailableKey, -1) : -1;
    state.available = stored > 0 ? 1 : 0;
    if (stored > 0) return true;
    for (std::int32_t slot = 0; slot < Save::SlotCount; ++slot) {
        if (!SlotOpensArena(slot)) continue;
        state.available = 1;
        // Raised only when no answer was stored before: going from -1 to open notifies, from a
        // stored 0 to open does not.
        notify = stored < 0;
        break;
    }
    // Writes only a first answer or a changed one, so a closed arena found closed again costs no
    // save.
    if (prefs && (stored < 0 || state.available != stored)) {
        prefs->SetInt(IsAvailableKey, state.available);
        prefs->Save();
    }
    return state.available > 0;
}

// Drops the notice. As the answer is then remembered, a later CheckAvailable no longer raises it,
// so a caller that wants to announce the opening must ask CheckAvailable first.
bool ArenaSession::IsAvailable() {
    bool notify = false;
    return CheckAvailable(notify);
}

// Sets the remembered answer along with the stored one, since CheckAvailable would otherwise keep
// returning the old one.
void ArenaSession::SetAvailable(bool available) {
    sessionState().get().available = available ? 1 : 0;
    if (VoTech::VoPlayerPrefs* prefs = Prefs()) {
        prefs->SetInt(IsAvailableKey, available ? 1 : 0);
        prefs->Save();
    }
}

bool ArenaSession::Store() {
    SaveManager* saves = SaveManager::current();
    return saves && saves->Save(SaveName, save_->ToElementary());
}

Json& ArenaSession::Variables() { return save_->Variables().Data(); }
const Json& ArenaSession::Variables() const { return save_->Variables().Data(); }

std::int32_t ArenaSession::IntVariable(std::string_view key) const { return ReadInt(Variables(), key, 0); }

void ArenaSession::SetIntVariable(std::string_view key, std::int32_t value) { Variables()[std::string(key)] = value; }

ArenaSessionState ArenaSession::State() const {
    // The numbers must match the enumerators that SetState writes: 1 for Lost and 2 for Won.
    const std::int32_t state = IntVariable("state");
    // An unknown state reads as one still in play, as a missing one does.
    return state == 1 ? ArenaSessionState::Lost : state == 2 ? ArenaSessionState::Won : ArenaSessionState::InPlay;
}
void ArenaSession::SetState(ArenaSessionState state) { SetIntVariable("state", static_cast<std::int32_t>(state)); }

// Waves count from 0. Clamping on reading as well as on writing keeps a stored value out of range
// from leading past the last wave.
std::int32_t ArenaSession::Wave() const { return std::clamp(IntVariable("wave"), 0, WaveCount - 1); }
void ArenaSession::SetWave(std::int32_t wave) { SetIntVariable("wave", std::clamp(wave, 0, WaveCount - 1)); }

std::int32_t ArenaSession::Score() const { return IntVariable("score"); }
void ArenaSession::SetScore(std::int32_t score) { SetIntVariable("score", score); }

bool ArenaSession::IsAdvanced() const { return State() == ArenaSessionState::Won || Wave() > 0; }

// True means the run is over, false that another wave follows. Once the run is won or lost, a
// further call adds no score and returns true.
bool ArenaSession::Win(std::int32_t score) {
    if (State() != ArenaSessionState::InPlay) return true;
    SetScore(Quantity::Add(Score(), score));
    if (Wave() < WaveCount - 1) {
        SetWave(Wave() + 1);
        // The shop and the enemies belong to the wave just won; left in place, they would carry
        // over into the next.
        Variables().erase("shop");
        Variables().erase("enemies");
        return false;
    }
    SetState(ArenaSessionState::Won);
    return true;
}

// The wave stays as it was, so a lost run still tells how far it came; a run already ended is left
// unchanged.
void ArenaSession::Lose(std::int32_t score) {
    if (State() != ArenaSessionState::InPlay) return;
    SetScore(Quantity::Add(Score(), score));
    SetState(ArenaSessionState::Lost);
}

}  // namespace Kestrava::GameData
