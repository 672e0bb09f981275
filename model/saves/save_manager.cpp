#include "model/saves/save_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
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
    if (retryIn_ > 0) {
        retryIn_ -= engine::Engine::current().time().unscaledDeltaTime;
        if (retryIn_ > 0) return;
    }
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
    // Queued under another slot's name, it belongs to that slot still: no reload gave it the current one's.
    if (!IsPending(data)) pending_.push_back({data, std::move(name), std::nullopt});
}

bool SaveManager::Save(std::string_view name, const std::optional<Json>& data) {
    return storage_ && storage_->Write(name, data);
}

std::optional<Json> SaveManager::Read(std::string_view name) {
    // A kept content still waiting to be written is newer than what the storage holds.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
        if (!it->data && it->name == name) return it->snapshot;
    return storage_ ? storage_->Read(name) : std::nullopt;
}

Json SaveManager::Load(std::string_view name) { return Read(name).value_or(Json()); }

bool SaveManager::Load(IPersistentData* data) {
    if (!data || data->IsLocal()) return false;
    std::optional<Json> value = Read(StorageNameOf(*data));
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
        // A save still queued for its old slot goes there (now, or once writing is on) before its content is
        // replaced.
        SettlePending(data);
        data->FromElementary(Load(MakeSlotName(data->DataId(), currentSlot_)));
    }
}

void SaveManager::Release(IPersistentData* data) {
    if (!data) return;
    // What cannot be written now is kept as what the document held, not as a dangling document.
    SettlePending(data);
    std::erase(loadedSlots_, data);
}

void SaveManager::SettlePending(IPersistentData* data) {
    if (!saveDisabled_ && IsPending(data)) WritePending(data);
    // Writing is off (or the write failed): what the document holds now waits in the queue, under its name.
    KeepContent(data);
}

void SaveManager::KeepContent(IPersistentData* data) {
    for (Pending& p : pending_)
        if (p.data == data) {
            p.snapshot = data->ToElementary();
            p.data = nullptr;
        }
}

void SaveManager::ClearPending() { WritePending(); }

bool SaveManager::IsPending(const IPersistentData* data) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.data == data; });
}

void SaveManager::WritePending(const IPersistentData* only) {
    // Indexes, not iterators: a document may be queued while another is turned into JSON.
    std::string failed;
    for (std::size_t i = 0; i < pending_.size();) {
        if (only && pending_[i].data != only) {
            ++i;
            continue;
        }
        const Pending entry = pending_[i];
        if (Save(entry.name, entry.data ? std::optional<Json>(entry.data->ToElementary()) : entry.snapshot)) {
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            if (failed.empty()) failed = entry.name;
            ++i;
        }
    }
    NoteWrites(failed.empty(), failed);
}

void SaveManager::NoteWrites(bool allWritten, std::string_view failedName) {
    if (allWritten) {
        if (failedWrites_ > 0)
            engine::Log::Info("Save manager: saves are written again after " + std::to_string(failedWrites_) +
                              " failed attempt(s)");
        failedWrites_ = 0;
        retryIn_ = 0;
        return;
    }
    if (failedWrites_ == 0)
        engine::Log::Error("Save manager: could not write " + std::string(failedName) +
                           "; it stays queued and is tried again after growing pauses");
    ++failedWrites_;
    retryIn_ = std::min(MaxRetryPause, RetryPause * std::exp2(static_cast<float>(std::min(failedWrites_ - 1, 16))));
}

}  // namespace Kestrava::GameData
