#include "model/saves/save_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "framework/platform/platform_utilities.h"
#include "framework/ref_count.h"
#include "framework/storage/default_storage.h"

namespace Kestrava::GameData {

void SaveManager::DoAwake() {
    storage_ = std::make_unique<VoTech::DefaultStorage>(VoTech::PlatformUtilities::saveDataDirectory());
    storage_->Initialize();
}

void SaveManager::DoDestroy() {
    // The program ends: what the player stored is not left behind in the queue.
    if (storeEnabled()) WritePending();
    if (!pending_.empty())
        engine::Log::Error("Save manager: " + std::to_string(pending_.size()) + " document(s) were not written");
    pending_.clear();
    if (storage_) storage_->Dispose();
}

void SaveManager::LateUpdate() {
    if (saveDisabled_ || pending_.empty()) return;
    WritePending();
}

void SaveManager::UseStorage(std::unique_ptr<VoTech::SaveStorage> storage) {
    if (storage_) storage_->Dispose();
    storage_ = std::move(storage);
    if (storage_) storage_->Initialize();
}

std::string SaveManager::MakeSlotName(std::string_view name, std::int32_t slot) {
    return std::to_string(slot) + "-" + std::string(name);
}

std::string SaveManager::MakeBookSlotName(std::int32_t book) {
    return book > 0 ? "Save" + std::to_string(book) : std::string("Save");
}

std::string SaveManager::StorageNameOf(const IPersistentData& data) const {
    return data.HasSlot() ? MakeSlotName(data.DataId(), currentSlot_) : data.DataId();
}

void SaveManager::Save(IPersistentData* data) {
    if (!data || data->IsLocal()) return;
    std::string name = StorageNameOf(*data);
    const bool queued = std::any_of(pending_.begin(), pending_.end(),
                                    [&](const Pending& p) { return p.data == data && p.name == name; });
    if (!queued) pending_.push_back({data, std::move(name)});
}

bool SaveManager::Save(std::string_view name, const std::optional<Json>& data) {
    return storage_ && storage_->Write(name, data);
}

Json SaveManager::Load(std::string_view name) {
    if (!storage_) return nullptr;
    return storage_->Read(name).value_or(Json());
}

bool SaveManager::Load(IPersistentData* data) {
    if (!data || data->IsLocal()) return false;
    std::optional<Json> value = storage_ ? storage_->Read(StorageNameOf(*data)) : std::nullopt;
    data->FromElementary(value.value_or(Json()));
    return value.has_value();
}

void SaveManager::AddSlot(IPersistentData* data) {
    if (!data) return;
    if (!data->HasSlot()) throw VoTech::InvalidOperationError("Provided data is not slotted");
    if (std::find(loadedSlots_.begin(), loadedSlots_.end(), data) == loadedSlots_.end()) loadedSlots_.push_back(data);
}

void SaveManager::ReloadSlotData() {
    for (IPersistentData* data : loadedSlots_) {
        // A save still queued for its old slot is written there before its content is replaced.
        if (IsPending(data)) WritePending(data);
        data->FromElementary(Load(MakeSlotName(data->DataId(), currentSlot_)));
    }
}

void SaveManager::Release(IPersistentData* data) {
    if (!data) return;
    if (IsPending(data)) WritePending(data);
    // What could not be written is dropped with a logged error rather than kept as a dangling document.
    const auto kept = std::erase_if(pending_, [&](const Pending& p) { return p.data == data; });
    if (kept > 0) engine::Log::Error("Save manager: " + data->DataId() + " was released before it could be written");
    std::erase(loadedSlots_, data);
}

void SaveManager::ClearPending() { WritePending(); }

bool SaveManager::IsPending(const IPersistentData* data) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.data == data; });
}

void SaveManager::WritePending(const IPersistentData* only) {
    // Indexes, not iterators: a document may be queued while another is turned into JSON.
    for (std::size_t i = 0; i < pending_.size();) {
        if (only && pending_[i].data != only) {
            ++i;
            continue;
        }
        const Pending entry = pending_[i];
        if (Save(entry.name, entry.data->ToElementary())) {
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            engine::Log::Error("Save manager: could not write " + entry.name + "; it stays queued");
            ++i;
        }
    }
}


}  // namespace Kestrava::GameData
