// Dynamic fonts through FreeType: characters are rasterised on request at a pixel size into one glyph atlas
// per font, with per-glyph metrics and texture corners. When the atlas has to grow, every glyph moves and the
// "font texture rebuilt" notice tells the text that uses the font to lay itself out again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/connection.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/asset.h"
#include "engine/graphics/graphics_types.h"

namespace engine {

// One glyph at one size and style, in pixels: the pen stands at (0, 0) on the base line, y up.
struct CharacterInfo {
    char32_t index = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    int advance = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    Vec2 uvBottomLeft, uvBottomRight, uvTopLeft, uvTopRight;
    int glyphWidth() const { return maxX - minX; }
    int glyphHeight() const { return maxY - minY; }
};

class Font final : public Asset {
public:
    // The largest pixel size a font is drawn at; content asking for more (or for less than 1) is refused.
    static constexpr int kMaxSize = 1024;
    // A font file (TrueType or OpenType) with its own pixel size; null (logged) when it cannot be read.
    static Font* FromFile(const std::string& file, int ownSize, std::string name = {});
    // A font asset by resource path, for example "Fonts/Body+24": a JSON file {"file": "DejaVuSans.ttf",
    // "size": 24}. The file is a plain file name looked for in the font folders. Loaded once, shared. A
    // "file" that is no string, or a "size" that is no whole number from 1 to kMaxSize, is logged and refused.
    static Font* Load(std::string_view path);
    // Folders searched for font files, in order: the assets' Fonts folder and $KESTRAVA_FONT_DIR, unless set.
    // When they are not set, the fonts installed on the system (through fontconfig) are searched after them.
    static void SetSearchFolders(std::vector<std::string> folders);
    static std::vector<std::string> searchFolders();
    static std::optional<std::string> FindFontFile(std::string_view fileName);

    ~Font() override;

    bool dynamic() const { return true; }
    // The size the font was made for; a request for size 0 uses it.
    int fontSize() const { return ownSize_; }
    // Whether the font's file holds a glyph for the character.
    bool HasCharacter(char32_t c) const;
    // Rasterises the characters of a UTF-8 text that are not in the atlas yet.
    void RequestCharactersInTexture(std::string_view utf8, int size = 0, FontStyle style = FontStyle::Normal);
    // Only for characters requested before (and present in the font).
    bool GetCharacterInfo(char32_t c, CharacterInfo& info, int size = 0, FontStyle style = FontStyle::Normal) const;
    // Pixels between two base lines, above and below the base line.
    int LineHeight(int size = 0) const;
    int Ascent(int size = 0) const;
    int Descent(int size = 0) const;
    // The kerning adjustment between two characters, in pixels.
    int Kerning(char32_t left, char32_t right, int size = 0) const;

    Texture* texture() const;
    // A material on the text shader showing the atlas.
    Material* material() const;
    // How many times the atlas was rebuilt (grown and refilled).
    int rebuildCount() const { return rebuilds_; }

    using RebuiltListener = std::function<void(Font*)>;
    [[nodiscard]] static Connection AddTextureRebuiltListener(RebuiltListener listener);

    Font();

private:
    struct Face;
    struct Key {
        char32_t c;
        int size;
        FontStyle style;
        bool operator<(const Key& o) const { return std::tie(c, size, style) < std::tie(o.c, o.size, o.style); }
    };
    struct Glyph {
        CharacterInfo info;
        std::vector<std::uint8_t> coverage;  // glyphWidth × glyphHeight, rows from the top
        int x = 0, y = 0;                    // place in the atlas (pixels from the top left)
    };
    int Size(int size) const { return size > 0 ? size : ownSize_; }
    bool Rasterize(const Key& key, Glyph& glyph);
    bool Place(Glyph& glyph);
    bool Rebuild(int newSize);
    void Blit(const Glyph& glyph);
    void SetUVs(Glyph& glyph) const;
    static void NotifyRebuilt(Font* font);

    std::unique_ptr<Face> face_;
    int ownSize_ = 16;
    std::map<Key, Glyph> glyphs_;
    std::map<Key, bool> missing_;
    int atlasSize_ = 256;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    Ref<Texture> texture_;
    Ref<Material> material_;
    int rebuilds_ = 0;
};

}  // namespace engine
