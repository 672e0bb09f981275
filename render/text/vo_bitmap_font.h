// VoBitmapFont: the configuration asset that bundles bitmap fonts (BMFont text descriptors, one texture per
// page) in groups chosen by platform tags, and hands out one material per font page. Every label that uses
// the same asset shares its parsed fonts and page materials for as long as the asset is loaded.
//
//   {"fontShader": "VoTech/Sprite",
//    "fonts": [{"platformTags": ["default"],
//               "fonts": [{"data": "Fonts/Bitmap/Numbers.fnt", "textures": ["Fonts/Bitmap/Numbers_0"],
//                          "xExtraSpace": 0, "scale": 1}]},
//              {"platformTags": ["retina"], "fonts": [{"data": "Fonts/Bitmap/Numbers@2x.fnt", ..., "scale": 0.5}]}]}
//
// "data" is the text resource of the descriptor and "textures" the page textures by resource path (index =
// page id); an empty entry gives a page material without a texture.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/graphics/material.h"
#include "render/text/bitmap_font.h"

namespace VoTech {

struct VoBitmapFontData {
    std::string data;
    std::vector<std::string> textures;
    float xExtraSpace = 0;  // added to every glyph's advance before scaling
    float scale = 1;        // multiplies the font's metrics while reading

    void Fields(engine::FieldSet& f) {
        f("data", data)("textures", textures)("xExtraSpace", xExtraSpace)("scale", scale);
    }
};

struct VoBitmapFontGroup {
    std::vector<VoBitmapFontData> fonts;
    std::vector<std::string> platformTags;

    // Run-time caches: the parsed fonts (index for index with `fonts`) and, per font, one material per page.
    std::vector<std::shared_ptr<const BitmapFont>> bitmapFonts;
    std::vector<std::vector<engine::Ref<engine::Material>>> materials;
    bool fontsRead = false;
    bool fontsBroken = false;                    // a descriptor could not be read (logged once)
    std::set<std::pair<int, int>> missingPages;  // (font, page) without a texture entry, logged once each

    void Fields(engine::FieldSet& f) { f("fonts", fonts)("platformTags", platformTags); }
};

class VoBitmapFont {
public:
    // The asset at a resource path, read once per run and shared; null (logged) when missing or malformed.
    static std::shared_ptr<VoBitmapFont> Load(std::string_view path);
    static std::shared_ptr<VoBitmapFont> FromJson(const nlohmann::json& description, std::string_view origin = {});

    VoBitmapFont() = default;
    VoBitmapFont(const VoBitmapFont&) = delete;
    VoBitmapFont& operator=(const VoBitmapFont&) = delete;
    ~VoBitmapFont();

    void Fields(engine::FieldSet& f) { f("fonts", fonts)("fontShader", fontShader); }

    // The group for the running platform: the one whose tags hold most of the graphics core's tags; on a tie
    // a later group with default tags wins; the first group to begin with. Null without groups.
    VoBitmapFontGroup* GetData();
    // The group's fonts, read on first use. Null without a group, or when a descriptor cannot be read (the
    // reader's error is logged with the line, once).
    const std::vector<std::shared_ptr<const BitmapFont>>* GetFontData();
    // The material of one page of one font of the group, made on first use on `fontShader` with the page's
    // texture. Null without a group, for a font index out of range, or for a page without a texture entry
    // (logged once).
    engine::Material* GetPageMaterial(int fontIndex, int index);
    // Whether the font's data has a texture entry for the page; a page without one is logged once.
    bool HasPage(int fontIndex, int page);

    const std::string& origin() const { return origin_; }

    std::vector<VoBitmapFontGroup> fonts;
    std::string fontShader = "VoTech/Sprite";

private:
    std::string origin_;
};

}  // namespace VoTech
