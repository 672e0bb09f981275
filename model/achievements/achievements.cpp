/*
 * Keeps the achievement list in memory and converts it to and from its JSON form. Current creates
 * the single document and asks the save manager to load it. Reports and loaded entries both go
 * through AddAchievement, so stored progress stays within 0 to 1 and an id has one entry.
 */
#include "model/achievements/achievements.h"

#include <algorithm>
#include <memory>

#include "framework/singleton_containers.h"
#include "model/saves/save_manager.h"

namespace Kestrava::GameData {

namespace {
struct DocumentState {
    std::unique_ptr<Achievements> document;
};
VoTech::RunScoped<DocumentState>& documentState() {
    static VoTech::RunScoped<DocumentState> s;
    return s;
}
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
}  // namespace

Achievements& Achievements::Current() {
    DocumentState& state = documentState().get();
    if (!state.document) {
        // Stored before loading, so a call to Current during the load would get this same document
        // instead of creating a second one.
        state.document = std::make_unique<Achievements>();
        if (SaveManager* manager = SaveManager::current()) manager->Load(state.document.get());
    }
    return *state.document;
}

// The pointer goes into data_ and is valid only until the list next grows or is cleared.
AchievementData* Achievements::Find(std::string_view id) {
    for (auto it = data_.rbegin(); it != data_.rend(); ++it)
        if (it->id == id) return &*it;
    return nullptr;
}

bool Achievements::AddAchievement(std::string_view id, float progress) {
    if (id.empty()) return false;
    progress = Clamp01(progress);
    if (AchievementData* entry = Find(id)) {
        // Equal progress counts as no change: with 0.4 stored, 0.4 and 0.3 give false and 0.5
        // gives true. Callers use the result to skip saving and sending.
        if (progress <= entry->progress) return false;
        entry->progress = progress;
        return true;
    }
    data_.push_back({std::string(id), progress});
    return true;
}

bool Achievements::IsUnlocked(std::string_view id) const {
    return !id.empty() && std::any_of(data_.begin(), data_.end(), [&](const AchievementData& a) { return a.id == id; });
}

Json& Achievements::extra() {
    // A default Json is null, so this also makes the first object.
    if (!extra_.is_object()) extra_ = Json::object();
    return extra_;
}

void Achievements::Save() {
    if (SaveManager* manager = SaveManager::current()) manager->Save(this);
}

Json Achievements::ToElementary() {
    Json list = Json::array();
    for (const AchievementData& a : data_) {
        Json entry = Json::object();
        entry["id"] = a.id;
        entry["progress"] = a.progress;
        list.push_back(std::move(entry));
    }
    Json document = Json::object();
    document["data"] = std::move(list);
    // An empty extra object is left out, so merely calling extra() does not change what is
    // written.
    if (extra_.is_object() && !extra_.empty()) document["extra"] = extra_;
    return document;
}

// Replaces the list rather than merging into it; anything that is not an array leaves it empty.
// The bare array form carries no extra object and leaves the present one alone.
void Achievements::FromElementary(const Json& data) {
    const Json* list = &data;
    if (data.is_object()) {
        const Json& extra = Member(data, "extra");
        if (extra.is_object()) extra_ = extra;
        else if (extra_.is_object()) extra_ = Json::object();
        list = &Member(data, "data");
    }
    data_.clear();
    if (!list->is_array()) return;
    for (const Json& element : *list) {
        const std::string id = ReadString(element, "id");
        if (IsBlank(id)) continue;
        const Json& progress = Member(element, "progress");
        // Repeated ids collapse to the highest value: "chest" at 0.4 and again at 0.7 becomes one
        // entry at 0.7. A progress that is not a number counts as 0.
        AddAchievement(id, progress.is_number() ? progress.get<float>() : 0.0f);
    }
}

}  // namespace Kestrava::GameData
