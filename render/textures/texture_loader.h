// Where the texture manager's textures come from: resources (at once or in the background), web addresses
// and streaming assets. The program uses the default loader; tests install one whose timing they control.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/graphics/texture.h"

namespace VoTech {

// One background load, polled on the main thread.
class VoTextureRequest {
public:
    virtual ~VoTextureRequest() = default;
    virtual bool done() const = 0;
    // Once done: why it failed; empty on success.
    virtual std::string error() const = 0;
    // Once done without an error: the texture made from what arrived (the caller owns it from then on), or
    // null when it could not be made. Called at most once.
    virtual engine::Texture* TakeTexture() = 0;
    // Stops caring about the result; the request is dropped right after.
    virtual void Cancel() {}
};

class VoTextureLoader {
public:
    virtual ~VoTextureLoader() = default;

    // A texture resource by path, at once; null (logged) when the path names none.
    virtual engine::Texture* LoadResource(std::string_view path) = 0;
    virtual std::unique_ptr<VoTextureRequest> LoadResourceAsync(std::string_view path) = 0;
    // An http or https address (the manager refuses every other scheme before it gets here). The bytes go
    // through the picture decoder with the limits for outside data.
    virtual std::unique_ptr<VoTextureRequest> FetchWeb(const std::string& address) = 0;
    // A PNG of the read-only data folder, by the "file://" address the manager builds for it.
    virtual std::unique_ptr<VoTextureRequest> ReadStreamingAsset(const std::string& address) = 0;
    // Gives a loaded resource texture back.
    virtual void UnloadResource(engine::Texture* texture) = 0;

    // Resources through the engine, web addresses through the shared HTTP client, files and decoding on the
    // shared thread pool.
    static std::unique_ptr<VoTextureLoader> CreateDefault();
};

}  // namespace VoTech
