// The texture manager's vocabulary: where a path points, the state of an entry, how to load it, the handle
// callers keep for an entry, and the listener that hears when a texture arrives.
#pragma once

#include <memory>

#include "engine/graphics/texture.h"

namespace VoTech {

enum class VoTextureStorage {
    None = 0,
    Resource = 1,        // an engine resource path
    StreamingAsset = 2,  // a PNG in the read-only data folder; the path has no extension
    WWW = 3,             // a full http or https address
    File = 4,            // a file path read from disk
};
const char* VoTextureStorageName(VoTextureStorage storage);

enum class VoTextureState { Unknown = 0, Loaded = 1, Loading = 2, Error = 3 };

enum class VoTextureLoadingMode { Default = 0, Sync = 1, Async = 2 };

struct VoTextureEntry;

// An opaque reference to one entry of the texture manager. Two handles are equal when they name the same
// entry; a handle never answers to an entry made after its own was removed.
class VoTextureHandle {
public:
    VoTextureHandle() = default;
    // Never given out by the manager (a default handle).
    bool empty() const { return *this == VoTextureHandle{}; }
    // The entry was removed from the manager.
    bool expired() const { return entry_.expired(); }
    friend bool operator==(const VoTextureHandle& a, const VoTextureHandle& b) {
        return !a.entry_.owner_before(b.entry_) && !b.entry_.owner_before(a.entry_);
    }

private:
    friend class VoTextureManager;
    explicit VoTextureHandle(std::weak_ptr<VoTextureEntry> entry) : entry_(std::move(entry)) {}
    std::weak_ptr<VoTextureEntry> entry_;
};

class IVoTextureEventListener {
public:
    virtual ~IVoTextureEventListener() = default;
    // The entry `handle` now holds `texture`: the real one, or the error look when loading failed.
    virtual void TextureUpdated(const VoTextureHandle& handle, engine::Texture* texture) = 0;

protected:
    IVoTextureEventListener() = default;
    IVoTextureEventListener(const IVoTextureEventListener&) = default;
    IVoTextureEventListener& operator=(const IVoTextureEventListener&) = default;
};

}  // namespace VoTech
