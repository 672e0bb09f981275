// Rasterising, outlining and packing glyphs, and writing the descriptor.
#include "tools/bitmap_font/bitmap_font_generator.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "engine/core/math.h"
#include "engine/core/utf8.h"
#include "engine/graphics/asset.h"
#include "engine/graphics/font.h"
#include "engine/graphics/texture.h"

namespace Kestrava::Tools {
namespace {

// Turns a set of characters into one packed page and the text descriptor that locates each glyph
// on it. GenerateBitmapFont has the font rasterise the characters into its atlas, ReadCoverage
// copies each glyph's alpha out, and Outlined colours it and adds the border. The images are then
// placed in rows, and the descriptor is written from the same glyph records, so it must come after
// packing. The demo functions supply the settings and the asset text that names the resulting
// files.
constexpr int kSpacing = 1;  // free pixels between glyphs and around the page edge
constexpr engine::Color32 kOutline{28, 18, 12, 255};

// One glyph's coverage, rows from the top.
struct Coverage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
    // Outside the glyph the coverage is 0, which lets the outline pass look past the edges without
    // bounds checks of its own.
    std::uint8_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

struct Glyph {
    char32_t code = 0;
    engine::CharacterInfo info;
    engine::Image pixels;  // outlined, rows from the top
    int x = 0, y = 0;      // place in the page
};

// The glyph's coverage read back from the font's atlas (its alpha), by the glyph's texture corners.
Coverage ReadCoverage(const engine::Font& font, const engine::CharacterInfo& info) {
    Coverage c;
    c.width = info.glyphWidth();
    c.height = info.glyphHeight();
    c.alpha.assign(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height), 0);
    const engine::Texture* atlas = font.texture();
    const int size = atlas->width();
    // Texture corners are fractions of the atlas; adding 0.5 rounds to the nearest pixel, so 0.25
    // of 256 gives 64. The width serves both axes, which relies on a square atlas.
    const int left = static_cast<int>(info.uvTopLeft.x * static_cast<float>(size) + 0.5f);
    // The corner is the glyph's upper edge, and the first row lies just under it: an edge at 64
    // means row 63.
    const int topRow = static_cast<int>(info.uvTopLeft.y * static_cast<float>(size) + 0.5f) - 1;  // from the bottom
    // Atlas rows count upwards and coverage rows downwards, hence topRow - y.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(x)] =
                atlas->GetPixel(left + x, topRow - y).a;
    return c;
}

// White glyph over a dark outline of the given radius: the outline's alpha is the largest coverage within
// the radius; the two are blended in integers only.
engine::Image Outlined(const Coverage& c, int radius) {
    // The border needs room on each side: a 10 × 12 glyph with radius 2 becomes 14 × 16.
    engine::Image out(c.width + 2 * radius, c.height + 2 * radius);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const int fill = c.At(x - radius, y - radius);
            int edge = 0;
            // The limit r² + r stands in for (r + 0.5)² in whole numbers and gives a rounder disc
            // than r² would. For radius 2 it is 6, so offset (1, 2) with 5 counts and (2, 2) with
            // 8 does not.
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                    if (dx * dx + dy * dy <= radius * radius + radius)
                        edge = std::max<int>(edge, c.At(x - radius + dx, y - radius + dy));
            // Premultiplied, scaled by 255 × 255: the fill over the outline.
            const int alpha = fill * 255 + edge * (255 - fill);
            // Skipping empty pixels also keeps the division in channel from dividing by zero.
            if (alpha == 0) continue;
            // Divides the premultiplied colour by alpha, with half of alpha added for rounding. A
            // fill of 128 over an edge of 255 gives red (8323200 + 906780 + 32512) / 65025 = 142.
            auto channel = [&](int outlineValue) {
                const int premultiplied = 255 * fill * 255 + outlineValue * edge * (255 - fill);
                return static_cast<std::uint8_t>((premultiplied + alpha / 2) / alpha);
            };
            // Alpha is still scaled by 255 × 255; adding 127 before dividing rounds it back to
            // 0..255.
            out.Set(x, y,
                    {channel(kOutline.r), channel(kOutline.g), channel(kOutline.b),
                     static_cast<std::uint8_t>((alpha + 127) / 255)});
        }
    return out;
}

// The smallest power of two not below the value: 100 gives 128, 128 stays 128, and anything up to
// 1 gives 1.
int NextPowerOfTwo(int value) {
    int p = 1;
    while (p < value) p *= 2;
    return p;
}

}  // namespace

std::optional<GeneratedBitmapFont> GenerateBitmapFont(const BitmapFontSettings& s, std::string* error) {
    // Each failure returns through here, so the message starts with the font's name; a null error
    // pointer just drops the reason.
    auto fail = [&](std::string reason) -> std::optional<GeneratedBitmapFont> {
        if (error) *error = s.name + ": " + std::move(reason);
        return std::nullopt;
    };
    std::optional<std::string> file = engine::Font::FindFontFile(s.fontFile);
    if (!file) return fail("no font file " + s.fontFile + " in the font folders");
    engine::Font* font = engine::Font::FromFile(*file, s.size, s.name);
    if (!font) return fail("cannot read " + *file);
    // Frees the font on every way out, early failures included. It has to live to the end because
    // metrics and kerning are still read after packing.
    struct Release {
        engine::Font* f;
        ~Release() { engine::DestroyAsset(f); }
    } release{font};

    std::u32string characters = s.characters;
    // std::unique removes only neighbouring duplicates, so the sort must come first. It also puts
    // the descriptor's entries in code order.
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    std::string utf8;
    for (char32_t c : characters) engine::AppendUtf8(utf8, c);
    // The face itself carries the weight; no synthetic styles.
    const engine::FontStyle style = engine::FontStyle::Normal;
    // All characters are requested in one call before any glyph is read, so no later request comes
    // between the lookups and the atlas reads.
    font->RequestCharactersInTexture(utf8, s.size, style);

    std::vector<Glyph> glyphs;
    for (char32_t c : characters) {
        Glyph g;
        g.code = c;
        if (!font->GetCharacterInfo(c, g.info, s.size, style))
            return fail("the font has no glyph for U+" + std::to_string(c));
        // A glyph without area, as a space usually is, keeps an empty image: it takes no place on
        // the page but still gets a descriptor entry for its advance.
        if (g.info.glyphWidth() > 0 && g.info.glyphHeight() > 0)
            g.pixels = Outlined(ReadCoverage(*font, g.info), s.outline);
        glyphs.push_back(std::move(g));
    }

    // Shelves, tallest glyphs first, ties by code, so the layout never depends on the atlas's order.
    std::vector<Glyph*> order;
    // These pointers go into the glyphs vector, which must not grow or be reordered from here on.
    for (Glyph& g : glyphs)
        if (!g.pixels.empty()) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(),
                     [](const Glyph* a, const Glyph* b) { return a->pixels.height > b->pixels.height; });
    // The cursor (x, y) is the next glyph's top left corner; shelf is the height of the row being
    // filled.
    int x = kSpacing, y = kSpacing, shelf = 0;
    for (Glyph* g : order) {
        if (g->pixels.width + 2 * kSpacing > s.pageWidth) return fail("a glyph is wider than the page");
        // On a 128-pixel page, glyphs 30 wide go to x = 1, 32, 63 and 94; the next would start at
        // 125 and opens a new row.
        if (x + g->pixels.width + kSpacing > s.pageWidth) {
            x = kSpacing;
            y += shelf + kSpacing;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += g->pixels.width + kSpacing;
        shelf = std::max(shelf, g->pixels.height);
    }
    // With no drawn glyph this still gives a height of 2, from the two spacings.
    const int pageHeight = NextPowerOfTwo(y + shelf + kSpacing);
    GeneratedBitmapFont out;
    out.page = engine::Image(s.pageWidth, pageHeight);
    for (const Glyph* g : order)
        for (int py = 0; py < g->pixels.height; ++py)
            for (int px = 0; px < g->pixels.width; ++px) out.page.Set(g->x + px, g->y + py, g->pixels.At(px, py));

    const int r = s.outline;
    const int ascent = font->Ascent(s.size);
    std::ostringstream d;
    d << "info face=\"" << s.face << "\" size=" << s.size << " bold=" << (s.bold ? 1 : 0)
      << " italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << kSpacing << ","
      << kSpacing << " outline=" << r << "\n";
    d << "common lineHeight=" << font->LineHeight(s.size) + 2 * r << " base=" << ascent + r << " scaleW=" << s.pageWidth
      << " scaleH=" << pageHeight << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    d << "page id=0 file=\"" << s.name << "_0.png\"\n";
    d << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        // Both base and the image's top include the outline radius, so it cancels out of yoffset:
        // ascent 30, radius 2 and maxY 24 give base 32, a top 26 above the base line, and yoffset
        // 6.
        const bool drawn = !g.pixels.empty();
        // The line's top lies `base` above the base line; yoffset runs down from it to the glyph's top.
        d << "char id=" << static_cast<std::uint32_t>(g.code) << " x=" << (drawn ? g.x : 0)
          << " y=" << (drawn ? g.y : 0) << " width=" << g.pixels.width << " height=" << g.pixels.height
          << " xoffset=" << (drawn ? g.info.minX - r : 0) << " yoffset=" << (drawn ? ascent - g.info.maxY : 0)
          << " xadvance=" << g.info.advance + (drawn ? r : 0) << " page=0 chnl=15\n";
    }
    // Collected first because the count has to be written before the entries. Order within a pair
    // matters, so each character is tried on both sides.
    std::vector<std::string> kernings;
    for (char32_t a : characters)
        for (char32_t b : characters)
            if (int amount = font->Kerning(a, b, s.size); amount != 0)
                kernings.push_back("kerning first=" + std::to_string(static_cast<std::uint32_t>(a)) + " second=" +
                                   std::to_string(static_cast<std::uint32_t>(b)) + " amount=" + std::to_string(amount));
    d << "kernings count=" << kernings.size() << "\n";
    for (const std::string& k : kernings) d << k << "\n";
    out.descriptor = d.str();
    return out;
}

std::vector<BitmapFontSettings> DemoBitmapFonts() {
    // The second font doubles size, outline and page width, which lets the asset's scale of 0.5
    // bring it to the first one's dimensions.
    const std::u32string numbers = U" +-0123456789";
    return {
        {"BattleNumbers", "DejaVuSans-Bold.ttf", "DejaVu Sans Bold", 32, true, 2, 128, numbers},
        {"BattleNumbers@2x", "DejaVuSans-Bold.ttf", "DejaVu Sans Bold", 64, true, 4, 256, numbers},
    };
}

std::string DemoBitmapFontAsset(const std::string& resourceFolder) {
    // The file names repeat the names in DemoBitmapFonts plus the page suffix _0, so renaming a
    // font there means changing this text too.
    const std::string f = resourceFolder + "/";
    return "{\n"
           "  \"fontShader\": \"VoTech/Sprite\",\n"
           "  \"fonts\": [\n"
           "    {\"platformTags\": [\"default\"],\n"
           "     \"fonts\": [{\"data\": \"" +
           f + "BattleNumbers.fnt\", \"textures\": [\"" + f +
           "BattleNumbers_0\"]}]},\n"
           "    {\"platformTags\": [\"retina\"],\n"
           "     \"fonts\": [{\"data\": \"" +
           f + "BattleNumbers@2x.fnt\", \"textures\": [\"" + f +
           "BattleNumbers@2x_0\"], \"scale\": 0.5}]}\n"
           "  ]\n"
           "}\n";
}

}  // namespace Kestrava::Tools
