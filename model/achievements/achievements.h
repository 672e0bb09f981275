// Achievements: the local record of achievement progress (0 to 1, 1 complete), one document "Achievements"
// shared by every save slot, written through the save manager's queue.
//
//   {"data": [{"id": "chest", "progress": 1.0}, ...], "extra": {...}}   (an older form is the bare array)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/saves/persistent_data.h"

namespace Kestrava::GameData {

struct AchievementData {
    std::string id;
    float progress = 0.0f;
};

class Achievements final : public IPersistentData {
public:
    static constexpr std::string_view Id = "Achievements";

    // The document, read from the storage on first use (nothing stored gives an empty list).
    static Achievements& Current();

    // Raises the stored progress of `id` (clamped to 0..1), or adds it; false when nothing changed or `id`
    // is empty.
    bool AddAchievement(std::string_view id, float progress);
    bool IsUnlocked(std::string_view id) const;
    const std::vector<AchievementData>& entries() const { return data_; }
    // The free extra object, made empty on first use.
    Json& extra();
    // Queues the document for writing.
    void Save();

    std::string DataId() const override { return std::string(Id); }
    bool HasSlot() const override { return false; }
    bool IsLocal() const override { return false; }
    Json ToElementary() override;
    void FromElementary(const Json& data) override;

private:
    AchievementData* Find(std::string_view id);

    std::vector<AchievementData> data_;
    Json extra_;
};

}  // namespace Kestrava::GameData
