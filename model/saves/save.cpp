/*
 * Builds the campaign save from four parts, turns it into one JSON record and back, and keeps one
 * cached instance for the run. Current picks the arena's save first, then the cached one, loading
 * it on first use. Load and Reload swap that instance and keep the save manager's raw pointers in
 * step with it. Writing goes the other way: Store queues the save, and the manager calls
 * ToElementary when it writes.
 */
#include "model/saves/save.h"

#include "framework/singleton_containers.h"
#include "model/books/products_manager.h"
#include "model/saves/arena_session.h"
#include "model/saves/save_manager.h"

namespace Kestrava::GameData {

namespace {

struct SaveState {
    std::unique_ptr<Save> current;
    bool sourceInstalled = false;
};

VoTech::RunScoped<SaveState>& saveState() {
    static VoTech::RunScoped<SaveState> s;
    return s;
}

}  // namespace

Save::Save(bool local, std::int32_t slotCount, std::int32_t maxStars)
    : productId_(ProductsManager::CurrentProductId()),
      isLocal_(local),
      player_(std::make_unique<Tome1::GameData::Player>(slotCount, maxStars)) {
    variables_.Data();
    worldMap_.data();
}

void Save::FollowCurrentHero() {
    SaveState& state = saveState().get();
    if (state.sourceInstalled) return;
    state.sourceInstalled = true;
    // The source asks Current on each call instead of holding a hero, so it stays right when an
    // arena run starts or the cached save is replaced.
    GameData::Player::SetCurrentSource([]() -> GameData::Player* {
        Save* save = Save::Current();
        return save ? &save->Player() : nullptr;
    });
}

Save* Save::Current() {
    FollowCurrentHero();
    if (ArenaSession* session = ArenaSession::Current()) return &session->save();
    SaveState& state = saveState().get();
    if (!state.current) Load();
    return state.current.get();
}

Save* Save::Load() {
    // The old save is released before the read: its queued changes are then in the storage, or
    // kept as a snapshot that Read prefers, so the new save doesn't start from older content.
    Reload();
    auto save = std::make_unique<Save>(false, 0, 0);
    if (SaveManager* manager = SaveManager::current()) {
        // Registered for slot reloads only once it is read and kept: a read that fails leaves no registration
        // behind for a save that is gone.
        manager->Load(save.get());
        manager->AddSlot(save.get());
    } else {
        save->FromElementary(nullptr);
    }
    saveState().get().current = std::move(save);
    return saveState().get().current.get();
}

void Save::Reload() {
    SaveState& state = saveState().get();
    if (!state.current) return;
    // Release may still call ToElementary on the save, so it must come before the reset.
    if (SaveManager* manager = SaveManager::current()) manager->Release(state.current.get());
    state.current.reset();
}

std::string Save::Id() { return SaveManager::MakeBookSlotName(ProductsManager::CurrentProductId()); }

std::unique_ptr<Save> Save::PeekSaveAtSlot(std::int32_t slot) { return PeekSaveAtSlot(slot, Id()); }

std::unique_ptr<Save> Save::PeekSaveAtSlot(std::int32_t slot, std::string_view id) {
    SaveManager* manager = SaveManager::current();
    if (!manager) return nullptr;
    // Read sees stored content and kept snapshots, but not the changes of a live save still in the
    // queue.
    std::optional<Json> stored = manager->Read(SaveManager::MakeSlotName(id, slot));
    if (!stored) return nullptr;
    auto save = std::make_unique<Save>(true, 0, 0);
    save->FromElementary(*stored);
    return save;
}

void Save::Store() {
    // The queue holds the save, not a copy: changes made after this call but before the write are
    // written too. A local save is ignored.
    if (SaveManager* manager = SaveManager::current()) manager->Save(this);
}

// Uses the book fixed at construction, not the current one as Id does: a save made for book 2
// stays "Save2", stored as "1-Save2" in slot 1.
std::string Save::DataId() const { return SaveManager::MakeBookSlotName(productId_); }

Json Save::ToElementary() {
    Json record = Json::object();
    const auto put = [&](std::string_view key, Json value) {
        if (!value.is_null()) record[std::string(key)] = std::move(value);
    };
    put("player", player_->ToElementary());
    put("progress", progress_.ToElementary());
    put("variables", variables_.ToElementary());
    put("worldMap", worldMap_.ToElementary());
    // With every part null the record is null, not an empty object.
    return record.empty() ? Json() : record;
}

void Save::FromElementary(const Json& data) {
    // Each part is refilled even when data is null, so a slot reload can reuse the same object.
    player_->FromElementary(Member(data, "player"));
    progress_.FromElementary(Member(data, "progress"));
    variables_.FromElementary(Member(data, "variables"));
    worldMap_.FromElementary(Member(data, "worldMap"));
}

}  // namespace Kestrava::GameData
