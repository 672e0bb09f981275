/*
 * Keeps two tables: the fixed list of built-in shaders, and the numbering of property names, which
 * grows as new names are asked for. Find and Sprite hand out pointers into the first; PropertyToId
 * and PropertyName translate in both directions over the second.
 */
#include "engine/graphics/shader.h"

#include <algorithm>
#include <deque>
#include <map>

namespace engine {
namespace {

bool Contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Made on the first call and not changed afterwards, so pointers to its elements stay valid.
// Sprite() returns the front element, so the sprite shader must stay first.
const std::deque<Shader>& builtIn() {
    // "Shift" scrolls the main texture of a material along x (a moving background).
    static const std::deque<Shader> shaders{
        Shader("VoTech/Sprite", ShaderKind::Sprite, {kMainTex}, {"Shift"}, {kColor}),
        Shader("VoTech/Sprite Alpha R", ShaderKind::SpriteAlphaR, {kMainTex, kAlphaTex}, {"Shift"}, {kColor}),
        Shader("VoTech/Text", ShaderKind::Text, {kMainTex}, {}, {kColor}),
        Shader("VoTech/Particles Additive", ShaderKind::Additive, {kMainTex}, {}, {kColor}),
    };
    return shaders;
}

// An id is the index of its name in names, and ids maps back. A deque does not move its elements
// when it grows at the end, so references from PropertyName survive later additions.
struct PropertyIds {
    std::map<std::string, int, std::less<>> ids;
    std::deque<std::string> names;
};

PropertyIds& propertyIds() {
    static PropertyIds p;
    return p;
}

}  // namespace

Shader::Shader(std::string name, ShaderKind kind, std::vector<std::string> textures, std::vector<std::string> floats,
               std::vector<std::string> colors)
    : name_(std::move(name)),
      kind_(kind),
      textures_(std::move(textures)),
      floats_(std::move(floats)),
      colors_(std::move(colors)) {}

const Shader* Shader::Find(std::string_view name) {
    for (const Shader& s : builtIn())
        if (s.name() == name) return &s;
    return nullptr;
}

const Shader* Shader::Sprite() { return &builtIn().front(); }

bool Shader::HasTexture(std::string_view property) const { return Contains(textures_, property); }
bool Shader::HasFloat(std::string_view property) const { return Contains(floats_, property); }
bool Shader::HasColor(std::string_view property) const { return Contains(colors_, property); }

int PropertyToId(std::string_view name) {
    PropertyIds& p = propertyIds();
    if (auto it = p.ids.find(name); it != p.ids.end()) return it->second;
    // Taken before the name is added, so ids run 0, 1, 2 without gaps.
    int id = static_cast<int>(p.names.size());
    p.names.emplace_back(name);
    p.ids.emplace(std::string(name), id);
    return id;
}

const std::string& PropertyName(int id) {
    static const std::string none;
    PropertyIds& p = propertyIds();
    // A negative or unassigned id gets the static string, so the returned reference is valid
    // either way.
    return id >= 0 && static_cast<std::size_t>(id) < p.names.size() ? p.names[static_cast<std::size_t>(id)] : none;
}

}  // namespace engine
