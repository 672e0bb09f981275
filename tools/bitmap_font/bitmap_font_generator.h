// The bitmap-font generator: rasterises a set of characters from a font file at one pixel size, gives each
// glyph a dark outline, packs them into one page and writes the page as PNG with a BMFont text descriptor.
// The output depends only on the settings and the font file, so regenerating gives the same bytes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/image.h"

namespace Kestrava::Tools {

struct BitmapFontSettings {
    std::string name;      // files: <name>.fnt and <name>_0.png
    std::string fontFile;  // a plain file name found in the font folders
    std::string face;      // the family name written in the descriptor
    int size = 32;
    bool bold = false;    // the face is a bold one (written in the descriptor)
    int outline = 2;      // outline radius in pixels
    int pageWidth = 128;  // the page height grows to the next power of two that holds the glyphs
    std::u32string characters;
};

struct GeneratedBitmapFont {
    std::string descriptor;
    engine::Image page;
};

// Nothing (with the reason) when the font cannot be read or a glyph does not fit the page width.
std::optional<GeneratedBitmapFont> GenerateBitmapFont(const BitmapFontSettings& settings, std::string* error);

// The demo's fonts: the battle numbers (digits and the signs of damage, healing and ranges) at 32 pixels and
// the retina double at 64.
std::vector<BitmapFontSettings> DemoBitmapFonts();
// The VoBitmapFont asset that puts the demo's two sizes in a default and a retina group, with the resource
// folder its files live in.
std::string DemoBitmapFontAsset(const std::string& resourceFolder);

}  // namespace Kestrava::Tools
