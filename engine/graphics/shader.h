// Shaders are built in and found by name. Each names the properties its materials carry and how it draws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the backends do with a material's textures.
enum class ShaderKind {
    Sprite,        // main texture × vertex colour, alpha blended
    SpriteAlphaR,  // colour from the main texture, alpha from the red channel of the alpha texture
    Text,          // glyph coverage (the texture's alpha) × vertex colour
    Additive,      // main texture × vertex colour, added to what is behind (particles)
};

class Shader {
public:
    // "VoTech/Sprite", "VoTech/Sprite Alpha R", "VoTech/Text", "VoTech/Particles Additive"; null for other names.
    static const Shader* Find(std::string_view name);
    static const Shader* Sprite();

    const std::string& name() const { return name_; }
    ShaderKind kind() const { return kind_; }
    bool HasTexture(std::string_view property) const;
    bool HasFloat(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    const std::vector<std::string>& textureProperties() const { return textures_; }

    Shader(std::string name, ShaderKind kind, std::vector<std::string> textures, std::vector<std::string> floats,
           std::vector<std::string> colors);

private:
    std::string name_;
    ShaderKind kind_;
    std::vector<std::string> textures_;
    std::vector<std::string> floats_;
    std::vector<std::string> colors_;
};

// Names used across the game.
inline constexpr const char* kMainTex = "_MainTex";
inline constexpr const char* kAlphaTex = "_AlphaTex";
inline constexpr const char* kColor = "_Color";

// Shader property ids: one small integer per property name, stable for the run.
int PropertyToId(std::string_view name);
const std::string& PropertyName(int id);

}  // namespace engine
