// The texture manager: the registry, reference counts, batches and the loading routine.
#include "render/textures/texture_manager.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/platform/file_io.h"
#include "engine/platform/files.h"
#include "engine/platform/web_address.h"
#include "framework/platform/platform_configuration.h"

namespace VoTech {
namespace {

// Entries keep this value from their creation and lookups compute it again, so both sides must use
// the same function. It only speeds up the search: Find still compares the text, so two paths with
// the same hash are never mixed up.
std::size_t HashPath(std::string_view path) { return std::hash<std::string_view>{}(path); }

}  // namespace

const char* VoTextureStorageName(VoTextureStorage storage) {
    switch (storage) {
        case VoTextureStorage::None: return "None";
        case VoTextureStorage::Resource: return "Resource";
        case VoTextureStorage::StreamingAsset: return "StreamingAsset";
        case VoTextureStorage::WWW: return "WWW";
        case VoTextureStorage::File: return "File";
    }
    // Reached only by a value outside the enum, such as a number cast to it; the switch has no
    // default case.
    return "Unknown";
}

// ---- looking up

VoTextureManager::EntryPtr VoTextureManager::Find(std::string_view path) const {
    // Hashed once per lookup, so the walk compares whole strings only where the numbers already
    // agree.
    const std::size_t hash = HashPath(path);
    for (auto it = textures_.rbegin(); it != textures_.rend(); ++it)
        if ((*it)->pathHash == hash && (*it)->path == path) return *it;
    return nullptr;
}

// Locking the weak pointer is not enough: a removed entry can live on for a while in a local
// pointer or in the loading routine's snapshot. The handle therefore counts only while the
// registry itself still lists that same entry.
VoTextureManager::EntryPtr VoTextureManager::Find(const VoTextureHandle& handle) const {
    EntryPtr entry = handle.entry_.lock();
    if (!entry) return nullptr;
    for (auto it = textures_.rbegin(); it != textures_.rend(); ++it)
        if (*it == entry) return entry;
    return nullptr;
}

// Compares pointers, not paths. The loading routine relies on this to skip entries that left the
// list after its snapshot was taken.
bool VoTextureManager::IsLoadingEntry(const EntryPtr& entry) const {
    return std::find(loading_.begin(), loading_.end(), entry) != loading_.end();
}

bool VoTextureManager::IsRequested(std::string_view path) const { return Find(path) != nullptr; }

// An empty handle and one whose entry was removed both give Unknown.
VoTextureState VoTextureManager::GetTextureState(const VoTextureHandle& handle) const {
    EntryPtr entry = Find(handle);
    return entry ? entry->state : VoTextureState::Unknown;
}

// Zero and nothing differ here: an unreferenced entry that still waits to be unloaded gives 0, a
// path without an entry gives nullopt.
std::optional<int> VoTextureManager::RefCount(std::string_view path) const {
    EntryPtr entry = Find(path);
    if (!entry) return std::nullopt;
    return entry->refCount;
}

std::optional<VoTextureState> VoTextureManager::StateOf(std::string_view path) const {
    EntryPtr entry = Find(path);
    if (!entry) return std::nullopt;
    return entry->state;
}

// ---- requesting

engine::Texture* VoTextureManager::RequestTexture(std::string_view path, VoTextureStorage storage,
                                                  IVoTextureEventListener* listener, VoTextureLoadingMode loadingMode) {
    VoTextureHandle ignored;
    return RequestTexture(path, storage, listener, loadingMode, ignored);
}

engine::Texture* VoTextureManager::RequestTexture(std::string_view path, VoTextureStorage storage,
                                                  IVoTextureEventListener* listener, VoTextureLoadingMode loadingMode,
                                                  VoTextureHandle& handle) {
    EntryPtr entry = FindOrCreate(path, storage, listener, loadingMode, true);
    // The handle holds the entry weakly, so keeping one does not keep the texture loaded; only the
    // reference count does that.
    handle = VoTextureHandle(entry);
    return entry->texture.get();
}

bool VoTextureManager::EnsureTexture(std::string_view path, VoTextureStorage storage,
                                     VoTextureLoadingMode loadingMode) {
    EntryPtr entry = FindOrCreate(path, storage, nullptr, loadingMode, false);
    // A preload is asked for so that the first draw finds the pixels ready: a texture read from the content
    // decodes its pixels now rather than when it is first drawn.
    if (entry->state == VoTextureState::Loaded && entry->texture) entry->texture->image();
    // Looks at `loader` alone, so a resource still loading in the background (held in
    // `asyncRequest`) counts as ensured, and so does a load that failed.
    return !(entry->state == VoTextureState::Loading && entry->loader);
}

VoTextureManager::EntryPtr VoTextureManager::FindOrCreate(std::string_view path, VoTextureStorage storage,
                                                          IVoTextureEventListener* listener,
                                                          VoTextureLoadingMode loadingMode, bool addReference) {
    EntryPtr entry = Find(path);
    if (!entry) {
        entry = std::make_shared<VoTextureEntry>();
        // The entry needs its own copy, because the caller's view may end before the load does.
        entry->path = std::string(path);
        entry->pathHash = HashPath(path);
        entry->listeners.reserve(2);
        textures_.push_back(entry);
    }
    // Stamped on every call, also for an entry that exists and for a preload without a reference.
    // This keeps an unreferenced entry through the next UnloadUnusedTextures: stamped 3 with the
    // batch at 4 it goes, asked for again and stamped 4 it stays.
    entry->batch = batch_;
    if (addReference) {
        ++entry->refCount;
        if (listener) {
            std::erase_if(entry->listeners,
                          [](const VoTextureEntry::Listener& l) { return !static_cast<bool>(l.listener); });
            auto it = std::find_if(entry->listeners.begin(), entry->listeners.end(),
                                   [listener](const VoTextureEntry::Listener& l) { return l.listener.Is(listener); });
            // A listener has one record however often it asks. After two requests its count is 2:
            // it is told once when the texture arrives, and it stays registered until its second
            // release.
            if (it != entry->listeners.end()) ++it->references;
            else entry->listeners.push_back({engine::Ref<IVoTextureEventListener>(listener), 1});
        }
    }
    // The placeholder and the error texture count as textures here. A second request during a load
    // thus joins it instead of starting another, a failed entry is not tried again, and the
    // storage of the first load is kept.
    if (entry->texture) return entry;
    entry->storage = storage;
    Load(entry, loadingMode);
    engine::Texture* loaded = entry->texture.get();
    // The placeholder and the error texture are shared between entries and must not take one
    // entry's path as their name. A background load still shows the placeholder at this point and
    // is named in FinishLoad.
    if (loaded && loaded != placeholderTexture() && loaded != errorTexture_.get()) loaded->SetName(entry->path);
    return entry;
}

// Uses the storage that FindOrCreate has just set. File loads, resources loaded at once and
// refused paths have their final state on return; the others go through StartLoading and are
// settled by the loading routine. The loading mode matters only for Resource and None.
void VoTextureManager::Load(const EntryPtr& entry, VoTextureLoadingMode loadingMode) {
    VoTextureEntry& e = *entry;
    switch (e.storage) {
        case VoTextureStorage::File: {
            // A file that cannot be read or decoded shows the error look, as the other failed loads do.
            auto bytes = engine::ReadFileBytes(e.path);
            if (!bytes) {
                engine::Log::Error("cannot read the texture file " + e.path);
                e.texture = errorTexture();
                e.state = VoTextureState::Error;
                return;
            }
            engine::Texture* t = engine::Texture::Create(1, 1, e.path);
            ConfigureTexture(t, nullptr);
            t->Apply();
            if (!t->LoadImage(*bytes, engine::ImageLimits::Outside())) {
                // No entry holds the new texture yet, so it has to be destroyed here when decoding
                // fails.
                engine::DestroyAsset(t);
                e.texture = errorTexture();
                e.state = VoTextureState::Error;
                return;
            }
            e.texture = t;
            e.state = VoTextureState::Loaded;
            return;
        }
        case VoTextureStorage::WWW:
            // Addresses come from downloaded data: only the web is fetched, never a local file or another scheme.
            if (!engine::IsWebAddress(e.path)) {
                engine::Log::Error("Error loading " + e.path + " from " + e.path +
                                   ": only http and https addresses are fetched");
                e.texture = errorTexture();
                e.state = VoTextureState::Error;
                return;
            }
            // Kept on the entry because FinishWebLoad names it when it logs a failure.
            e.address = e.path;
            e.loader = loader().FetchWeb(e.address);
            StartLoading(entry);
            return;
        case VoTextureStorage::StreamingAsset:
            // Like every content path: relative, inside the streaming folder, no "." or ".." segments.
            if (!engine::Resources::IsSafePath(e.path)) {
                engine::Log::Error("Error loading " + e.path +
                                   ": a streaming asset must name a path inside the "
                                   "streaming folder");
                e.texture = errorTexture();
                e.state = VoTextureState::Error;
                return;
            }
            e.address = streamingTexturesPath() + e.path + ".png";
            e.loader = loader().ReadStreamingAsset(e.address);
            StartLoading(entry);
            return;
        case VoTextureStorage::Resource:
        case VoTextureStorage::None:
            // Default and Async act alike: both load in the background only if ShouldLoadAsync
            // agrees, and at once otherwise. Sync never asks.
            if (loadingMode != VoTextureLoadingMode::Sync && ShouldLoadAsync()) {
                e.asyncRequest = loader().LoadResourceAsync(e.path);
                StartLoading(entry);
                return;
            }
            if (engine::Texture* t = loader().LoadResource(e.path)) {
                e.texture = t;
                e.state = VoTextureState::Loaded;
            } else {
                // A path that names no texture shows the error look, as a failed background load does.
                e.texture = errorTexture();
                e.state = VoTextureState::Error;
            }
            return;
    }
}

// The caller must have stored the request in `loader` or `asyncRequest` first, since the routine
// polls those. Setting the placeholder is also what stops later requests for the path from loading
// it again.
void VoTextureManager::StartLoading(const EntryPtr& entry) {
    entry->texture = placeholderTexture();
    entry->state = VoTextureState::Loading;
    if (!IsLoadingEntry(entry)) loading_.push_back(entry);
    // One routine serves the whole list, so a running one picks up the new entry by itself.
    if (isLoading_) return;
    if (VoTextureManagerHelper* h = helper()) h->StartRoutine(LoadingRoutine(), "VoTextureManager.Loading");
    else engine::Log::Warning("the texture manager has no helper; " + entry->path + " stays loading");
}

// ---- the loading routine

engine::Routine VoTextureManager::LoadingRoutine() {
    // However the routine ends (done, or destroyed with its helper), the next load starts a new one.
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{isLoading_};
    isLoading_ = true;
    // Counts the frames of this run of the routine, not those of a single entry.
    loadingFrames_ = 0;
    if (loading_.empty()) co_return;
    // Nothing is polled before this wait, so a listener is not told while the routine is only
    // being started.
    co_yield engine::NextFrame{};
    for (;;) {
        ++loadingFrames_;
        // Every finished background resource load completes this frame.
        auto snapshot = loading_;
        // Finishing an entry takes it out of `loading_`, and its listeners may request or release
        // others, so the walk uses a copy. The copy also keeps the entries alive, and the
        // IsLoadingEntry test skips those a listener unloaded meanwhile.
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
            if (IsLoadingEntry(*it) && (*it)->asyncRequest && (*it)->asyncRequest->done()) FinishResourceLoad(*it);
        // At most one web or streaming load, so decoding large downloads is spread over frames.
        snapshot = loading_;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
            const EntryPtr& e = *it;
            // Entries with an `asyncRequest` belong to the pass above. An unfinished download is
            // skipped, so it does not hold up an older one that is ready.
            if (!IsLoadingEntry(e) || e->asyncRequest || !e->loader || !e->loader->done()) continue;
            FinishWebLoad(e);
            // Three downloads that finish together are therefore completed over three frames, the
            // most recently started first.
            break;
        }
        if (loading_.empty()) co_return;
        co_yield engine::NextFrame{};
    }
}

void VoTextureManager::FinishResourceLoad(const EntryPtr& entry) {
    // Moved out first, so the entry no longer holds the request when its listeners run. A listener
    // that releases the texture then finds nothing to cancel, and the request itself ends with
    // this function.
    std::unique_ptr<VoTextureRequest> request = std::move(entry->asyncRequest);
    FinishLoad(entry, request->error().empty() ? request->TakeTexture() : nullptr);
}

void VoTextureManager::FinishWebLoad(const EntryPtr& entry) {
    std::unique_ptr<VoTextureRequest> request = std::move(entry->loader);
    std::string error = request->error();
    engine::Texture* t = nullptr;
    if (error.empty()) {
        t = request->TakeTexture();
        // The data arrived but gave no texture, so the request has no error text and the log needs
        // one.
        if (!t) error = "the picture could not be decoded";
    }
    if (!t) engine::Log::Error("Error loading " + entry->path + " from " + entry->address + ": " + error);
    FinishLoad(entry, t);
}

void VoTextureManager::FinishLoad(const EntryPtr& entry, engine::Texture* loaded) {
    if (loaded) {
        loaded->SetName(entry->path);
        entry->texture = loaded;
        entry->state = VoTextureState::Loaded;
    } else {
        entry->texture = errorTexture();
        entry->state = VoTextureState::Error;
    }
    // Done before Notify, so a listener already sees a finished entry and may release it or ask
    // for it again. `entry` comes from the routine's snapshot, which keeps it alive even if a
    // listener has it removed.
    std::erase(loading_, entry);
    Notify(entry);
}

void VoTextureManager::Notify(const EntryPtr& entry) {
    std::erase_if(entry->listeners, [](const VoTextureEntry::Listener& l) { return !static_cast<bool>(l.listener); });
    // A listener may request or release textures while it is told: walk a copy, and tell only those that
    // still listen.
    const auto listeners = entry->listeners;
    const VoTextureHandle handle(entry);
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        // Read again for each listener, since one told earlier may have destroyed this one.
        IVoTextureEventListener* l = it->listener.get();
        if (!l) continue;
        // Checked against the live list, not the copy. Unload clears that list, so once a listener
        // causes the entry to be unloaded the remaining ones are not called.
        bool stillListening = std::any_of(entry->listeners.begin(), entry->listeners.end(),
                                          [l](const VoTextureEntry::Listener& x) { return x.listener.Is(l); });
        if (stillListening) l->TextureUpdated(handle, entry->texture.get());
    }
}

// ---- releasing and unloading

bool VoTextureManager::DropReference(VoTextureEntry& entry, IVoTextureEventListener* listener) {
    // Keeps the count from going below 0. The false result makes ReleaseTexture stop, so a surplus
    // release never unloads anything.
    if (entry.refCount <= 0) {
        engine::Log::Warning("texture " + entry.path + " released more often than it was requested; ignored");
        return false;
    }
    --entry.refCount;
    if (listener) {
        auto it = std::find_if(entry.listeners.begin(), entry.listeners.end(),
                               [listener](const VoTextureEntry::Listener& l) { return l.listener.Is(listener); });
        // Only a release that names the listener lowers its own count; one with null lowers just
        // the entry's.
        if (it != entry.listeners.end() && --it->references <= 0) entry.listeners.erase(it);
    }
    std::erase_if(entry.listeners, [](const VoTextureEntry::Listener& l) { return !static_cast<bool>(l.listener); });
    return true;
}

void VoTextureManager::ReleaseTexture(const VoTextureHandle& handle, bool immediately,
                                      IVoTextureEventListener* listener) {
    EntryPtr entry = Find(handle);
    if (!entry || !DropReference(*entry, listener)) return;
    // When no condition for unloading holds, the entry stays at 0 references with its texture,
    // ready for reuse until UnloadUnusedTextures takes it.
    if (!entry->isFromAssetBundle && entry->refCount <= 0 && (immediately || forceUnload_ || entry->requiresUnload)) {
        Unload(*entry);
        Remove(entry);
    }
}

void VoTextureManager::ReleaseTexture(std::string_view path, bool immediately, IVoTextureEventListener* listener) {
    EntryPtr entry = Find(path);
    if (!entry || !DropReference(*entry, listener)) return;
    if (!entry->isFromAssetBundle && entry->refCount <= 0 && (immediately || forceUnload_)) {
        Unload(*entry);
        Remove(entry);
    }
}

void VoTextureManager::RequireTextureUnload(std::string_view path) {
    if (path.empty()) return;
    EntryPtr entry = Find(path);
    if (!entry) return;
    if (entry->refCount <= 0) {
        Unload(*entry);
        Remove(entry);
    } else {
        // Only the release by handle reads this mark. If the last release comes by path without
        // `immediately`, the entry waits for UnloadUnusedTextures.
        entry->requiresUnload = true;
    }
}

void VoTextureManager::RequireTextureUnload(const VoTextureHandle& handle) {
    if (EntryPtr entry = Find(handle)) entry->requiresUnload = true;
}

void VoTextureManager::UnloadUnusedTextures() {
    // Walks backwards because Remove shifts only the elements behind the removed one, which have
    // been visited already.
    for (std::size_t i = textures_.size(); i-- > 0;) {
        if (i >= textures_.size()) continue;
        EntryPtr entry = textures_[i];
        // The batch must have advanced since the last request: without a call to IncrementBatch
        // nothing requested in the current batch is unloaded, even at 0 references.
        if (entry->isFromAssetBundle || entry->refCount > 0 || entry->batch >= batch_) continue;
        Unload(*entry);
        Remove(entry);
    }
}

// Frees what the entry holds but leaves it in the registry; the callers follow up with Remove.
void VoTextureManager::Unload(VoTextureEntry& entry) {
    engine::Texture* t = entry.texture.get();
    // Other entries may show the placeholder or the error texture, so neither is destroyed with
    // one entry. The member is read directly because errorTexture() would create the texture just
    // for this comparison.
    if (t && t != placeholderTexture() && t != errorTexture_.get()) {
        switch (entry.storage) {
            case VoTextureStorage::Resource:
            case VoTextureStorage::None:
                // A resource texture goes back to the loader, while the kinds below were made for
                // this entry alone and are destroyed.
                if (entry.state == VoTextureState::Loaded) loader().UnloadResource(t);
                break;
            case VoTextureStorage::StreamingAsset:
            case VoTextureStorage::WWW:
            case VoTextureStorage::File: engine::DestroyAsset(t); break;
        }
    }
    entry.texture.reset();
    entry.listeners.clear();
    // A load still under way is cancelled and dropped, so its result can no longer reach the
    // entry.
    for (auto* request : {&entry.loader, &entry.asyncRequest}) {
        if (*request) (*request)->Cancel();
        request->reset();
    }
    std::erase_if(loading_, [&entry](const EntryPtr& e) { return e.get() == &entry; });
}

// Pass a pointer held outside `textures_`: erasing moves the elements, so a reference into the
// vector could change during the comparison.
void VoTextureManager::Remove(const EntryPtr& entry) { std::erase(textures_, entry); }

void VoTextureManager::DoDestroy() {
    UnloadUnusedTextures();
    // Entries still referenced survive the sweep above; from here on the release that brings one
    // to 0 unloads it at once, except those from an asset bundle.
    forceUnload_ = true;
    engine::DestroyAsset(errorTexture_.get());
    errorTexture_.reset();
}

// ---- textures and paths

void VoTextureManager::ConfigureTexture(engine::Texture* target, const engine::Texture* source) {
    if (!target) return;
    if (!source) {
        target->SetFilterMode(engine::FilterMode::Bilinear);
        // Without a source only the filter is set; anisotropic level and wrap mode stay as they
        // are.
        return;
    }
    target->SetFilterMode(source->filterMode());
    target->SetAnisoLevel(source->anisoLevel());
    target->SetWrapMode(source->wrapMode());
}

engine::Texture* VoTextureManager::placeholderTexture() const { return engine::Texture::Placeholder(); }

engine::Texture* VoTextureManager::errorTexture() {
    // Made at the first failure and then shared by all failed entries.
    if (!errorTexture_) {
        engine::Texture* t = engine::Texture::Create(1, 1, "texture error");
        t->Fill({0, 0, 0, 255});
        t->Apply();
        errorTexture_ = t;
    }
    return errorTexture_.get();
}

std::string VoTextureManager::BuildStreamingTexturesPath(std::string folder) {
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (folder.empty() || folder.back() != '/') folder += '/';
    if (folder.front() == '/') folder = "file://" + folder;
    return folder;
}

const std::string& VoTextureManager::streamingTexturesPath() {
    if (!streamingPathBuilt_) {
        streamingPathBuilt_ = true;
        std::error_code ec;
        // This overload reports failure through `ec` instead of throwing; the folder is then used
        // as it was given.
        std::filesystem::path folder = std::filesystem::absolute(engine::Files::dataFolder(), ec);
        if (ec) folder = engine::Files::dataFolder();
        streamingTexturesPath_ = BuildStreamingTexturesPath(folder.generic_string());
    }
    return streamingTexturesPath_;
}

// ---- loader and diagnostics

bool VoTextureManager::ShouldLoadAsync() const {
    if (shouldLoadAsync_) return shouldLoadAsync_();
    return PlatformConfiguration::current().shouldLoadAsync();
}

// Passing null brings back the default loader at the next use. Unload gives resource textures to
// whichever loader is installed at that time, also those an earlier one loaded.
void VoTextureManager::SetLoader(std::unique_ptr<VoTextureLoader> loader) { loader_ = std::move(loader); }

VoTextureLoader& VoTextureManager::loader() {
    if (!loader_) loader_ = VoTextureLoader::CreateDefault();
    return *loader_;
}

// Joins the paths into a single log message, in the order the entries were made.
void VoTextureManager::DumpTextures() const {
    std::string text;
    for (const EntryPtr& entry : textures_) {
        if (!text.empty()) text += '\n';
        text += entry->path;
    }
    engine::Log::Info(text);
}

// Adds to `builder` without clearing it, and leaves it alone when nothing loads. A resource on its
// way gives a line such as "ui/frame, RA, pending, allow", a finished download "<address>, WWW,
// done".
std::optional<int> VoTextureManager::LogLoading(std::string& builder) const {
    if (!isLoading_) return std::nullopt;
    bool first = true;
    for (auto it = loading_.rbegin(); it != loading_.rend(); ++it) {
        const VoTextureEntry& e = **it;
        if (!first) builder += '\n';
        first = false;
        builder += e.path;
        if (e.asyncRequest) {
            builder += ", RA";
            builder += e.asyncRequest->done() ? ", done" : ", pending";
            // Background loads here never hold back a scene's activation.
            builder += ", allow";
        } else if (e.loader) {
            builder += ", WWW";
            builder += e.loader->done() ? ", done" : ", pending";
        } else {
            builder += ", ";
            builder += VoTextureStorageName(e.storage);
        }
    }
    return loadingFrames_;
}

}  // namespace VoTech
