// The geometry of one line of bitmap-font text: one quad per visible glyph, grouped by (font, page) so that
// each group becomes one submesh with that page's material. The text label builds its mesh from it.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/graphics_types.h"
#include "render/text/bitmap_font.h"

namespace VoTech {

struct BitmapTextLayout {
    struct Group {
        int font = 0;
        int page = 0;
        std::vector<int> triangles;  // 6 indices per glyph
    };

    std::vector<engine::Vec3> vertices;  // 4 per glyph: left bottom, right bottom, right top, left top
    std::vector<engine::Vec2> uvs;
    std::vector<Group> groups;  // in the order of fonts, then pages

    bool empty() const { return vertices.empty(); }
    std::size_t glyphCount() const { return vertices.size() / 4; }

    // Whether a page of a font can be drawn; glyphs on a page that cannot are left out but still advance.
    using PageCheck = std::function<bool(int font, int page)>;

    // Lays out a UTF-8 text. Each character is drawn from the first font that holds it; characters no font
    // holds are skipped without a gap; white space advances without a quad; kerning applies from the second
    // character on. The line is aligned on the origin (Left: its left-most edge, Center: its middle, Right:
    // its right-most edge), then moved by `offset`.
    static BitmapTextLayout Build(std::string_view text, const std::vector<std::shared_ptr<const BitmapFont>>& fonts,
                                  engine::Vec2 offset, engine::Vec2 scale, engine::TextAlignment alignment,
                                  const PageCheck& pageAvailable = {});
};

}  // namespace VoTech
