// BitmapFontLoader: reads a BMFont text descriptor ("info", "common", "page", "char" and "kerning" records,
// one a line) into a BitmapFont. Placement metrics become floats multiplied by `scale`, and `xExtraSpace` is
// added to every advance before scaling; texture rectangles and sizes stay in pixels.
//
// A descriptor that cannot be read throws BitmapFontError naming the line: a number that is missing or not
// whole, too few padding or spacing entries, a page id or character given twice, or a character code outside
// Unicode. Codes above U+FFFF are kept as they are (no folding onto 16 bits).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "render/text/bitmap_font.h"
#include "render/text/descriptor_record.h"

namespace VoTech {

class BitmapFontLoader {
public:
    static std::shared_ptr<BitmapFont> LoadFontFromText(std::string_view text, float xExtraSpace, float scale);

    // A descriptor file. An empty name throws std::invalid_argument ("File name not specified"); a missing
    // file BitmapFontError ("Cannot find file '<name>'"); a file whose first line does not start with "info "
    // BitmapFontError ("Unknown file format.").
    static std::shared_ptr<BitmapFont> LoadFontFromFile(const std::string& fileName);
    // A text descriptor file, with no extra space and scale 1.
    static std::shared_ptr<BitmapFont> LoadFontFromTextFile(const std::string& fileName);
};

}  // namespace VoTech
