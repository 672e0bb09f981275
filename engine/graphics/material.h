// Materials: a built-in shader plus named texture, float and colour properties. Texture properties carry an
// offset and a scale that the backends apply to texture coordinates.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/asset.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/texture.h"

namespace engine {

class Material final : public Asset {
public:
    // A new material on a shader; an unknown shader name is logged and gives the sprite shader.
    static Material* Create(const Shader* shader);
    static Material* Create(std::string_view shaderName);
    // A new material with the same shader and properties.
    static Material* Copy(const Material& source);

    const Shader& shader() const { return *shader_; }
    void SetShader(const Shader* shader);

    // True when the shader declares a texture, float or colour property of this name.
    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const { return HasProperty(PropertyName(id)); }

    void SetTexture(std::string_view property, Texture* texture);
    Texture* GetTexture(std::string_view property) const;
    Texture* mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(Texture* texture) { SetTexture(kMainTex, texture); }
    void SetTextureOffset(std::string_view property, Vec2 offset);
    Vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vec2 scale);
    Vec2 GetTextureScale(std::string_view property) const;

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    Color color() const { return GetColor(kColor); }
    void SetColorTint(Color c) { SetColor(kColor, c); }

    // Made through Create, which hands it to the asset store.
    Material() = default;

private:
    struct TextureSlot {
        Ref<Texture> texture;
        Vec2 offset{0, 0};
        Vec2 scale{1, 1};
    };
    const TextureSlot* Slot(std::string_view property) const;

    const Shader* shader_ = Shader::Sprite();
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

// A material from a description: {"shader": "VoTech/Sprite", "textures": {"_MainTex": "<texture path>"},
// "colors": {"_Color": [r, g, b, a]}, "floats": {"Shift": 0}}. Unknown keys are ignored.
Material* MaterialFromDescription(const nlohmann::json& description, std::string name = {});
// A material file by resource path, loaded once and shared until destroyed; null (logged) when missing.
Material* LoadMaterial(std::string_view path);

}  // namespace engine
