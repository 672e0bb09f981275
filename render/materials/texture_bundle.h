// Texture bundles: configuration assets that list variants of a texture by platform tag and hand out one
// shared material for the best variant. VoTextureBundle shows one texture; VoMultiTextureBundle sets one
// texture per shader property (an alpha-split property only where split alpha is in use).
//
//   {"type": "VoTextureBundle", "shader": "VoTech/Sprite", "baseMaterial": null, "loadingMode": 0,
//    "textures": [{"path": "Backgrounds/Menu@2x", "platformTags": ["retina"]}, {"path": "Backgrounds/Menu"}]}
//   {"type": "VoMultiTextureBundle", "shader": "VoTech/Sprite Alpha R",
//    "properties": [{"name": "_MainTex", "textures": [...]}, {"name": "_AlphaTex", "isAlphaSplit": true, "textures":
//    [...]}]}
//
// "baseMaterial" is a material path or description; without it the material is made on "shader", else it is
// a copy of the graphics configuration's default material.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/graphics/material.h"
#include "render/materials/material_source.h"
#include "render/materials/texture_variants.h"
#include "render/materials/vo_material.h"

namespace VoTech {

class VoTextureBundleBase : public IVoMaterialFactory, public std::enable_shared_from_this<VoTextureBundleBase> {
public:
    // The bundle at a resource path, read once per run and shared (so its material is shared); null (logged)
    // when it is missing or malformed.
    static std::shared_ptr<VoTextureBundleBase> Load(std::string_view path);
    static std::shared_ptr<VoTextureBundleBase> FromJson(const nlohmann::json& description,
                                                         std::string_view origin = {});

    VoTextureBundleBase() = default;
    VoTextureBundleBase(const VoTextureBundleBase&) = delete;
    VoTextureBundleBase& operator=(const VoTextureBundleBase&) = delete;
    ~VoTextureBundleBase() override;

    virtual void Fields(engine::FieldSet& f) = 0;
    // The shared material with one more reference; made on first use. Null without a usable variant.
    virtual VoMaterialPtr AcquireMaterial() = 0;
    // Puts the bundle's textures on a caller's instance material; false when a texture had no usable variant.
    virtual bool SetInstanceMaterialTextures(VoInstanceMaterial& material) = 0;

protected:
    // A fresh engine material: a copy of the base material, else one on the shader, else a copy of the
    // configuration's default material.
    engine::Material* MakeEngineMaterial(const std::string& shader, const nlohmann::json& baseMaterial);
    // Chooses among items with the graphics core's tags.
    static int Choose(std::span<const VoTextureBundleItem> items);

private:
    VoMaterialSource base_;
};

class VoTextureBundle final : public VoTextureBundleBase {
public:
    static constexpr std::string_view DefaultProperty = "_MainTex";

    void Fields(engine::FieldSet& f) override {
        f("shader", shader)("baseMaterial", baseMaterial)("textures", textures)("loadingMode", loadingMode);
    }
    VoMaterialPtr AcquireMaterial() override;
    bool SetInstanceMaterialTextures(VoInstanceMaterial& material) override;
    void FreeMaterial(VoMaterial& material) override;
    // Asks the texture manager to unload the chosen variant once no one holds it.
    void RequireUnload();
    // The chosen variant, chosen on first use; null when none can be used.
    const VoTextureBundleItem* currentItem();

    std::string shader;
    nlohmann::json baseMaterial;
    std::vector<VoTextureBundleItem> textures;
    VoTextureLoadingMode loadingMode = VoTextureLoadingMode::Default;

private:
    VoMaterialPtr effectiveMaterial_;
    std::optional<std::size_t> item_;
};

struct VoTextureBundleProperty {
    std::string name;           // the shader property; "_MainTex" when empty
    bool isAlphaSplit = false;  // the alpha half of a split-alpha pair
    std::vector<VoTextureBundleItem> textures;

    void Fields(engine::FieldSet& f) { f("name", name)("isAlphaSplit", isAlphaSplit)("textures", textures); }
};

class VoMultiTextureBundle final : public VoTextureBundleBase {
public:
    void Fields(engine::FieldSet& f) override {
        f("shader", shader)("baseMaterial", baseMaterial)("properties", properties);
    }
    VoMaterialPtr AcquireMaterial() override;
    bool SetInstanceMaterialTextures(VoInstanceMaterial& material) override;
    void FreeMaterial(VoMaterial& material) override;

    std::string shader;
    nlohmann::json baseMaterial;
    std::vector<VoTextureBundleProperty> properties;

private:
    void ChooseItems();
    VoInstanceMaterialPtr effectiveMaterial_;
    std::optional<std::vector<int>> items_;
};

}  // namespace VoTech
