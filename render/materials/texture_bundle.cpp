// Texture bundles and their shared materials.
#include "render/materials/texture_bundle.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "framework/singleton_containers.h"
#include "render/core/graphics_core.h"
#include "render/textures/texture_manager.h"

namespace VoTech {
namespace {

// Turns bundle descriptions into shared objects that pick a texture variant and lend out one
// material each. Loading looks in a cache keyed by path, then parses the JSON, creates the class
// named by its type and fills in its fields. Acquiring a material chooses the variants on first
// need, builds the material and keeps it, and later calls add a reference to it. When the last
// reference is released, the material calls back FreeMaterial, the bundle forgets it, and the next
// acquire builds a new one.
struct BundleCache {
    std::map<std::string, std::shared_ptr<VoTextureBundleBase>, std::less<>> byPath;
};
RunScoped<BundleCache>& bundleCache() {
    static RunScoped<BundleCache> c;
    return c;
}

}  // namespace

// ---- loading

std::shared_ptr<VoTextureBundleBase> VoTextureBundleBase::Load(std::string_view path) {
    auto& byPath = bundleCache().get().byPath;
    if (auto it = byPath.find(path); it != byPath.end()) return it->second;
    auto json = engine::Resources::LoadJson(path);
    if (!json || !json->is_object()) {
        engine::Log::Error("texture bundle not found: " + std::string(path));
        return nullptr;
    }
    auto bundle = FromJson(*json, path);
    // Only successes are cached, so a path that failed is read and logged again on the next call.
    if (bundle) byPath.emplace(std::string(path), bundle);
    return bundle;
}

std::shared_ptr<VoTextureBundleBase> VoTextureBundleBase::FromJson(const nlohmann::json& description,
                                                                   std::string_view origin) {
    // A description with no type, or with one that isn't a string, is read as a single-texture
    // bundle.
    std::string type = "VoTextureBundle";
    if (auto t = description.find("type"); t != description.end() && t->is_string()) type = t->get<std::string>();
    std::shared_ptr<VoTextureBundleBase> bundle;
    if (type == "VoTextureBundle") bundle = std::make_shared<VoTextureBundle>();
    else if (type == "VoMultiTextureBundle") bundle = std::make_shared<VoMultiTextureBundle>();
    else {
        engine::Log::Error("texture bundle " + std::string(origin) + ": unknown type " + type);
        return nullptr;
    }
    nlohmann::json node = description;
    engine::FieldSet fields(engine::FieldSet::Mode::Read, node, nullptr, origin);
    bundle->Fields(fields);
    return bundle;
}

VoTextureBundleBase::~VoTextureBundleBase() = default;

// Base and default materials are copied, since textures set on the result would otherwise show up
// on everything else that uses them. Each call returns a new material, which the caller has to
// hand to an owner.
engine::Material* VoTextureBundleBase::MakeEngineMaterial(const std::string& shader,
                                                          const nlohmann::json& baseMaterial) {
    if (engine::Material* base = base_.Get(baseMaterial, "texture bundle base material"))
        return engine::Material::Copy(*base);
    if (!shader.empty()) return engine::Material::Create(shader);
    if (VoGraphicsCore* core = VoGraphicsCore::current())
        if (engine::Material* fallback = core->configuration().GetDefaultMaterial())
            return engine::Material::Copy(*fallback);
    return engine::Material::Create("VoTech/Sprite");
}

int VoTextureBundleBase::Choose(std::span<const VoTextureBundleItem> items) {
    static const std::vector<std::string> defaultTags{std::string(VoGraphicsCore::DefaultPlatformTag)};
    VoGraphicsCore* core = VoGraphicsCore::current();
    // Without a graphics core only the default tag counts and nothing is excluded.
    if (!core) return ChooseTextureVariant(items, defaultTags, {});
    return ChooseTextureVariant(items, core->platformTags(), core->excludedPlatformTags());
}

// ---- one texture

const VoTextureBundleItem* VoTextureBundle::currentItem() {
    // A successful choice is kept, even if the core's tags change later. A failed one isn't
    // recorded, so the next call tries again.
    if (!item_) {
        int chosen = Choose(textures);
        if (chosen >= 0) {
            item_ = static_cast<std::size_t>(chosen);
            effectiveMaterial_.reset();
        }
    }
    return item_ ? &textures[*item_] : nullptr;
}

VoMaterialPtr VoTextureBundle::AcquireMaterial() {
    // Each acquire must be matched by one Release on the material; copying the shared pointer
    // alone doesn't add to that count.
    if (effectiveMaterial_) {
        effectiveMaterial_->Retain();
        return effectiveMaterial_;
    }
    const VoTextureBundleItem* item = currentItem();
    if (!item) return nullptr;
    engine::Material* material = MakeEngineMaterial(shader, baseMaterial);
    // The new material starts with a count of 1, which is the first caller's reference, so no
    // Retain is needed here. weak_from_this gives a usable factory only if a shared_ptr owns the
    // bundle, as in FromJson; otherwise FreeMaterial would not be called.
    effectiveMaterial_ = std::make_shared<VoMaterial>(weak_from_this(), material, item->path, std::string_view{},
                                                      item->storage(), loadingMode);
    return effectiveMaterial_;
}

bool VoTextureBundle::SetInstanceMaterialTextures(VoInstanceMaterial& material) {
    const VoTextureBundleItem* item = currentItem();
    if (!item) return false;
    material.SetTexture(DefaultProperty, item->path, item->storage(), VoTextureLoadingMode::Default);
    return true;
}

void VoTextureBundle::FreeMaterial(VoMaterial& material) {
    // The identity check ensures that a material which is not the current one cannot clear it.
    if (effectiveMaterial_.get() == &material) effectiveMaterial_.reset();
}

void VoTextureBundle::RequireUnload() {
    const VoTextureBundleItem* item = currentItem();
    if (!item) return;
    if (VoTextureManager* manager = VoTextureManager::current()) manager->RequireTextureUnload(item->path);
}

// ---- one texture per property

void VoMultiTextureBundle::ChooseItems() {
    // The choice is made again only when the number of properties changes. Entries run parallel to
    // properties, with -1 for a property that has no usable variant.
    if (items_ && items_->size() == properties.size()) return;
    effectiveMaterial_.reset();
    std::vector<int> chosen(properties.size());
    for (std::size_t i = 0; i < properties.size(); ++i) chosen[i] = Choose(properties[i].textures);
    items_ = std::move(chosen);
}

VoMaterialPtr VoMultiTextureBundle::AcquireMaterial() {
    if (effectiveMaterial_) {
        effectiveMaterial_->Retain();
        return effectiveMaterial_;
    }
    engine::Material* material = MakeEngineMaterial(shader, baseMaterial);
    auto made = std::make_shared<VoInstanceMaterial>(weak_from_this(), material);
    SetInstanceMaterialTextures(*made);
    // Stored only after the textures are set, because that call may run ChooseItems, which clears
    // effectiveMaterial_.
    effectiveMaterial_ = made;
    return made;
}

bool VoMultiTextureBundle::SetInstanceMaterialTextures(VoInstanceMaterial& material) {
    ChooseItems();
    VoGraphicsCore* core = VoGraphicsCore::current();
    // Without a core split alpha is assumed, so alpha textures are set too.
    const bool splitAlpha = core ? core->useSplitAlpha() : true;
    std::size_t capacity = 0;
    for (std::size_t i = 0; i < properties.size(); ++i)
        if ((*items_)[i] >= 0 && (!properties[i].isAlphaSplit || splitAlpha)) ++capacity;
    material.SetTextureCapacity(capacity);
    bool all = true;
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const VoTextureBundleProperty& property = properties[i];
        int index = (*items_)[i];
        // This test comes before the alpha one, so an alpha property without a usable variant
        // makes the result false even where split alpha is off. An alpha property skipped below
        // does not.
        if (index < 0) {
            all = false;
            continue;
        }
        if (property.isAlphaSplit && !splitAlpha) continue;
        const VoTextureBundleItem& item = property.textures[static_cast<std::size_t>(index)];
        std::string_view name = property.name.empty() ? VoMaterial::MainTexture : std::string_view(property.name);
        material.SetTexture(name, item.path, item.storage(), VoTextureLoadingMode::Default);
    }
    return all;
}

void VoMultiTextureBundle::FreeMaterial(VoMaterial& material) {
    if (effectiveMaterial_.get() == &material) effectiveMaterial_.reset();
}

}  // namespace VoTech
