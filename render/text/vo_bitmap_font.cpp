// Bitmap-font assets: group choice, parsed fonts and page materials.
#include "render/text/vo_bitmap_font.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/graphics/texture.h"
#include "framework/singleton_containers.h"
#include "render/core/graphics_core.h"
#include "render/text/bitmap_font_loader.h"

namespace VoTech {
namespace {

// Turns a JSON description into a font asset and builds its costly parts on demand. Load keeps one
// asset per path; GetData then picks the group for the current platform tags, and GetFontData,
// HasPage and GetPageMaterial work on that group. Parsed fonts, page materials and the record of
// failures live in the group itself, so users of one asset share them. Font and page indices refer
// to the group chosen at the time of the call.
struct BitmapFontCache {
    std::map<std::string, std::shared_ptr<VoBitmapFont>, std::less<>> byPath;
};
RunScoped<BitmapFontCache>& bitmapFontCache() {
    static RunScoped<BitmapFontCache> c;
    return c;
}

// Counts the device tags the group also has. The break keeps a tag repeated in the group from
// counting twice: device {"retina"} against group {"retina", "retina"} scores 1.
int Score(const std::vector<std::string>& groupTags, const std::vector<std::string>& deviceTags) {
    int score = 0;
    for (const std::string& tag : deviceTags)
        for (const std::string& own : groupTags)
            if (own == tag) {
                ++score;
                break;
            }
    return score;
}

}  // namespace

std::shared_ptr<VoBitmapFont> VoBitmapFont::Load(std::string_view path) {
    auto& byPath = bitmapFontCache().get().byPath;
    if (auto it = byPath.find(path); it != byPath.end()) return it->second;
    // A failed load is not cached, so a later call for the same path tries, and logs, again.
    auto json = engine::Resources::LoadJson(path);
    if (!json || !json->is_object()) {
        engine::Log::Error("bitmap font not found: " + std::string(path));
        return nullptr;
    }
    auto font = FromJson(*json, path);
    byPath.emplace(std::string(path), font);
    return font;
}

std::shared_ptr<VoBitmapFont> VoBitmapFont::FromJson(const nlohmann::json& description, std::string_view origin) {
    auto font = std::make_shared<VoBitmapFont>();
    font->origin_ = std::string(origin);
    nlohmann::json node = description;
    engine::FieldSet fields(engine::FieldSet::Mode::Read, node, nullptr, origin);
    font->Fields(fields);
    return font;
}

// The materials were created here and are destroyed with the asset. Without an engine instance
// they are left alone.
VoBitmapFont::~VoBitmapFont() {
    if (!engine::Engine::instance()) return;
    for (VoBitmapFontGroup& group : fonts)
        for (auto& pages : group.materials)
            for (auto& material : pages) engine::DestroyAsset(material.get());
}

// With device tags {"retina"}, a "default" group scores 0 and a following "retina" group 1, so the
// second is chosen. Without a graphics core every group scores 0, and the last one with default
// tags wins, else the first.
VoBitmapFontGroup* VoBitmapFont::GetData() {
    if (fonts.empty()) return nullptr;
    static const std::vector<std::string> none;
    VoGraphicsCore* core = VoGraphicsCore::current();
    const std::vector<std::string>& deviceTags = core ? core->platformTags() : none;
    std::size_t chosen = 0;
    int best = Score(fonts[0].platformTags, deviceTags);
    for (std::size_t i = 1; i < fonts.size(); ++i) {
        int score = Score(fonts[i].platformTags, deviceTags);
        if (score > best || (score == best && VoGraphicsCore::AreDefaultTags(fonts[i].platformTags))) {
            chosen = i;
            best = score;
        }
    }
    return &fonts[chosen];
}

const std::vector<std::shared_ptr<const BitmapFont>>* VoBitmapFont::GetFontData() {
    VoBitmapFontGroup* group = GetData();
    if (!group) return nullptr;
    if (!group->fontsRead) {
        // Set before reading, so a descriptor that fails is not read and logged again on each
        // call.
        group->fontsRead = true;
        group->bitmapFonts.clear();
        try {
            for (const VoBitmapFontData& data : group->fonts) {
                std::optional<std::string> text = engine::Resources::LoadText(data.data);
                if (!text) throw BitmapFontError("descriptor " + data.data + " not found");
                group->bitmapFonts.push_back(BitmapFontLoader::LoadFontFromText(*text, data.xExtraSpace, data.scale));
            }
        } catch (const BitmapFontError& e) {
            engine::Log::Error("bitmap font " + origin_ + ": " + e.what());
            // One bad descriptor drops the whole list; a partly filled one would no longer match
            // `fonts` index for index.
            group->bitmapFonts.clear();
            group->fontsBroken = true;
        }
    }
    return group->fontsBroken ? nullptr : &group->bitmapFonts;
}

bool VoBitmapFont::HasPage(int fontIndex, int page) {
    VoBitmapFontGroup* group = GetData();
    if (!group || fontIndex < 0 || static_cast<std::size_t>(fontIndex) >= group->fonts.size()) return false;
    const auto& textures = group->fonts[static_cast<std::size_t>(fontIndex)].textures;
    if (page >= 0 && static_cast<std::size_t>(page) < textures.size()) return true;
    // The set's emplace reports true just for a new pair, which limits the log to one line per
    // font and page.
    if (group->missingPages.emplace(fontIndex, page).second)
        engine::Log::Error("bitmap font " + origin_ + ": font " + std::to_string(fontIndex) +
                           " has no texture for page " + std::to_string(page) + "; its glyphs are left out");
    return false;
}

engine::Material* VoBitmapFont::GetPageMaterial(int fontIndex, int index) {
    VoBitmapFontGroup* group = GetData();
    // HasPage also rejects negative indices, so the casts to size_t below cannot wrap.
    if (!group || !GetFontData() || !HasPage(fontIndex, index)) return nullptr;
    const auto font = static_cast<std::size_t>(fontIndex), page = static_cast<std::size_t>(index);
    if (group->materials.size() < group->fonts.size()) group->materials.resize(group->fonts.size());
    auto& slots = group->materials[font];
    // Slots are sized on demand and start empty; an empty one means the material has yet to be
    // made.
    if (slots.size() < group->fonts[font].textures.size()) slots.resize(group->fonts[font].textures.size());
    if (engine::Material* existing = slots[page].get()) return existing;
    engine::Material* material = engine::Material::Create(fontShader);
    material->SetName(origin_ + " page " + std::to_string(index));
    const std::string& texture = group->fonts[font].textures[page];
    if (!texture.empty()) material->SetMainTexture(engine::LoadTexture(texture));
    if (VoGraphicsCore* core = VoGraphicsCore::current()) core->CorrectMaterialTextureOffset(material, "_MainTex");
    slots[page] = material;
    return material;
}

}  // namespace VoTech
