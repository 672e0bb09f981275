// Laying out bitmap-font glyphs.
#include "render/text/bitmap_text_layout.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

#include "framework/unicode.h"

namespace VoTech {
namespace {

// Builds the quads of one line in two passes over the decoded characters. The first counts the
// drawable glyphs of each font and page and creates the groups; the second moves a running advance
// along and appends vertices, texture coordinates and indices. Both passes pick glyphs with the
// same lookup and page check, so these must answer alike each time. Alignment comes last, as a
// shift of the finished vertices, because the line's edges are known only then.
struct Found {
    int font = -1;
    const Character* glyph = nullptr;
};

// List order is priority. Null fonts are skipped but keep their place, so the index fits the
// caller's list.
Found FindGlyph(const std::vector<std::shared_ptr<const BitmapFont>>& fonts, char32_t c) {
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i])
            if (const Character* glyph = fonts[i]->Find(c)) return {static_cast<int>(i), glyph};
    return {};
}

}  // namespace

BitmapTextLayout BitmapTextLayout::Build(std::string_view text,
                                         const std::vector<std::shared_ptr<const BitmapFont>>& fonts,
                                         engine::Vec2 offset, engine::Vec2 scale, engine::TextAlignment alignment,
                                         const PageCheck& pageAvailable) {
    std::vector<char32_t> chars;
    // The loop has no step of its own: DecodeUtf8 moves `i` past each character.
    for (std::size_t i = 0; i < text.size();) chars.push_back(Unicode::DecodeUtf8(text, i));

    // Count first, so that every list is allocated once at its final size.
    std::map<std::pair<int, int>, int> counts;
    // Reads the glyph, so callers must test that one was found first.
    auto drawable = [&](const Found& found) {
        return !pageAvailable || pageAvailable(found.font, found.glyph->TexturePage);
    };
    for (char32_t c : chars) {
        if (Unicode::IsWhiteSpace(c)) continue;
        Found found = FindGlyph(fonts, c);
        if (found.glyph && drawable(found)) ++counts[{found.font, found.glyph->TexturePage}];
    }
    BitmapTextLayout layout;
    // Without a visible glyph the edges below would keep their extreme start values and spoil the
    // shift.
    if (counts.empty()) return layout;
    int total = 0;
    std::map<std::pair<int, int>, std::size_t> groupOf;
    for (auto& [key, count] : counts) {
        // The map is sorted by font, then page, so keys (0,0), (0,2) and (1,0) become groups 0, 1
        // and 2.
        groupOf[key] = layout.groups.size();
        layout.groups.push_back({key.first, key.second, {}});
        layout.groups.back().triangles.reserve(static_cast<std::size_t>(count) * 6);
        total += count;
    }
    layout.vertices.reserve(static_cast<std::size_t>(total) * 4);
    layout.uvs.reserve(static_cast<std::size_t>(total) * 4);

    float advance = 0;
    float leftMost = std::numeric_limits<float>::max(), rightMost = std::numeric_limits<float>::lowest();
    const float y = offset.y;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        Found found = FindGlyph(fonts, c);
        if (!found.glyph) continue;
        const BitmapFont& font = *fonts[static_cast<std::size_t>(found.font)];
        const Character& g = *found.glyph;
        // The previous character is the one before it in the text, even if it was skipped or came
        // from another font; the current glyph's font supplies the amount.
        if (i > 0) advance += font.GetKerning(chars[i - 1], c) * scale.x;
        if (!Unicode::IsWhiteSpace(c) && drawable(found)) {
            float left = g.Offset.x * scale.x + advance;
            float right = left + g.Width * scale.x;
            // Offset.y runs down from the line's top while y runs up: with y 0, scale 1, offset 2
            // and height 8, the quad spans -10 to -2.
            float bottom = y - (g.Offset.y + g.Height) * scale.y;
            float top = bottom + g.Height * scale.y;
            const float w = static_cast<float>(font.TextureSize.x), h = static_cast<float>(font.TextureSize.y);
            float uLeft = w != 0 ? static_cast<float>(g.Bounds.x) / w : 0;
            float uRight = w != 0 ? uLeft + static_cast<float>(g.Bounds.width) / w : 0;
            // Bounds count from the texture's top, v from its bottom: y 0 and height 64 in a 256
            // high texture give v 0.75 to 1. A zero texture size gives 0 instead of a division by
            // zero.
            float vBottom = h != 0 ? 1.0f - static_cast<float>(g.Bounds.y + g.Bounds.height) / h : 0;
            float vTop = h != 0 ? vBottom + static_cast<float>(g.Bounds.height) / h : 0;
            const int n = static_cast<int>(layout.vertices.size());
            layout.vertices.insert(layout.vertices.end(),
                                   {{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}});
            layout.uvs.insert(layout.uvs.end(), {{uLeft, vBottom}, {uRight, vBottom}, {uRight, vTop}, {uLeft, vTop}});
            auto& triangles = layout.groups[groupOf[{found.font, g.TexturePage}]].triangles;
            triangles.insert(triangles.end(), {n, n + 2, n + 1, n + 2, n, n + 3});
            leftMost = std::min(leftMost, left);
            rightMost = std::max(rightMost, right);
        }
        // Outside the test above, so white space and glyphs on unavailable pages still take their
        // room.
        advance += g.XAdvance * scale.x;
    }

    float reference = 0;
    // Uses the edges of drawn quads, so trailing spaces do not count. Edges 2 and 12 centre on 7;
    // an offset of 100 then puts them at 95 and 105.
    switch (alignment) {
        case engine::TextAlignment::Left: reference = leftMost; break;
        case engine::TextAlignment::Center: reference = (leftMost + rightMost) * 0.5f; break;
        case engine::TextAlignment::Right: reference = rightMost; break;
    }
    // The horizontal offset moves the aligned line, as the engine text label's does.
    const float shift = offset.x - reference;
    for (engine::Vec3& v : layout.vertices) v.x += shift;
    return layout;
}

}  // namespace VoTech
