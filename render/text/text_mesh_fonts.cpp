// The text mesh's font cache and material copies.
#include "render/text/text_mesh_fonts.h"

#include <charconv>

#include "engine/core/resources.h"
#include "framework/singleton_containers.h"
#include "render/core/graphics_core.h"

namespace VoTech {
namespace {

// The maps are separate because AcquireMaterial can add a font that was never looked up by name,
// and looked records the attempt whatever its outcome.
struct MeshFontCache {
    std::map<std::string, VoTextMeshFonts::FontData, std::less<>> fonts;
    std::map<std::string, bool, std::less<>> looked;  // names already looked for under "Fonts/"
};
RunScoped<MeshFontCache>& meshFontCache() {
    static RunScoped<MeshFontCache> c;
    return c;
}

constexpr std::string_view kMainTex = "_MainTex";

}  // namespace

engine::Font* VoTextMeshFonts::FindOrLoad(const std::string& name) {
    MeshFontCache& c = meshFontCache().get();
    if (auto it = c.fonts.find(name); it != c.fonts.end() && it->second.font) return it->second.font.get();
    // A name is loaded at most once per cache. If its entry has no font any more, the answer stays
    // null until Entry is given one.
    if (c.looked.contains(name)) {
        auto it = c.fonts.find(name);
        return it == c.fonts.end() ? nullptr : it->second.font.get();
    }
    c.looked[name] = true;
    const std::string path = "Fonts/" + name;
    // A missing variant is a warning of the label, not an error of the font loader.
    engine::Font* font = engine::Resources::Exists(path) ? engine::Font::Load(path) : nullptr;
    if (font)
        if (VoGraphicsCore* core = VoGraphicsCore::current())
            core->CorrectMaterialTextureOffset(font->material(), kMainTex);
    Entry(name, font);
    return font;
}

VoTextMeshFonts::FontData& VoTextMeshFonts::Entry(const std::string& name, engine::Font* font) {
    MeshFontCache& c = meshFontCache().get();
    auto it = c.fonts.find(name);
    // A new entry takes the font even when it is null; an existing entry is only filled in when
    // its font is missing, so a live font is never replaced.
    if (it == c.fonts.end()) it = c.fonts.emplace(name, FontData{font, {}}).first;
    else if (!it->second.font && font) it->second.font = font;
    return it->second;
}

// Both pointers must be non-null, and each call needs one matching ReleaseMaterial.
std::shared_ptr<VoTextMeshFonts::MaterialData> VoTextMeshFonts::AcquireMaterial(engine::Font* font,
                                                                                engine::Material* baseMaterial) {
    FontData& entry = Entry(font->name(), font);
    // Keyed by instance id, so two base materials with the same name get separate copies.
    std::shared_ptr<MaterialData>& data = entry.customMaterials[baseMaterial->instanceId()];
    if (!data) data = std::make_shared<MaterialData>();
    // The record stays in the map after its copy is destroyed, so a later request makes a new copy
    // in the same record and its count carries on.
    if (!data->material) {
        engine::Material* copy = engine::Material::Copy(*baseMaterial);
        copy->SetName(font->name() + " " + baseMaterial->name());
        // The glyphs live in the font's own texture, so the copy takes texture, offset and scale
        // from there and keeps the rest of the base material.
        if (engine::Material* own = font->material()) {
            copy->SetMainTexture(own->mainTexture());
            copy->SetTextureOffset(kMainTex, own->GetTextureOffset(kMainTex));
            copy->SetTextureScale(kMainTex, own->GetTextureScale(kMainTex));
        }
        data->material = copy;
    }
    ++data->refCount;
    return data;
}

void VoTextMeshFonts::ReleaseMaterial(const std::shared_ptr<MaterialData>& data) {
    if (!data) return;
    // With two labels sharing a copy, the first release leaves 1 and the second reaches 0 and
    // destroys it.
    if (--data->refCount <= 0) {
        engine::DestroyAsset(data->material.get());
        data->material.reset();
    }
}

std::optional<std::string> VoTextMeshFonts::DoubledSizeName(std::string_view name) {
    // The last plus counts: "A+B+24" gives "A+B+48", and a name ending in a plus gives nothing.
    std::size_t plus = name.rfind('+');
    if (plus == std::string_view::npos || plus + 1 >= name.size()) return std::nullopt;
    std::string_view digits = name.substr(plus + 1);
    // Checked by hand because from_chars would accept a minus sign, as in "Body+-24".
    for (char d : digits)
        if (d < '0' || d > '9') return std::nullopt;
    long long size = 0;
    auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    // A number too large for long long gives nothing.
    if (error != std::errc{} || last != digits.data() + digits.size()) return std::nullopt;
    return std::string(name.substr(0, plus + 1)) + std::to_string(size * 2);
}

}  // namespace VoTech
