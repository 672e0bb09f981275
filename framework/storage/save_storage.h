// Named JSON documents read and written whole. A missing or unreadable document reads as no data; writing
// no data removes the document. DefaultStorage (default_storage.h) is the one the game uses.
#pragma once

#include <optional>
#include <string_view>

#include "engine/platform/json.h"

namespace VoTech {

// A document's content: the value tree of the JSON conventions (insertion-ordered members).
using SaveData = engine::OrderedJson;

class SaveStorage {
public:
    SaveStorage() = default;
    SaveStorage(const SaveStorage&) = delete;
    SaveStorage& operator=(const SaveStorage&) = delete;
    virtual ~SaveStorage() = default;

    // The stored value of the document, or nothing for no data.
    virtual std::optional<SaveData> Read(std::string_view name) = 0;
    // Stores `data` as the document's whole content; nothing removes the document. False when the document
    // was not stored (or not removed); the reason is logged.
    virtual bool Write(std::string_view name, const std::optional<SaveData>& data) = 0;
    // Called by the owner after construction; does nothing unless a storage needs it.
    virtual void Initialize() {}
    // Lets go of what the storage holds; it is not used afterwards. Idempotent.
    virtual void Dispose() {}

    // Document names are letters, digits, "-" and "_", at least one: they become file names and keys.
    static bool IsValidName(std::string_view name);
    // The same check, logging an error for a refused name.
    static bool CheckName(std::string_view name);
};

}  // namespace VoTech
