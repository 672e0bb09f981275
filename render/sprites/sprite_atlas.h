// VoSpriteAtlas: one texture (optionally with a second, alpha-only texture) and everything cut from it, the
// frames and the animations over them. The atlas is also the material factory of the sprites drawn from it:
// one shared material per base material, built on demand, cached while anybody holds it and forgotten when its
// last holder releases it.
//
// Atlases are JSON files under "SpriteBundles/" (docs/sprite-format.md); the texture has the same name in the
// atlas's folder. They are loaded once per run and shared.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/instance.h"
#include "engine/graphics/material.h"
#include "render/materials/vo_material.h"
#include "render/sprites/sprite_atlas_data.h"
#include "render/sprites/sprite_types.h"
#include "render/textures/texture_types.h"

namespace VoTech {

class VoSpriteAtlas final : public IVoMaterialFactory, public std::enable_shared_from_this<VoSpriteAtlas> {
public:
    static constexpr std::string_view ResourceRoot = "SpriteBundles/";
    static constexpr std::string_view AtlasesResourceDir = "SpriteBundles/Atlases/";
    static constexpr std::string_view AlphaSplitShader = "VoTech/Sprite Alpha R";

    // None for an empty name; else the atlas at "SpriteBundles/" + name when the name holds a "/", otherwise
    // at "SpriteBundles/Atlases/" + name; none when there is no such resource.
    static std::shared_ptr<VoSpriteAtlas> Load(std::string_view name);
    // The atlas at a resource path, read once per run and shared; none (logged) when it is missing or
    // malformed. The asset's name is the path's last segment.
    static std::shared_ptr<VoSpriteAtlas> LoadPath(std::string_view resourcePath);
    // An atlas from its description (tests and tools); none (logged) when it is malformed.
    static std::shared_ptr<VoSpriteAtlas> FromJson(const nlohmann::json& description, std::string name,
                                                   std::string_view origin = {});

    explicit VoSpriteAtlas(std::string name) : name_(std::move(name)) {}
    VoSpriteAtlas(const VoSpriteAtlas&) = delete;
    VoSpriteAtlas& operator=(const VoSpriteAtlas&) = delete;
    ~VoSpriteAtlas() override;

    const std::string& name() const { return name_; }
    // The resource path it was loaded from; empty for an atlas made in code.
    const std::string& path() const { return path_; }

    // "SpriteBundles/Atlases/" + name without a folder, else "SpriteBundles/" + folder + "/" + name.
    std::string MakeStoragePath() const;
    // Only with split alpha: "SpriteBundles/Atlases_Alpha/" + name, or "SpriteBundles/" + folder + "_Alpha/" + name.
    std::optional<std::string> MakeStorageAlphaPath() const;
    // The format says so and the graphics core uses split alpha.
    bool splitAlpha() const;
    VoTextureStorage storage() const;

    // The shared material for a base material (none: the default one), with one reference for the caller.
    VoMaterialPtr AcquireMaterial() { return AcquireMaterial(nullptr); }
    VoMaterialPtr AcquireMaterial(engine::Material* baseMaterial);
    // A private material for one sprite: a copy of the base material showing this atlas. Never cached.
    VoInstanceMaterialPtr AcquireInstanceMaterial(engine::Material* baseMaterial);
    // Re-points a material of another atlas at this one (loading mode Default); false, changing nothing, when
    // it already belongs to this atlas.
    bool ReconfigureInstanceMaterial(VoInstanceMaterial& material);
    void FreeMaterial(VoMaterial& material) override;

    // Starts loading the textures without taking a reference; true when they are loaded already (or the
    // atlas has a material that needs no loading).
    bool PreloadMaterial();
    bool IsPreloadRequested() const;
    // Each texture is unloaded at once when unreferenced, else when its last reference goes.
    void RequireUnload();

    // The serialisation callback: the legacy streaming flag becomes the format.
    void ConvertLegacyFields();

    // The cached default material (no reference of its own), for tests and the resources debugger.
    VoMaterial* effectiveMaterial() const { return effectiveMaterial_.get(); }
    std::size_t customMaterialCount() const { return customMaterials_ ? customMaterials_->size() : 0; }

    // Authored fields, in the order of the atlas file.
    int importPadding = 0;  // atlas tool settings; not read at run time
    int importPaddingNon2 = 0;
    std::string atlasPath;  // the tool's source; not read at run time
    bool oldStreamingAsset = false;
    std::string shader;                      // optional shader of the default material
    engine::Ref<engine::Material> material;  // optional fixed material that replaces every material built here
    std::vector<VoSpriteInfo> sprites;
    std::vector<VoSpriteAnimationInfo> animations;
    std::vector<VoSpriteAreaInfo> spriteAreas;
    std::vector<VoSpriteNineSliceInfo> spriteNineSlice;
    std::vector<std::string> platformTags;
    std::vector<std::uint8_t> slotData;
    std::vector<float> slotValuesFloat;
    VoSpriteAtlasStorageFormat format = VoSpriteAtlasStorageFormat::Resource;
    VoTextureLoadingMode loadingMode = VoTextureLoadingMode::Default;
    std::string folder;

    // A material written in place in the atlas file belongs to the atlas and goes with it.
    void SetOwnedMaterial(engine::Material* owned);

private:
    std::weak_ptr<IVoMaterialFactory> self();
    engine::Material* BuildDefaultEngineMaterial();

    std::string name_;
    std::string path_;
    bool ownsMaterial_ = false;
    VoMaterialPtr effectiveMaterial_;
    // Keyed by the base material's instance id; made on first need.
    std::unique_ptr<std::vector<std::pair<std::int64_t, VoMaterialPtr>>> customMaterials_;
};

}  // namespace VoTech
