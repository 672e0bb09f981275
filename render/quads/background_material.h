// Where a background's engine material comes from when no texture bundle supplies one: an authored material
// (a material path, shared; or a description written in place, made here on first use) or an authored
// texture shown through a copy of the graphics configuration's default material.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/instance.h"
#include "engine/graphics/material.h"
#include "engine/graphics/texture.h"

namespace VoTech {

class VoAuthoredMaterial {
public:
    // The authored value: null, a material path, or a material description.
    nlohmann::json value;

    // Code's choice in place of the authored value; not owned here.
    void Set(engine::Material* material);
    // The material, resolved once; null when none is authored (a missing path is logged).
    engine::Material* Get(std::string_view owner);
    bool empty() const { return value.is_null() && !assigned_; }
    // Destroys a material made here from a description.
    void Destroy();

private:
    engine::Ref<engine::Material> material_;
    bool assigned_ = false;  // set by code
    bool resolved_ = false;
    bool owned_ = false;
};

// A new material (the caller owns it): a copy of the configuration's default material showing the texture
// at a resource path. Null (logged) when the texture cannot be loaded.
engine::Material* MakeTextureMaterial(std::string_view texturePath, std::string_view owner);
// The same for a texture already made (a downloaded picture); the texture stays the caller's.
engine::Material* MakeTextureMaterial(engine::Texture& texture, std::string_view owner);

}  // namespace VoTech
