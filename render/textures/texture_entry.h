// One entry of the texture manager's registry: a path, its texture, its references and listeners.
// Only the manager reads it; callers hold a VoTextureHandle.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/graphics/texture.h"
#include "render/textures/texture_loader.h"
#include "render/textures/texture_types.h"

namespace VoTech {

struct VoTextureEntry {
    // A listener counts once per reference it holds, so releasing one of two references keeps it listening.
    struct Listener {
        engine::Ref<IVoTextureEventListener> listener;
        int references = 0;
    };

    std::size_t pathHash = 0;
    std::string path;
    int refCount = 0;
    VoTextureState state = VoTextureState::Unknown;
    std::unique_ptr<VoTextureRequest> loader;        // a streaming-asset or web load
    std::string address;                             // what the loader fetches
    std::unique_ptr<VoTextureRequest> asyncRequest;  // a background resource load
    engine::Ref<engine::Texture> texture;
    VoTextureStorage storage = VoTextureStorage::None;
    std::vector<Listener> listeners;
    int batch = 0;
    bool requiresUnload = false;
    bool isFromAssetBundle = false;  // nothing sets it; such an entry would never be unloaded
};

}  // namespace VoTech
