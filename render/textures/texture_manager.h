// VoTextureManager: owns every texture the framework loads by path. Callers request a texture by path and
// storage kind and get one at once (a shared transparent 1×1 placeholder while the real one loads, with a
// notice to their listener when it arrives). Entries are reference counted; unreferenced ones are unloaded
// when the next screen starts (IncrementBatch when a screen ends, UnloadUnusedTextures when the next starts),
// so two consecutive screens share their common textures. Background loads are advanced once per frame by a
// routine on the manager's helper under "Singletons"; at most one web or streaming load completes per frame.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/graphics/texture.h"
#include "framework/global_singleton.h"
#include "render/render_types.h"
#include "render/textures/texture_entry.h"
#include "render/textures/texture_loader.h"
#include "render/textures/texture_types.h"

namespace VoTech {

// The manager's hidden component: the loading routine runs on it.
class VoTextureManagerHelper final : public GlobalSingletonHelper<VoTextureManager> {};

class VoTextureManager final : public GlobalSingletonWithBehaviour<VoTextureManager, VoTextureManagerHelper> {
public:
    // Finds or makes the entry, adds a reference (and one for the listener), stamps it with the current batch
    // and loads it when it has no texture. The texture, or the placeholder while it loads.
    engine::Texture* RequestTexture(std::string_view path, VoTextureStorage storage, IVoTextureEventListener* listener,
                                    VoTextureLoadingMode loadingMode);
    engine::Texture* RequestTexture(std::string_view path, VoTextureStorage storage, IVoTextureEventListener* listener,
                                    VoTextureLoadingMode loadingMode, VoTextureHandle& handle);
    // Loads like a request without a reference or a listener. False only while a web or streaming load runs.
    bool EnsureTexture(std::string_view path, VoTextureStorage storage, VoTextureLoadingMode loadingMode);
    bool IsRequested(std::string_view path) const;
    VoTextureState GetTextureState(const VoTextureHandle& handle) const;

    // One reference less (a release with no reference left is logged and ignored); the listener loses one of
    // its references. At 0 the texture is unloaded when `immediately`, when the manager is ending, or when its
    // unload was required.
    void ReleaseTexture(const VoTextureHandle& handle, bool immediately, IVoTextureEventListener* listener);
    // The same by path; at 0 it unloads only when `immediately` or when the manager is ending.
    void ReleaseTexture(std::string_view path, bool immediately, IVoTextureEventListener* listener);
    // Unloads an unreferenced entry now; a referenced one when its last reference goes.
    void RequireTextureUnload(std::string_view path);
    void RequireTextureUnload(const VoTextureHandle& handle);

    // A screen calls this when it ends...
    void IncrementBatch() { ++batch_; }
    // ...and this when the next one starts: unreferenced entries not requested since are unloaded.
    void UnloadUnusedTextures();

    // Copies filter, anisotropic level and wrap mode from `source`; bilinear filtering without one.
    static void ConfigureTexture(engine::Texture* target, const engine::Texture* source);

    std::size_t loadedTextures() const { return textures_.size(); }
    bool isLoading() const { return isLoading_; }
    // Logs every entry's path, one a line.
    void DumpTextures() const;
    // Nothing when not loading; else one line per loading entry appended, and the frames spent loading.
    std::optional<int> LogLoading(std::string& builder) const;

    // The read-only data folder as an address: "\" turned into "/", one trailing "/", and "file://" in front
    // of an absolute path. Built once.
    const std::string& streamingTexturesPath();
    static std::string BuildStreamingTexturesPath(std::string folder);

    // The shared transparent placeholder, and the opaque black 1×1 shown where a load failed.
    engine::Texture* placeholderTexture() const;
    engine::Texture* errorTexture();

    // A path's reference count; nothing when the path has no entry.
    std::optional<int> RefCount(std::string_view path) const;
    std::optional<VoTextureState> StateOf(std::string_view path) const;
    int batch() const { return batch_; }

    // The loader in use (the default one unless replaced).
    void SetLoader(std::unique_ptr<VoTextureLoader> loader);
    VoTextureLoader& loader();
    // Whether resources load in the background when the mode allows it: the platform configuration's
    // decision, unless a policy is set here (tests).
    bool ShouldLoadAsync() const;
    void SetShouldLoadAsync(std::function<bool()> policy) { shouldLoadAsync_ = std::move(policy); }

protected:
    // Sweeps unused textures, makes every later release to 0 unload at once, and frees the error texture.
    void DoDestroy() override;

private:
    using EntryPtr = std::shared_ptr<VoTextureEntry>;

    EntryPtr Find(std::string_view path) const;
    EntryPtr Find(const VoTextureHandle& handle) const;
    EntryPtr FindOrCreate(std::string_view path, VoTextureStorage storage, IVoTextureEventListener* listener,
                          VoTextureLoadingMode loadingMode, bool addReference);
    void Load(const EntryPtr& entry, VoTextureLoadingMode loadingMode);
    void StartLoading(const EntryPtr& entry);
    engine::Routine LoadingRoutine();
    void FinishResourceLoad(const EntryPtr& entry);
    void FinishWebLoad(const EntryPtr& entry);
    // Ends a background load of either kind: the texture it gave, else the error look; then the entry leaves
    // the loading list and its listeners are told.
    void FinishLoad(const EntryPtr& entry, engine::Texture* loaded);
    void Notify(const EntryPtr& entry);
    void Unload(VoTextureEntry& entry);
    void Remove(const EntryPtr& entry);
    bool DropReference(VoTextureEntry& entry, IVoTextureEventListener* listener);
    bool IsLoadingEntry(const EntryPtr& entry) const;

    std::string streamingTexturesPath_;
    bool streamingPathBuilt_ = false;
    engine::Ref<engine::Texture> errorTexture_;
    std::vector<EntryPtr> loading_;
    std::vector<EntryPtr> textures_;
    int batch_ = 0;
    bool forceUnload_ = false;
    bool isLoading_ = false;
    int loadingFrames_ = 0;
    std::unique_ptr<VoTextureLoader> loader_;
    std::function<bool()> shouldLoadAsync_;
};

}  // namespace VoTech
