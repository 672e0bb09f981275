// SaveManager: the one owner of the save storage. Documents change in memory; Save(data) queues one, and the
// queue is written once, late in the frame, while writing is enabled. It also knows the current save slot
// and refills the slotted documents when the slot changes.
//
// A document is written under the name it had when it was queued (its slot included), so a slot change
// before the frame ends never sends it elsewhere, and a document is queued once: stored again after a slot
// change without a reload, it still goes only to the slot it was queued for. A write that fails stays queued
// and is tried again after a pause that doubles with each failure (from RetryPause up to MaxRetryPause of real
// time); a streak of failures is logged once when it begins and once when a write succeeds again. A stored
// document that cannot be read is kept aside by the storage and reads as no data.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton_behaviour.h"
#include "framework/storage/save_storage.h"
#include "model/saves/persistent_data.h"

namespace Kestrava::GameData {

class SaveManager final : public VoTech::GlobalSingletonBehaviour<SaveManager> {
public:
    // Queues a document; null, local and already queued documents (under the same name) are ignored.
    void Save(IPersistentData* data);
    // Writes a raw document at once, bypassing the queue; nothing deletes it. False when it was not stored.
    bool Save(std::string_view name, const std::optional<Json>& data);
    // A raw document; null when none is stored.
    Json Load(std::string_view name);
    // What is stored under a name: a content kept in the queue for it (newer than the storage's), else the
    // storage's; none when neither holds one.
    std::optional<Json> Read(std::string_view name);
    // Fills a document from its stored value (null when none) under the current slot; false when nothing
    // was stored, or for a null or local document (which are not read).
    bool Load(IPersistentData* data);
    // Registers a slotted document for ReloadSlotData; throws VoTech::InvalidOperationError for one that is
    // not slotted.
    void AddSlot(IPersistentData* data);
    // Writes what is still queued for the registered documents (while writing is off, keeps what they hold in the
    // queue), then refills each from the current slot.
    void ReloadSlotData();
    // A document about to be destroyed: its queued writes are made now while writing is on; while it is off, or
    // when a write fails, what it holds is kept in the queue and written later. It is no longer registered.
    void Release(IPersistentData* data);
    // Writes everything queued now (whatever storeEnabled says), so nothing is lost; what fails stays queued.
    void ClearPending();

    bool storeEnabled() const { return !saveDisabled_; }
    void SetStoreEnabled(bool value) { saveDisabled_ = !value; }
    std::int32_t currentSlot() const { return currentSlot_; }
    void SetCurrentSlot(std::int32_t slot) { currentSlot_ = slot; }

    bool IsPending(const IPersistentData* data) const;
    // True from a failed write until a write succeeds again.
    bool writeFailing() const { return failedWrites_ > 0; }
    std::int32_t failedWrites() const { return failedWrites_; }

    static constexpr float RetryPause = 0.5f;
    static constexpr float MaxRetryPause = 30.0f;
    std::size_t pendingCount() const { return pending_.size(); }
    VoTech::SaveStorage& storage() { return *storage_; }
    // Replaces the storage (a test's or a tool's); the old one is disposed.
    void UseStorage(std::unique_ptr<VoTech::SaveStorage> storage);

    static std::string MakeSlotName(std::string_view name, std::int32_t slot);
    // "Save", then the book number when it is above 0.
    static std::string MakeBookSlotName(std::int32_t book);

protected:
    void DoAwake() override;
    void DoDestroy() override;
    void LateUpdate() override;

private:
    struct Pending {
        IPersistentData* data;  // null once released: the snapshot is written instead
        std::string name;
        std::optional<Json> snapshot;
    };

    std::string StorageNameOf(const IPersistentData& data) const;
    // Writes the queue (documents queued meanwhile included); the failed ones stay.
    void WritePending(const IPersistentData* only = nullptr);
    // A queued document is written now while writing is on; while it is off, or when the write fails, what it
    // holds now is kept in the queue (KeepContent) and written later under the name it was queued with.
    void SettlePending(IPersistentData* data);
    void KeepContent(IPersistentData* data);
    // Keeps count of a failing streak and of the pause before the next try.
    void NoteWrites(bool allWritten, std::string_view failedName);

    std::vector<Pending> pending_;
    std::vector<IPersistentData*> loadedSlots_;
    bool saveDisabled_ = false;
    std::unique_ptr<VoTech::SaveStorage> storage_;
    std::int32_t currentSlot_ = 0;
    std::int32_t failedWrites_ = 0;
    float retryIn_ = 0;
};

}  // namespace Kestrava::GameData
