// Sprite atlases: texture paths, the material factory and preloading.
#include "render/sprites/sprite_atlas.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/shader.h"
#include "render/core/graphics_core.h"

namespace VoTech {

// Makes, shares and forgets the materials that show one atlas texture. AcquireMaterial looks for a
// cached wrapper first and otherwise builds one from the storage paths and loading mode;
// FreeMaterial takes it out of the cache again. Preloading and unloading work on the same paths
// without building a material. An owned fixed material is destroyed with the atlas, but only while
// an engine instance exists.
VoSpriteAtlas::~VoSpriteAtlas() {
    if (ownsMaterial_ && engine::Engine::instance()) engine::DestroyAsset(material.get());
}

void VoSpriteAtlas::SetOwnedMaterial(engine::Material* owned) {
    // Passing the material that is already owned must not destroy it, or the next line would store
    // a dead one. Null clears both the reference and the ownership.
    if (ownsMaterial_ && material.get() != owned) engine::DestroyAsset(material.get());
    material = owned;
    ownsMaterial_ = owned != nullptr;
}

std::string VoSpriteAtlas::MakeStoragePath() const {
    if (folder.empty()) return std::string(AtlasesResourceDir) + name_;
    return std::string(ResourceRoot) + folder + "/" + name_;
}

std::optional<std::string> VoSpriteAtlas::MakeStorageAlphaPath() const {
    if (!splitAlpha()) return std::nullopt;
    if (folder.empty()) return std::string(ResourceRoot) + "Atlases_Alpha/" + name_;
    // Folder "Heroes" and name "knight" give "SpriteBundles/Heroes_Alpha/knight".
    return std::string(ResourceRoot) + folder + "_Alpha/" + name_;
}

bool VoSpriteAtlas::splitAlpha() const {
    if (format != VoSpriteAtlasStorageFormat::ResourceCompressedAlphaSplit) return false;
    VoGraphicsCore* core = VoGraphicsCore::current();
    return core && core->useSplitAlpha();
}

VoTextureStorage VoSpriteAtlas::storage() const {
    return format == VoSpriteAtlasStorageFormat::StreamingAsset ? VoTextureStorage::StreamingAsset
                                                                : VoTextureStorage::Resource;
}

std::weak_ptr<IVoMaterialFactory> VoSpriteAtlas::self() {
    // The atlas holds its cached materials strongly, so the pointer back is weak to avoid an
    // ownership cycle. It is empty when no shared_ptr owns the atlas.
    std::shared_ptr<VoSpriteAtlas> me = weak_from_this().lock();
    return std::static_pointer_cast<IVoMaterialFactory>(me);
}

// Tries the atlas's own shader, then the split-alpha shader, then a copy of the configured default
// material, then the plain sprite shader. An unknown shader name is logged and goes on to the
// configured default, not to the split-alpha shader.
engine::Material* VoSpriteAtlas::BuildDefaultEngineMaterial() {
    const engine::Shader* chosen = nullptr;
    if (!shader.empty()) {
        chosen = engine::Shader::Find(shader);
        if (!chosen) engine::Log::Error("sprite atlas " + name_ + ": unknown shader " + shader);
    } else if (splitAlpha()) {
        chosen = engine::Shader::Find(AlphaSplitShader);
    }
    if (chosen) return engine::Material::Create(chosen);
    if (VoGraphicsCore* core = VoGraphicsCore::current())
        if (engine::Material* fallback = core->configuration().GetDefaultMaterial())
            return engine::Material::Copy(*fallback);
    return engine::Material::Create(engine::Shader::Sprite());
}

VoMaterialPtr VoSpriteAtlas::AcquireMaterial(engine::Material* baseMaterial) {
    engine::Material* fixed = material.get();
    // Asking for the fixed material by pointer is the same as asking for the default.
    const bool defaultRequest = !baseMaterial || (fixed && fixed == baseMaterial);
    if (defaultRequest) {
        if (effectiveMaterial_) {
            effectiveMaterial_->Retain();
            return effectiveMaterial_;
        }
    } else if (customMaterials_) {
        const std::int64_t id = baseMaterial->instanceId();
        // An entry whose count has reached 0 is passed over and a new one is appended below, so
        // one id can occur twice. FreeMaterial therefore searches by wrapper address and not by
        // id.
        for (auto& [key, cached] : *customMaterials_)
            if (key == id && cached && cached->retainCount() > 0) {
                cached->Retain();
                return cached;
            }
    }

    // A fixed material is lent, never copied: every caller gets a wrapper of its own that does not own it.
    if (fixed) return std::make_shared<VoMaterial>(self(), fixed, false);

    engine::Material* built = defaultRequest ? BuildDefaultEngineMaterial() : engine::Material::Copy(*baseMaterial);
    const std::optional<std::string> alpha = MakeStorageAlphaPath();
    auto made = std::make_shared<VoMaterial>(self(), built, MakeStoragePath(), alpha ? *alpha : std::string(),
                                             storage(), loadingMode);
    if (defaultRequest) {
        effectiveMaterial_ = made;
    } else {
        if (!customMaterials_) {
            customMaterials_ = std::make_unique<std::vector<std::pair<std::int64_t, VoMaterialPtr>>>();
            customMaterials_->reserve(1);
        }
        customMaterials_->emplace_back(baseMaterial->instanceId(), made);
    }
    return made;
}

VoInstanceMaterialPtr VoSpriteAtlas::AcquireInstanceMaterial(engine::Material* baseMaterial) {
    engine::Material* copy = baseMaterial ? engine::Material::Copy(*baseMaterial) : BuildDefaultEngineMaterial();
    const std::optional<std::string> alpha = MakeStorageAlphaPath();
    return std::make_shared<VoInstanceMaterial>(self(), copy, MakeStoragePath(), alpha ? *alpha : std::string(),
                                                storage(), loadingMode);
}

bool VoSpriteAtlas::ReconfigureInstanceMaterial(VoInstanceMaterial& instance) {
    if (instance.BelongsToFactory(this)) return false;
    const std::optional<std::string> alpha = MakeStorageAlphaPath();
    instance.Reconfigure(self(), MakeStoragePath(), alpha ? *alpha : std::string(), storage(),
                         VoTextureLoadingMode::Default);
    return true;
}

// Dropping the cache entry may release the last shared_ptr to the material, so it is not touched
// afterwards. Wrappers of a fixed material are not cached and match nothing here.
void VoSpriteAtlas::FreeMaterial(VoMaterial& freed) {
    if (effectiveMaterial_.get() == &freed) {
        effectiveMaterial_.reset();
        return;
    }
    if (!customMaterials_) return;
    auto it = std::find_if(customMaterials_->begin(), customMaterials_->end(),
                           [&freed](const auto& entry) { return entry.second.get() == &freed; });
    if (it != customMaterials_->end()) customMaterials_->erase(it);
}

bool VoSpriteAtlas::PreloadMaterial() {
    if (effectiveMaterial_ || material) return true;
    const std::optional<std::string> alpha = MakeStorageAlphaPath();
    // The string_view points into alpha, which has to stay alive until the call returns.
    return VoMaterial::Preload(MakeStoragePath(), alpha ? *alpha : std::string_view(), storage(), loadingMode);
}

bool VoSpriteAtlas::IsPreloadRequested() const {
    const std::optional<std::string> alpha = MakeStorageAlphaPath();
    return VoMaterial::IsPreloadRequested(MakeStoragePath(), alpha ? *alpha : std::string_view(), storage());
}

void VoSpriteAtlas::RequireUnload() {
    const std::optional<std::string> alpha = MakeStorageAlphaPath();
    VoMaterial::RequireUnload(MakeStoragePath(), alpha ? *alpha : std::string_view());
}

void VoSpriteAtlas::ConvertLegacyFields() {
    if (oldStreamingAsset) format = VoSpriteAtlasStorageFormat::StreamingAsset;
    // Cleared so that a second call cannot overwrite a format set later.
    oldStreamingAsset = false;
}

}  // namespace VoTech
