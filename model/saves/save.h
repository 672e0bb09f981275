// Save: one campaign save: the hero, the progress, the story variables and the world-map state. Save::Current
// is the save in use; a change that must last is followed by Store(), which queues the save for the save
// manager to write late in the frame.
//
//   {"player": {...}, "progress": {...}, "variables": {...}, "worldMap": {...}}
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/data/progress.h"
#include "model/data/variables.h"
#include "model/data/world_map_record.h"
#include "model/saves/persistent_data.h"
#include "model/tome1/tome1_player.h"

namespace Kestrava::GameData {

class Save final : public IPersistentData {
public:
    static constexpr std::string_view BaseId = "Save";
    static constexpr std::int32_t SlotCount = 3;

    // A save of the current book with a new game's hero (a slot count or star budget of 0 takes the
    // campaign's own), a new progress and empty variables and world-map state.
    explicit Save(bool local = false, std::int32_t slotCount = 0, std::int32_t maxStars = 0);

    // The arena session's save while one is active; else the campaign save of the current slot, loaded on
    // first use.
    static Save* Current();
    // Makes the current hero (Player::Current) follow Current from now on in this run; done by Current itself
    // and by an arena run as it is made, so the hero is found even before anything has read a save.
    static void FollowCurrentHero();
    // A new save filled from the current slot, registered for slot reloads.
    static Save* Load();
    // Drops the cached campaign save: the next Current loads it again.
    static void Reload();
    // The current book's save name without the slot prefix: "Save", then the book number when it is not 0.
    static std::string Id();
    // The save stored in a slot, read straight from the storage as a local save (never written); null when
    // the slot has none (or it cannot be read).
    static std::unique_ptr<Save> PeekSaveAtSlot(std::int32_t slot);
    static std::unique_ptr<Save> PeekSaveAtSlot(std::int32_t slot, std::string_view id);

    // Queues this save for writing.
    void Store();

    std::string DataId() const override;
    bool HasSlot() const override { return true; }
    bool IsLocal() const override { return isLocal_; }
    Json ToElementary() override;
    void FromElementary(const Json& data) override;

    std::int32_t productId() const { return productId_; }
    Tome1::GameData::Player& Player() { return *player_; }
    GameData::Progress& Progress() { return progress_; }
    GameData::Variables& Variables() { return variables_; }
    GameData::WorldMap& WorldMap() { return worldMap_; }

private:
    std::int32_t productId_ = 0;
    bool isLocal_ = false;
    std::unique_ptr<Tome1::GameData::Player> player_;
    GameData::Progress progress_;
    GameData::Variables variables_;
    GameData::WorldMap worldMap_;
};

}  // namespace Kestrava::GameData
