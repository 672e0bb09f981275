// Reference-counted materials and instance materials.
#include "render/materials/vo_material.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/shader.h"
#include "render/core/graphics_core.h"
#include "render/textures/texture_manager.h"

namespace VoTech {
namespace {

// Keeps an engine material together with the textures requested for it, under a manual reference
// count. Textures are requested from the texture manager with the material as the requester,
// assigned to shader properties once present, and assigned again when the manager reports an
// update. Release at zero runs Destroy, which gives everything back and then tells the factory.
// Instance materials use the same request, assign and release steps to swap textures by property.
// The counter here tracks materials that are constructed and not yet destroyed.
int& liveMaterials() {
    static int count = 0;
    return count;
}

}  // namespace

int VoMaterial::MainTextureId() {
    static const int id = engine::PropertyToId(MainTexture);
    return id;
}

int VoMaterial::loadedMaterials() { return liveMaterials(); }

// An owned material starts with one reference, held by its creator. One that isn't owned starts at
// kBorrowedCount, and its engine material is left alone on destruction.
VoMaterial::VoMaterial(std::weak_ptr<IVoMaterialFactory> factory, engine::Material* material, bool ownMaterial)
    : retainCount_(ownMaterial ? 1 : kBorrowedCount),
      factory_(std::move(factory)),
      material_(material),
      ownMaterial_(ownMaterial),
      counted_(true) {
    ++liveMaterials();
}

VoMaterial::VoMaterial(std::weak_ptr<IVoMaterialFactory> factory, engine::Material* baseMaterial,
                       std::string_view texture, std::string_view alphaTexture, VoTextureStorage storage,
                       VoTextureLoadingMode loadingMode)
    : retainCount_(1), factory_(std::move(factory)), material_(baseMaterial), ownMaterial_(true), counted_(true) {
    ++liveMaterials();
    textures_.reserve(alphaTexture.empty() ? 1 : 2);
    textures_.push_back(RequestTexture(MainTexture, texture, storage, loadingMode));
    if (!alphaTexture.empty())
        textures_.push_back(RequestTexture(engine::kAlphaTex, alphaTexture, storage, loadingMode));
    for (const TextureInfo& info : textures_) Assign(info);
}

VoMaterial::~VoMaterial() {
    // Destroy clears counted_ and empties textures_, so a material that was released first isn't
    // counted down or given back a second time.
    if (counted_) --liveMaterials();
    // Without an engine the manager and the asset store are gone or about to go; nothing is left to tell.
    if (!engine::Engine::instance()) return;
    for (auto it = textures_.rbegin(); it != textures_.rend(); ++it) ReleaseTextureInfo(*it);
    if (ownMaterial_) engine::DestroyAsset(material_.get());
}

VoMaterial::TextureInfo VoMaterial::RequestTexture(std::string_view property, std::string_view path,
                                                   VoTextureStorage storage, VoTextureLoadingMode loadingMode) {
    TextureInfo info;
    info.property = std::string(property);
    info.storage = storage;
    // Without a manager the handle stays as constructed and the texture stays null, so Assign has
    // nothing to set.
    if (VoTextureManager* manager = VoTextureManager::current())
        info.texture = manager->RequestTexture(path, storage, this, loadingMode, info.handle);
    return info;
}

void VoMaterial::Assign(const TextureInfo& info) {
    engine::Material* m = material_.get();
    engine::Texture* t = info.texture.get();
    // A texture that hasn't arrived yet is skipped here and assigned later through TextureUpdated.
    if (!m || !t || !m->HasProperty(info.property)) return;
    m->SetTexture(info.property, t);
    if (VoGraphicsCore* core = VoGraphicsCore::current()) core->CorrectMaterialTextureOffset(m, info.property);
}

void VoMaterial::ReleaseTextureInfo(const TextureInfo& info) {
    if (info.handle.empty()) return;
    // Passes the same requester that RequestTexture registered.
    if (VoTextureManager* manager = VoTextureManager::current()) manager->ReleaseTexture(info.handle, false, this);
}

void VoMaterial::TextureUpdated(const VoTextureHandle& handle, engine::Texture* texture) {
    // The loop doesn't stop at the first match, because two properties may use the same texture
    // and both need the update.
    for (auto it = textures_.rbegin(); it != textures_.rend(); ++it) {
        if (!(it->handle == handle)) continue;
        it->texture = texture;
        Assign(*it);
    }
}

VoMaterial* VoMaterial::Retain() {
    if (!borrowed()) ++retainCount_;
    return this;
}

void VoMaterial::Release() {
    // Borrowed materials ignore Retain and Release alike, so their count never moves.
    if (borrowed()) return;
    --retainCount_;
    // After two references, the releases bring the count to 1 and then 0, which destroys the
    // material. A third gives -1 and is only logged, so Destroy doesn't run twice.
    if (retainCount_ < 0) {
        engine::Log::Error("Too many material releases");
        return;
    }
    if (retainCount_ == 0) Destroy();
}

void VoMaterial::Destroy() {
    // The factory may drop the last pointer to this material when it hears of it.
    std::shared_ptr<VoMaterial> keepAlive = weak_from_this().lock();
    if (ownMaterial_) engine::DestroyAsset(material_.get());
    material_.reset();
    if (counted_) {
        --liveMaterials();
        counted_ = false;
    }
    // The list is moved out first, so the material already reports no textures while they are
    // being released.
    std::vector<TextureInfo> released = std::move(textures_);
    textures_.clear();
    textures_.shrink_to_fit();
    for (auto it = released.rbegin(); it != released.rend(); ++it) ReleaseTextureInfo(*it);
    // The factory is told last, when the material has let go of everything. If the factory is
    // already gone, the lock fails and nobody is told.
    if (std::shared_ptr<IVoMaterialFactory> factory = factory_.lock()) factory->FreeMaterial(*this);
}

engine::Texture* VoMaterial::texture() const { return textures_.empty() ? nullptr : textures_.front().texture.get(); }

bool VoMaterial::isLoading() const {
    VoTextureManager* manager = VoTextureManager::current();
    if (!manager) return false;
    // One texture still loading is enough for the whole material to count as loading.
    return std::any_of(textures_.begin(), textures_.end(), [manager](const TextureInfo& info) {
        return manager->GetTextureState(info.handle) == VoTextureState::Loading;
    });
}

void VoMaterial::RequireUnload() {
    if (VoTextureManager* manager = VoTextureManager::current())
        for (const TextureInfo& info : textures_) manager->RequireTextureUnload(info.handle);
}

bool VoMaterial::BelongsToFactory(const IVoMaterialFactory* factory) const {
    auto own = factory_.lock();
    // A material whose factory is unset or gone belongs to none, so even a null argument gives
    // false.
    return own && own.get() == factory;
}

bool VoMaterial::Preload(std::string_view path, std::string_view alphaPath, VoTextureStorage storage,
                         VoTextureLoadingMode loadingMode) {
    VoTextureManager* manager = VoTextureManager::current();
    if (!manager) return false;
    bool ready = manager->EnsureTexture(path, storage, loadingMode);
    // The call stands before && so that the alpha texture is requested even when the main one
    // isn't ready yet.
    if (!alphaPath.empty()) ready = manager->EnsureTexture(alphaPath, storage, loadingMode) && ready;
    return ready;
}

bool VoMaterial::IsPreloadRequested(std::string_view path, std::string_view alphaPath, VoTextureStorage /*storage*/) {
    VoTextureManager* manager = VoTextureManager::current();
    if (!manager) return false;
    // Both halves must be requested; an empty alpha path counts as fulfilled.
    return manager->IsRequested(path) && (alphaPath.empty() || manager->IsRequested(alphaPath));
}

void VoMaterial::RequireUnload(std::string_view path, std::string_view alphaPath) {
    VoTextureManager* manager = VoTextureManager::current();
    if (!manager) return;
    manager->RequireTextureUnload(path);
    if (!alphaPath.empty()) manager->RequireTextureUnload(alphaPath);
}

// ---- instance materials

VoInstanceMaterial::VoInstanceMaterial(const engine::Shader* shader)
    : VoMaterial({}, engine::Material::Create(shader), true) {}

// Takes ownership of the instance and destroys it at the end, so it must not be a material that
// others still use.
VoInstanceMaterial::VoInstanceMaterial(engine::Material* materialInstance) : VoMaterial({}, materialInstance, true) {}

VoInstanceMaterial::VoInstanceMaterial(std::weak_ptr<IVoMaterialFactory> factory, engine::Material* materialInstance)
    : VoMaterial(std::move(factory), materialInstance, true) {}

void VoInstanceMaterial::SetTextureCapacity(std::size_t capacity) { mutableTextures().reserve(capacity); }

void VoInstanceMaterial::SetTexture(std::string_view property, std::string_view path, VoTextureStorage storage,
                                    VoTextureLoadingMode loadingMode) {
    // An empty path is ignored and doesn't clear the property; RemoveTexture drops an entry.
    if (property.empty() || path.empty()) return;
    // The new texture is requested before the old one is released, so setting the same path again
    // never leaves it without a holder in between.
    TextureInfo info = RequestTexture(property, path, storage, loadingMode);
    Assign(info);
    auto& list = mutableTextures();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->property != property) continue;
        // The old entry is moved aside before it is overwritten, as its handle is still needed for
        // the release.
        TextureInfo old = std::move(*it);
        *it = std::move(info);
        ReleaseTextureInfo(old);
        return;
    }
    list.push_back(std::move(info));
}

void VoInstanceMaterial::RemoveTexture(std::string_view property) {
    auto& list = mutableTextures();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->property != property) continue;
        TextureInfo old = std::move(*it);
        // A reverse iterator's base() points one past its element, so the next one's base is the
        // element itself: for index 2, it.base() is index 3 and std::next(it).base() is index 2.
        list.erase(std::next(it).base());
        ReleaseTextureInfo(old);
        return;
    }
}

void VoInstanceMaterial::Reconfigure(std::weak_ptr<IVoMaterialFactory> factory, std::string_view texture,
                                     std::string_view alphaTexture, VoTextureStorage storage,
                                     VoTextureLoadingMode loadingMode) {
    SetTextureCapacity(alphaTexture.empty() ? 1 : 2);
    SetTexture(MainTexture, texture, storage, loadingMode);
    if (!alphaTexture.empty()) SetTexture(engine::kAlphaTex, alphaTexture, storage, loadingMode);
    // From here on, the last Release reports to the new factory instead of the earlier one.
    SetFactory(std::move(factory));
}

}  // namespace VoTech
