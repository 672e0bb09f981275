// VoMaterial: a reference-counted engine material with the managed textures it shows ("_MainTex", and
// "_AlphaTex" for split alpha). It listens for its textures' arrival; on its last release it destroys the
// engine material, releases its textures and tells the factory that made it. A borrowed material (count
// 2147483647) is never destroyed here.
//
// Materials are held through VoMaterialPtr; the count says when the engine material goes, the pointer only
// keeps the wrapper's memory, so an extra release is logged instead of touching freed memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"
#include "framework/ref_count.h"
#include "render/render_types.h"
#include "render/textures/texture_types.h"

namespace VoTech {

// Whoever shares materials (atlases, texture bundles) and must hear when one of them ends.
class IVoMaterialFactory {
public:
    virtual ~IVoMaterialFactory() = default;
    virtual void FreeMaterial(VoMaterial& material) = 0;

protected:
    IVoMaterialFactory() = default;
    IVoMaterialFactory(const IVoMaterialFactory&) = default;
    IVoMaterialFactory& operator=(const IVoMaterialFactory&) = default;
};

// An engine instance, so that the texture manager's listener lists hold it by a checked handle.
class VoMaterial : public IVoTextureEventListener,
                   public IRefCountObject,
                   public engine::Instance,
                   public std::enable_shared_from_this<VoMaterial> {
public:
    static constexpr std::string_view MainTexture = "_MainTex";
    static constexpr std::int32_t kBorrowedCount = 2147483647;
    static int MainTextureId();

    struct TextureInfo {
        std::string property;
        engine::Ref<engine::Texture> texture;  // the placeholder while loading
        VoTextureHandle handle;
        VoTextureStorage storage = VoTextureStorage::None;
    };

    // Wraps an existing engine material: owned (count 1, destroyed on the last release) or borrowed.
    VoMaterial(std::weak_ptr<IVoMaterialFactory> factory, engine::Material* material, bool ownMaterial);
    // Wraps `baseMaterial` (a fresh copy the caller made, owned from now on) and requests `texture` as
    // "_MainTex" and, when given, `alphaTexture` as "_AlphaTex".
    VoMaterial(std::weak_ptr<IVoMaterialFactory> factory, engine::Material* baseMaterial, std::string_view texture,
               std::string_view alphaTexture, VoTextureStorage storage, VoTextureLoadingMode loadingMode);
    VoMaterial(const VoMaterial&) = delete;
    VoMaterial& operator=(const VoMaterial&) = delete;
    // A material that goes without its last release still gives its textures back.
    ~VoMaterial() override;

    void TextureUpdated(const VoTextureHandle& handle, engine::Texture* texture) override;
    VoMaterial* Retain() override;
    void Release() override;

    engine::Material* material() const { return material_.get(); }
    // The first managed texture, or null.
    engine::Texture* texture() const;
    bool isLoading() const;
    // Asks the texture manager to unload every texture of this material once no one holds it.
    void RequireUnload();
    bool BelongsToFactory(const IVoMaterialFactory* factory) const;
    std::int32_t retainCount() const { return retainCount_; }
    bool borrowed() const { return retainCount_ == kBorrowedCount; }
    const std::vector<TextureInfo>& textures() const { return textures_; }

    static bool Preload(std::string_view path, std::string_view alphaPath, VoTextureStorage storage,
                        VoTextureLoadingMode loadingMode);
    static bool IsPreloadRequested(std::string_view path, std::string_view alphaPath, VoTextureStorage storage);
    static void RequireUnload(std::string_view path, std::string_view alphaPath);

    // Materials alive (the resources debugger shows it).
    static int loadedMaterials();

protected:
    // Requests a texture for a property, this material listening.
    TextureInfo RequestTexture(std::string_view property, std::string_view path, VoTextureStorage storage,
                               VoTextureLoadingMode loadingMode);
    // Shows the texture under the property when the shader has it.
    void Assign(const TextureInfo& info);
    void ReleaseTextureInfo(const TextureInfo& info);
    std::vector<TextureInfo>& mutableTextures() { return textures_; }
    void SetFactory(std::weak_ptr<IVoMaterialFactory> factory) { factory_ = std::move(factory); }

private:
    void Destroy();

    std::int32_t retainCount_ = 1;
    std::weak_ptr<IVoMaterialFactory> factory_;
    std::vector<TextureInfo> textures_;
    engine::Ref<engine::Material> material_;
    bool ownMaterial_ = true;
    bool counted_ = false;  // in loadedMaterials
};

using VoMaterialPtr = std::shared_ptr<VoMaterial>;

// A material whose textures are set per property after it is made (sprite atlases' per-sprite materials).
class VoInstanceMaterial final : public VoMaterial {
public:
    using VoMaterial::VoMaterial;
    // A new owned material on the shader, without a factory.
    explicit VoInstanceMaterial(const engine::Shader* shader);
    explicit VoInstanceMaterial(engine::Material* materialInstance);
    VoInstanceMaterial(std::weak_ptr<IVoMaterialFactory> factory, engine::Material* materialInstance);

    void SetTextureCapacity(std::size_t capacity);
    // Requests the new texture first, shows it, then replaces the property's entry (its old texture released
    // afterwards, so the same path is never unloaded in between) or appends one. Nothing for an empty
    // property or path.
    void SetTexture(std::string_view property, std::string_view path, VoTextureStorage storage,
                    VoTextureLoadingMode loadingMode);
    // Releases the property's texture; the material keeps showing it.
    void RemoveTexture(std::string_view property);
    void Reconfigure(std::weak_ptr<IVoMaterialFactory> factory, std::string_view texture, std::string_view alphaTexture,
                     VoTextureStorage storage, VoTextureLoadingMode loadingMode);
};

using VoInstanceMaterialPtr = std::shared_ptr<VoInstanceMaterial>;

}  // namespace VoTech
