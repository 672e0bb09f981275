/*
 * Opens font files through FreeType and keeps the glyphs asked for in one growing texture per
 * font. Load reads a JSON description, finds the font file and hands it to FromFile, which opens
 * the face and makes the texture and material. RequestCharactersInTexture must come before
 * GetCharacterInfo: it rasterises new characters, places them in the atlas and copies their
 * pixels, while GetCharacterInfo only looks up the result. A rebuild changes the texture corners
 * of glyphs already handed out, so users of the atlas must fetch them again after the notice.
 * Fonts share the FreeType library, the cache of loaded fonts and the listener list.
 */
#include "engine/graphics/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/field_set.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/run_context.h"
#include "engine/core/utf8.h"
#include "engine/graphics/material.h"
#include "engine/graphics/system_fonts.h"
#include "engine/graphics/texture.h"

namespace engine {
namespace {

// The longest side of an atlas. Doubling from 256 reaches it after four steps: 512, 1024, 2048,
// 4096.
constexpr int kMaxAtlas = 4096;
// The empty pixel between glyphs keeps filtered sampling at the edge of one from picking up its
// neighbour.
constexpr int kPadding = 1;

// One FreeType library for all fonts, ended with the last font.
struct Library {
    FT_Library handle = nullptr;
    int users = 0;
};

Library& library() {
    static Library l;
    return l;
}

// Each call that succeeds counts one user and needs one ReleaseLibrary. A failed start counts
// nobody and leaves the handle null, so the next call tries again.
FT_Library AcquireLibrary() {
    Library& l = library();
    if (!l.handle && FT_Init_FreeType(&l.handle) != 0) {
        l.handle = nullptr;
        return nullptr;
    }
    ++l.users;
    return l.handle;
}

// After the last user the handle is null again, and a later AcquireLibrary starts the library
// anew.
void ReleaseLibrary() {
    Library& l = library();
    if (--l.users == 0 && l.handle) {
        FT_Done_FreeType(l.handle);
        l.handle = nullptr;
    }
}

// The flag tells an empty list that was set from no list at all: once set, neither the default
// folders nor the system's fonts are searched.
struct Folders {
    bool set = false;
    std::vector<std::string> list;
};

Folders& folders() {
    static Folders f;
    return f;
}

// The transparent comparison lets Load search with a string_view without building a string.
std::map<std::string, Ref<Font>, std::less<>>& loadedFonts() {
    static RunScoped<std::map<std::string, Ref<Font>, std::less<>>> cache;
    return cache.get();
}

CallbackList<Font*>& rebuiltListeners() {
    static CallbackList<Font*> listeners;
    return listeners;
}

}  // namespace

// Holds the face and one use of the library, so it may be made only after AcquireLibrary has
// succeeded.
struct Font::Face {
    FT_Face face = nullptr;
    int currentSize = 0;
    ~Face() {
        // The face has to close first, because releasing the last use ends the library it belongs
        // to.
        if (face) FT_Done_Face(face);
        ReleaseLibrary();
    }
    // A face has one current size, shared by the metrics and the rasteriser, so each of them sets
    // its own size before reading. The remembered size changes only on success; width 0 tells
    // FreeType to use the height for both.
    bool SetSize(int size) {
        if (currentSize == size) return true;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
        currentSize = size;
        return true;
    }
};

Font::Font() = default;

Font::~Font() {
    DestroyAsset(material_.get());
    DestroyAsset(texture_.get());
}

void Font::SetSearchFolders(std::vector<std::string> list) {
    folders().set = true;
    folders().list = std::move(list);
}

std::vector<std::string> Font::searchFolders() {
    if (folders().set) return folders().list;
    std::vector<std::string> out{Resources::root() + "/Fonts"};
    if (const char* env = std::getenv("KESTRAVA_FONT_DIR"); env && *env) out.emplace_back(env);
    return out;
}

std::optional<std::string> Font::FindFontFile(std::string_view fileName) {
    // A plain file name only: content must not point anywhere else.
    if (fileName.empty() || fileName.find('/') != std::string_view::npos ||
        fileName.find('\\') != std::string_view::npos || fileName == "." || fileName == "..")
        return std::nullopt;
    // With an error code, a folder that is missing or cannot be read counts as no match and does
    // not throw.
    std::error_code ec;
    for (const std::string& folder : searchFolders()) {
        std::filesystem::path candidate = std::filesystem::path(folder) / std::string(fileName);
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    // Then the fonts installed on the system, unless the folders were set (tests keep to theirs).
    if (!folders().set) return FindSystemFontFile(fileName);
    return std::nullopt;
}

Font* Font::FromFile(const std::string& file, int ownSize, std::string name) {
    FT_Library lib = AcquireLibrary();
    if (!lib) {
        Log::Error("the font library cannot start");
        return nullptr;
    }
    // From here the Face owns the library use, so each early return below gives it back.
    auto face = std::make_unique<Face>();
    if (FT_New_Face(lib, file.c_str(), 0, &face->face) != 0) {
        // Nothing was opened, so the destructor must find null and not try to close it.
        face->face = nullptr;
        Log::Error("cannot read font file " + file);
        return nullptr;
    }
    // Glyphs are requested at whatever pixel size the text needs, while fonts made of bitmaps have
    // only fixed sizes.
    if (!FT_IS_SCALABLE(face->face)) {
        Log::Error("font file " + file + " is not scalable");
        return nullptr;
    }
    Font* font = CreateAsset<Font>();
    font->face_ = std::move(face);
    font->ownSize_ = std::clamp(ownSize, 1, 512);
    font->SetName(name.empty() ? std::filesystem::path(file).stem().string() : std::move(name));
    font->texture_ = Texture::Create(font->atlasSize_, font->atlasSize_, font->name() + " atlas");
    // White with zero alpha: coverage is held in the alpha channel alone, so filtered glyph edges
    // do not darken.
    font->texture_->Fill({255, 255, 255, 0});
    font->material_ = Material::Create("VoTech/Text");
    font->material_->SetName(font->name());
    font->material_->SetMainTexture(font->texture_.get());
    return font;
}

Font* Font::Load(std::string_view path) {
    auto& cache = loadedFonts();
    if (auto it = cache.find(path); it != cache.end()) {
        // The cached font may have been destroyed meanwhile; its entry is then dropped and the
        // file loaded again.
        if (Font* f = it->second.get()) return f;
        cache.erase(it);
    }
    auto description = Resources::LoadJson(path);
    if (!description || !description->is_object()) {
        Log::Error("font not found: " + std::string(path));
        return nullptr;
    }
    const auto fileValue = description->find("file");
    const auto sizeValue = description->find("size");
    // A missing "size" means 16, while one that is present but no whole number stays empty and is
    // refused below.
    const std::optional<int> size =
        sizeValue == description->end() ? std::optional<int>(16) : JsonInteger<int>(*sizeValue);
    if (fileValue == description->end() || !fileValue->is_string() || !size || *size < 1 || *size > kMaxSize) {
        Log::Error("font " + std::string(path) +
                   ": \"file\" must be a file name and \"size\" a whole number from 1 to " + std::to_string(kMaxSize));
        return nullptr;
    }
    const std::string fileName = fileValue->get<std::string>();
    auto file = FindFontFile(fileName);
    if (!file) {
        Log::Error("font " + std::string(path) + ": no font file \"" + fileName + "\" in the font folders");
        return nullptr;
    }
    // The asset's own name is the last segment of its path ("Body+24"), as size variants are looked up by it.
    std::string name(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    Font* font = FromFile(*file, *size, name);
    // Only successes are kept, so a font that failed is tried and logged again at the next Load.
    if (font) cache.emplace(std::string(path), font);
    return font;
}

Texture* Font::texture() const { return texture_.get(); }
Material* Font::material() const { return material_.get(); }

// FreeType gives index 0 for a character the font has no glyph for.
bool Font::HasCharacter(char32_t c) const { return face_ && FT_Get_Char_Index(face_->face, c) != 0; }

int Font::LineHeight(int size) const {
    if (!face_ || !face_->SetSize(Size(size))) return Size(size);
    // FreeType counts these metrics in 64ths of a pixel, and adding 32 before the shift rounds to
    // nearest: 1200 is 18.75 pixels and gives 19.
    return static_cast<int>((face_->face->size->metrics.height + 32) >> 6);
}

int Font::Ascent(int size) const {
    if (!face_ || !face_->SetSize(Size(size))) return Size(size);
    return static_cast<int>((face_->face->size->metrics.ascender + 32) >> 6);
}

int Font::Descent(int size) const {
    if (!face_ || !face_->SetSize(Size(size))) return 0;
    // The descender is negative below the base line, so its sign is turned: -300 gives 332 >> 6,
    // which is 5.
    return static_cast<int>((-face_->face->size->metrics.descender + 32) >> 6);
}

// Gives 0 when the font has no kerning table or lacks either character. A negative value moves the
// pair closer: -64 becomes -1.
int Font::Kerning(char32_t left, char32_t right, int size) const {
    if (!face_ || !FT_HAS_KERNING(face_->face) || !face_->SetSize(Size(size))) return 0;
    FT_Vector delta{};
    FT_UInt a = FT_Get_Char_Index(face_->face, left), b = FT_Get_Char_Index(face_->face, right);
    if (!a || !b || FT_Get_Kerning(face_->face, a, b, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return static_cast<int>((delta.x + 32) >> 6);
}

// Loads the outline, styles it, renders it and copies metrics and coverage into the glyph, since
// FreeType reuses its slot for the next character. False means no glyph or a refusal by FreeType.
bool Font::Rasterize(const Key& key, Glyph& glyph) {
    FT_Face f = face_->face;
    FT_UInt index = FT_Get_Char_Index(f, key.c);
    if (index == 0 || !face_->SetSize(key.size)) return false;
    if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT) != 0) return false;
    // Styling works on the outline, so it stands between loading and rendering. Emboldening also
    // widens the advance, which is why that is read afterwards.
    if (key.style == FontStyle::Bold || key.style == FontStyle::BoldAndItalic) FT_GlyphSlot_Embolden(f->glyph);
    if (key.style == FontStyle::Italic || key.style == FontStyle::BoldAndItalic) FT_GlyphSlot_Oblique(f->glyph);
    if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = f->glyph->bitmap;
    CharacterInfo& info = glyph.info;
    info.index = key.c;
    info.size = key.size;
    info.style = key.style;
    info.advance = static_cast<int>((f->glyph->advance.x + 32) >> 6);
    // The slot gives the bitmap's left edge from the pen and its top row above the base line. Left
    // 1, width 8, top 10 and 13 rows make maxX 9 and minY -3.
    info.minX = f->glyph->bitmap_left;
    info.maxX = info.minX + static_cast<int>(bitmap.width);
    info.maxY = f->glyph->bitmap_top;
    info.minY = info.maxY - static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<std::size_t>(bitmap.width) * bitmap.rows, 0);
    for (unsigned y = 0; y < bitmap.rows; ++y)
        for (unsigned x = 0; x < bitmap.width; ++x) {
            // Rows in FreeType's buffer are a pitch apart, which can be more than the width.
            const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            // One-bit bitmaps hold eight pixels in a byte, the leftmost in the highest bit: x 10
            // is byte 1 shifted by 5.
            std::uint8_t value =
                bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0) : row[x];
            glyph.coverage[static_cast<std::size_t>(y) * bitmap.width + x] = value;
        }
    return true;
}

// Glyphs stand side by side on shelves, and a shelf is as high as its tallest glyph. This only
// assigns the position and corners; Blit writes the pixels. False means the atlas must grow.
bool Font::Place(Glyph& glyph) {
    int w = glyph.info.glyphWidth(), h = glyph.info.glyphHeight();
    if (w + 2 * kPadding > atlasSize_ || h + 2 * kPadding > atlasSize_) return false;
    // With a side of 256, a glyph 10 wide at x 250 would need 261, so it opens a shelf. A shelf at
    // y 1 that is 20 high puts the next at 22.
    if (shelfX_ + w + kPadding > atlasSize_) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = kPadding;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > atlasSize_) return false;
    glyph.x = shelfX_;
    glyph.y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    SetUVs(glyph);
    return true;
}

void Font::SetUVs(Glyph& glyph) const {
    float s = static_cast<float>(atlasSize_);
    // The corners depend on the atlas size, so growing invalidates them. On a side of 256, a glyph
    // at y 64 that is 32 high gets top 0.75 and bottom 0.625.
    float left = static_cast<float>(glyph.x) / s, right = static_cast<float>(glyph.x + glyph.info.glyphWidth()) / s;
    // Texture coordinates count v from the bottom; atlas rows from the top.
    float top = 1.0f - static_cast<float>(glyph.y) / s;
    float bottom = 1.0f - static_cast<float>(glyph.y + glyph.info.glyphHeight()) / s;
    glyph.info.uvBottomLeft = {left, bottom};
    glyph.info.uvBottomRight = {right, bottom};
    glyph.info.uvTopLeft = {left, top};
    glyph.info.uvTopRight = {right, top};
}

void Font::Blit(const Glyph& glyph) {
    if (!texture_) return;
    int w = glyph.info.glyphWidth();
    // The texture counts rows from the bottom, the atlas layout from the top.
    int rows = texture_->height();
    for (int y = 0; y < glyph.info.glyphHeight(); ++y)
        for (int x = 0; x < w; ++x)
            texture_->SetPixel(glyph.x + x, rows - 1 - (glyph.y + y),
                               {255, 255, 255, glyph.coverage[static_cast<std::size_t>(y) * w + x]});
}

// Lays every glyph out again at the new size. On false the size and positions have already changed
// while the texture has not, so the caller must rebuild again until it succeeds.
bool Font::Rebuild(int newSize) {
    atlasSize_ = newSize;
    shelfX_ = shelfY_ = kPadding;
    shelfHeight_ = 0;
    // Tallest first packs the shelves tighter.
    std::vector<Glyph*> order;
    for (auto& [key, glyph] : glyphs_) order.push_back(&glyph);
    std::stable_sort(order.begin(), order.end(),
                     [](const Glyph* a, const Glyph* b) { return a->info.glyphHeight() > b->info.glyphHeight(); });
    bool all = true;
    // Place stands first so that it runs for every glyph, even after one has failed.
    for (Glyph* g : order) all = Place(*g) && all;
    if (!all) return false;
    if (!texture_) texture_ = Texture::Create(atlasSize_, atlasSize_, name() + " atlas");
    texture_->SetImage(Image(atlasSize_, atlasSize_, {255, 255, 255, 0}));
    for (Glyph* g : order) Blit(*g);
    ++rebuilds_;
    return true;
}

void Font::RequestCharactersInTexture(std::string_view utf8, int size, FontStyle style) {
    if (!face_) return;
    size = Size(size);
    bool rebuilt = false, changed = false;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = DecodeUtf8(utf8, i);
        Key key{c, size, style};
        // Failures are remembered too, so a character the font lacks is not tried again with every
        // text.
        if (glyphs_.contains(key) || missing_.contains(key)) continue;
        Glyph glyph;
        if (!Rasterize(key, glyph)) {
            missing_[key] = true;
            continue;
        }
        changed = true;
        // Stored before it is placed, so a rebuild includes it. The reference stays good because
        // map entries do not move.
        Glyph& placed = glyphs_[key] = std::move(glyph);
        if (Place(placed)) {
            Blit(placed);
            continue;
        }
        // The atlas is full: grow it and lay every glyph out again.
        bool fits = false;
        while (!fits && atlasSize_ < kMaxAtlas) fits = Rebuild(atlasSize_ * 2);
        if (!fits) {
            Log::Error("font " + name() + ": the glyph atlas is full");
            glyphs_.erase(key);
            missing_[key] = true;
            // The failed attempts moved the other glyphs, so they are laid out once more without
            // the one given up.
            Rebuild(atlasSize_);
        }
        rebuilt = true;
    }
    // Applied once for the whole text, and before the notice, so that listeners find the finished
    // atlas.
    if (changed && texture_) texture_->Apply();
    if (rebuilt) NotifyRebuilt(this);
}

bool Font::GetCharacterInfo(char32_t c, CharacterInfo& info, int size, FontStyle style) const {
    // Size 0 is resolved just as in the request, so it finds the glyphs stored under the font's
    // own size.
    auto it = glyphs_.find(Key{c, Size(size), style});
    if (it == glyphs_.end()) return false;
    info = it->second.info;
    return true;
}

Connection Font::AddTextureRebuiltListener(RebuiltListener listener) {
    return rebuiltListeners().Connect(std::move(listener));
}

void Font::NotifyRebuilt(Font* font) { rebuiltListeners().Raise(font); }

}  // namespace engine
