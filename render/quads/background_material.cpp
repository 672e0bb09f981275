// Material sources of the backgrounds.
#include "render/quads/background_material.h"

#include "engine/core/log.h"
#include "engine/graphics/texture.h"
#include "render/core/graphics_core.h"

namespace VoTech {

// Destroy runs first because it clears both flags, so they must be set after it. Even a null
// material counts as resolved, which keeps Get from reading the authored value until Destroy is
// called.
void VoAuthoredMaterial::Set(engine::Material* material) {
    Destroy();
    material_ = material;
    assigned_ = material != nullptr;
    resolved_ = true;
}

engine::Material* VoAuthoredMaterial::Get(std::string_view owner) {
    if (!resolved_) {
        // Marked before the attempt, so a path that fails to load or a value of the wrong type is
        // tried and reported once, not on every call.
        resolved_ = true;
        if (value.is_string()) {
            material_ = engine::LoadMaterial(value.get<std::string>());
        } else if (value.is_object()) {
            material_ = engine::MaterialFromDescription(value, std::string(owner));
            // Only a material built from a description is owned. One loaded from a path is shared,
            // and Destroy must leave it to its other users.
            owned_ = material_.get() != nullptr;
        } else if (!value.is_null()) {
            engine::Log::Error(std::string(owner) + ": a material must be a path or a description");
        }
    }
    return material_.get();
}

void VoAuthoredMaterial::Destroy() {
    // The asset goes before the reference is reset, which would lose the pointer. With resolved_
    // cleared as well, the next Get reads the authored value again.
    if (owned_) engine::DestroyAsset(material_.get());
    owned_ = false;
    material_.reset();
    resolved_ = false;
    assigned_ = false;
}

engine::Material* MakeTextureMaterial(std::string_view texturePath, std::string_view owner) {
    engine::Texture* texture = engine::LoadTexture(texturePath);
    if (!texture) {
        engine::Log::Error(std::string(owner) + ": texture " + std::string(texturePath) + " is missing");
        return nullptr;
    }
    return MakeTextureMaterial(*texture, owner);
}

engine::Material* MakeTextureMaterial(engine::Texture& texture, std::string_view owner) {
    VoGraphicsCore* core = VoGraphicsCore::current();
    engine::Material* base = core ? core->configuration().GetDefaultMaterial() : nullptr;
    // A copy, because setting the name and texture on the default material itself would change it
    // for everything that uses it.
    engine::Material* material = base ? engine::Material::Copy(*base) : engine::Material::Create("VoTech/Sprite");
    material->SetName(std::string(owner) + " background");
    material->SetMainTexture(&texture);
    return material;
}

}  // namespace VoTech
