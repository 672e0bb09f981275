/*
 * Keeps a material's shader and its property values, and loads materials from JSON. Textures,
 * floats and colours live in separate maps keyed by property name; a setter adds the entry on
 * first use, and a getter gives a default when there is none. Setters do not ask the shader
 * whether it declares the name. MaterialFromDescription fills a new material through these same
 * setters, and LoadMaterial puts a cache by path in front of it.
 */
#include "engine/graphics/material.h"

#include "engine/core/field_set.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/run_context.h"

namespace engine {
namespace {

// The transparent comparator lets LoadMaterial search by string_view without building a string. An
// entry can outlive its material, so the Ref must be tested before use.
std::map<std::string, Ref<Material>, std::less<>>& loadedMaterials() {
    static RunScoped<std::map<std::string, Ref<Material>, std::less<>>> cache;
    return cache.get();
}

}  // namespace

Material* Material::Create(const Shader* shader) {
    Material* m = CreateAsset<Material>();
    m->SetShader(shader);
    return m;
}

Material* Material::Create(std::string_view shaderName) {
    const Shader* shader = Shader::Find(shaderName);
    if (!shader) Log::Error("unknown shader: " + std::string(shaderName));
    return Create(shader);
}

// Both materials refer to the same textures, but each has its own slots, so a later change of
// offset, float or colour on one does not reach the other.
Material* Material::Copy(const Material& source) {
    Material* m = CreateAsset<Material>();
    m->shader_ = source.shader_;
    m->textures_ = source.textures_;
    m->floats_ = source.floats_;
    m->colors_ = source.colors_;
    m->SetName(source.name());
    return m;
}

// Keeps shader_ from ever being null, which shader() and HasProperty rely on when they dereference
// it. Stored property values survive a change of shader.
void Material::SetShader(const Shader* shader) { shader_ = shader ? shader : Shader::Sprite(); }

// Asks the shader, not the stored values: a declared property that was never set gives true, a
// stored one the shader lacks gives false.
bool Material::HasProperty(std::string_view name) const {
    return shader_->HasTexture(name) || shader_->HasFloat(name) || shader_->HasColor(name);
}

const Material::TextureSlot* Material::Slot(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : &it->second;
}

// An existing slot keeps its offset and scale when its texture changes. Offset and scale may also
// be set first, since any of the three setters creates the slot.
void Material::SetTexture(std::string_view property, Texture* texture) {
    auto it = textures_.find(property);
    if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
    it->second.texture = texture;
}

Texture* Material::GetTexture(std::string_view property) const {
    const TextureSlot* s = Slot(property);
    return s ? s->texture.get() : nullptr;
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
    auto it = textures_.find(property);
    if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
    it->second.offset = offset;
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
    const TextureSlot* s = Slot(property);
    return s ? s->offset : Vec2{0, 0};
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) {
    auto it = textures_.find(property);
    if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
    it->second.scale = scale;
}

Vec2 Material::GetTextureScale(std::string_view property) const {
    const TextureSlot* s = Slot(property);
    return s ? s->scale : Vec2{1, 1};
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats_.find(property);
    if (it == floats_.end()) floats_.emplace(std::string(property), value);
    else it->second = value;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(std::string_view property, Color value) {
    auto it = colors_.find(property);
    if (it == colors_.end()) colors_.emplace(std::string(property), value);
    else it->second = value;
}

// An unset colour reads as opaque white, whereas an unset float reads as zero.
Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::White() : it->second;
}

// Only a description that is not an object gives null. A section or entry of the wrong kind is
// passed over and the rest still applies.
Material* MaterialFromDescription(const nlohmann::json& d, std::string name) {
    if (!d.is_object()) {
        Log::Error("material " + name + " is not a JSON object");
        return nullptr;
    }
    std::string shader = d.value("shader", std::string("VoTech/Sprite"));
    Material* m = Material::Create(shader);
    m->SetName(std::move(name));
    if (auto t = d.find("textures"); t != d.end() && t->is_object())
        for (auto& [property, value] : t->items()) {
            if (value.is_string()) m->SetTexture(property, LoadTexture(value.get<std::string>()));
        }
    if (auto c = d.find("colors"); c != d.end() && c->is_object())
        for (auto& [property, value] : c->items()) {
            // The field reader knows every colour form ([r, g, b, a] or "#rrggbbaa").
            nlohmann::json node = {{"c", value}};
            Color color = Color::White();
            // The value is wrapped under the key "c" because FieldSet reads named fields. The
            // label takes m->name(), as the name argument has already been moved from.
            FieldSet fields(FieldSet::Mode::Read, node, nullptr, "material " + m->name());
            fields("c", color);
            m->SetColor(property, color);
        }
    if (auto f = d.find("floats"); f != d.end() && f->is_object())
        for (auto& [property, value] : f->items())
            if (value.is_number()) m->SetFloat(property, value.get<float>());
    return m;
}

Material* LoadMaterial(std::string_view path) {
    auto& cache = loadedMaterials();
    if (auto it = cache.find(path); it != cache.end()) {
        if (Material* m = it->second.get()) return m;
        // The material was destroyed since it was cached. Its entry has to go, because emplace
        // below would not replace an existing key.
        cache.erase(it);
    }
    auto description = Resources::LoadJson(path);
    if (!description) {
        Log::Error("material not found: " + std::string(path));
        return nullptr;
    }
    Material* m = MaterialFromDescription(*description, std::string(path));
    // Failures are not cached, so a later call tries the file again.
    if (m) cache.emplace(std::string(path), m);
    return m;
}

}  // namespace engine
