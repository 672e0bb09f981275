/*
 * Lays out a text as a mesh with one quad per glyph that has an area. Setters only mark the mesh
 * as out of date, as does a rebuild of the font's atlas; sourceMesh, textBounds and glyphCount run
 * Build when dirty_ is set, so several changes cost one build. Build parses the markup, requests
 * the glyphs, places them in lines in font pixels, and then aligns, anchors and scales them into
 * vertices.
 */
#include "engine/graphics/text_mesh.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/object.h"
#include "engine/core/utf8.h"
#include "engine/graphics/rich_text.h"

namespace engine {
namespace {

// Clamps, then rounds to nearest: 0.5 becomes 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// penX is in font pixels from the start of the line, before alignment, anchor and character size
// are applied.
struct PlacedGlyph {
    CharacterInfo info;
    float penX;
    Color32 color;
};

// While a line is being filled, width is also the pen position for its next glyph.
struct Line {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;
};

}  // namespace

TextMesh::TextMesh() {
    listener_ = Font::AddTextureRebuiltListener([this](Font* f) {
        // The notice can come from any font, hence the comparison. Rebuilds caused by Build's own
        // requests are ignored: they would set dirty_ again right after Build cleared it.
        if (!building_ && f == font_.get()) dirty_ = true;
    });
}

TextMesh::~TextMesh() { DestroyAsset(mesh_.get()); }

void TextMesh::Fields(FieldSet& f) {
    // The enums pass through ints, and values read are clamped to the valid range, so an anchor of
    // 12 becomes 8.
    int alignment = static_cast<int>(alignment_), anchor = static_cast<int>(anchor_), style = static_cast<int>(style_);
    f("text", text_)("font", fontPath_)("fontSize", fontSize_, 0, Font::kMaxSize)("characterSize", characterSize_)(
        "lineSpacing", lineSpacing_)("alignment", alignment)("anchor", anchor)("color", color_)("richText", rich_)(
        "fontStyle", style)("tabSize", tabSize_);
    if (f.reading()) {
        alignment_ = static_cast<TextAlignment>(std::clamp(alignment, 0, 2));
        anchor_ = static_cast<TextAnchor>(std::clamp(anchor, 0, 8));
        style_ = static_cast<FontStyle>(std::clamp(style, 0, 3));
        if (!fontPath_.empty()) font_ = Font::Load(fontPath_);
        dirty_ = true;
    }
}

void TextMesh::Awake() { EnsureRenderer(); }

void TextMesh::OnDestroy() {
    DestroyAsset(mesh_.get());
    // With the handle empty, a later Build makes a new mesh instead of filling the destroyed one.
    mesh_.reset();
}

void TextMesh::EnsureRenderer() {
    Object* o = object();
    if (!o) return;
    Renderer* r = o->GetComponent<MeshRenderer>();
    if (!r) r = o->AddComponent<MeshRenderer>();
    // Only an empty material slot is filled, so a material chosen for the renderer is kept.
    if (r && !r->sharedMaterial() && font_) r->SetSharedMaterial(font_->material());
}

void TextMesh::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    MarkDirty();
}

void TextMesh::SetFont(Font* font) {
    if (font == font_.get()) return;
    Font* old = font_.get();
    font_ = font;
    // The font no longer comes from this path, so the path must not be stored with it.
    fontPath_.clear();
    if (Object* o = object())
        if (auto* r = o->GetComponent<MeshRenderer>()) {
            Material* m = r->sharedMaterial();
            // Replaces a missing material or the old font's own; a custom one stays.
            if (font && (!m || (old && m == old->material()))) r->SetSharedMaterial(font->material());
        }
    MarkDirty();
}

void TextMesh::SetFontSize(int size) {
    if (size != fontSize_) MarkDirty();
    // 0 is allowed and makes Build use the font's own size.
    fontSize_ = std::clamp(size, 0, Font::kMaxSize);
}

void TextMesh::SetCharacterSize(float size) {
    if (size != characterSize_) MarkDirty();
    characterSize_ = size;
}

void TextMesh::SetLineSpacing(float spacing) {
    if (spacing != lineSpacing_) MarkDirty();
    lineSpacing_ = spacing;
}

void TextMesh::SetAlignment(TextAlignment alignment) {
    if (alignment != alignment_) MarkDirty();
    alignment_ = alignment;
}

void TextMesh::SetAnchor(TextAnchor anchor) {
    if (anchor != anchor_) MarkDirty();
    anchor_ = anchor;
}

void TextMesh::SetColor(Color color) {
    if (!(color == color_)) MarkDirty();
    color_ = color;
}

void TextMesh::SetRichText(bool rich) {
    if (rich != rich_) MarkDirty();
    rich_ = rich;
}

void TextMesh::SetFontStyle(FontStyle style) {
    if (style != style_) MarkDirty();
    style_ = style;
}

Mesh* TextMesh::sourceMesh() const {
    if (dirty_) const_cast<TextMesh*>(this)->Build();
    return mesh_.get();
}

Bounds TextMesh::textBounds() const {
    if (dirty_) const_cast<TextMesh*>(this)->Build();
    return box_;
}

int TextMesh::glyphCount() const {
    if (dirty_) const_cast<TextMesh*>(this)->Build();
    return glyphs_;
}

void TextMesh::Build() {
    // Cleared before the early return below, so a mesh without font or text is not rebuilt at each
    // read; it stays empty with zero bounds.
    dirty_ = false;
    glyphs_ = 0;
    box_ = {};
    if (!mesh_) mesh_ = Mesh::Create("text");
    mesh_->Clear();
    Font* font = font_.get();
    if (!font || text_.empty()) return;

    const int size = fontSize_ > 0 ? fontSize_ : font->fontSize();
    std::vector<StyledChar> chars = ParseRichText(text_, rich_);
    auto styleOf = [&](const StyledChar& c) {
        // A span can add to the mesh's style but not take from it. Joining with "or" relies on
        // BoldAndItalic having the value of Bold | Italic.
        int s = static_cast<int>(c.style) | static_cast<int>(style_);
        return static_cast<FontStyle>(s);
    };

    // Ask for every glyph first: a request may rebuild the atlas and move the glyphs asked for before.
    std::map<FontStyle, std::string> wanted;
    // The space is requested even if the text has none, because tabs are measured with it.
    wanted[style_].push_back(' ');
    for (const StyledChar& c : chars) AppendUtf8(wanted[styleOf(c)], c.c);
    building_ = true;
    for (auto& [style, letters] : wanted) font->RequestCharactersInTexture(letters, size, style);
    building_ = false;

    const Color32 base{ToByte(color_.r), ToByte(color_.g), ToByte(color_.b), ToByte(color_.a)};
    std::vector<Line> lines(1);
    CharacterInfo space;
    const bool haveSpace = font->GetCharacterInfo(U' ', space, size, style_);
    // The left neighbour for kerning; 0 means none, as at the start of a line or after a tab.
    char32_t previous = 0;
    for (const StyledChar& c : chars) {
        Line& line = lines.back();
        if (c.c == U'\n') {
            lines.emplace_back();
            previous = 0;
            continue;
        }
        if (c.c == U'\r') continue;
        if (c.c == U'\t') {
            // A tab is a fixed advance, not a jump to a tab stop: tab size 4 and a space of 5
            // pixels add 20 wherever the pen is.
            line.width += static_cast<float>(tabSize_ * (haveSpace ? space.advance : size / 2));
            previous = 0;
            continue;
        }
        CharacterInfo info;
        if (!font->GetCharacterInfo(c.c, info, size, styleOf(c))) continue;  // not in the font: no gap
        if (previous) line.width += static_cast<float>(font->Kerning(previous, c.c, size));
        // A span's colour replaces the mesh colour whole, alpha included.
        line.glyphs.push_back({info, line.width, c.color.value_or(base)});
        line.width += static_cast<float>(info.advance);
        previous = c.c;
    }

    const float lineHeight = static_cast<float>(font->LineHeight(size)) * lineSpacing_;
    const float ascent = static_cast<float>(font->Ascent(size));
    const float descent = static_cast<float>(font->Descent(size));
    float blockWidth = 0;
    for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);
    // Line spacing counts only between lines: ascent 12, descent 4 and line height 20 give 56 for
    // three lines.
    const float blockHeight = ascent + descent + lineHeight * static_cast<float>(lines.size() - 1);

    // The block's upper left corner relative to the origin, by the anchor.
    int column = static_cast<int>(anchor_) % 3, row = static_cast<int>(anchor_) / 3;
    float left = column == 0 ? 0 : column == 1 ? -blockWidth / 2 : -blockWidth;
    float top = row == 0 ? 0 : row == 1 ? blockHeight / 2 : blockHeight;

    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;
    std::vector<Color32> colors;
    std::vector<int> triangles;
    const float k = characterSize_;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // Aligns within the widest line: a line of 60 in a block of 100 shifts by 20 centred and
        // 40 to the right.
        float shift = alignment_ == TextAlignment::Left     ? 0
                      : alignment_ == TextAlignment::Center ? (blockWidth - line.width) / 2
                                                            : blockWidth - line.width;
        float baseline = top - ascent - lineHeight * static_cast<float>(li);
        for (const PlacedGlyph& g : line.glyphs) {
            // Glyphs without an area, such as a blank, have already moved the pen and need no
            // quad.
            if (g.info.glyphWidth() <= 0 || g.info.glyphHeight() <= 0) continue;
            float x0 = (left + shift + g.penX + static_cast<float>(g.info.minX)) * k;
            float x1 = (left + shift + g.penX + static_cast<float>(g.info.maxX)) * k;
            float y0 = (baseline + static_cast<float>(g.info.minY)) * k;
            float y1 = (baseline + static_cast<float>(g.info.maxY)) * k;
            int n = static_cast<int>(vertices.size());
            // Corners run lower left, upper left, upper right, lower right. The texture
            // coordinates must keep this order, and the triangles index it: the second glyph uses
            // 4, 5, 6 and 4, 6, 7.
            vertices.insert(vertices.end(), {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
            uvs.insert(uvs.end(), {g.info.uvBottomLeft, g.info.uvTopLeft, g.info.uvTopRight, g.info.uvBottomRight});
            colors.insert(colors.end(), {g.color, g.color, g.color, g.color});
            triangles.insert(triangles.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
            ++glyphs_;
        }
    }
    // The box comes from advances and line metrics, not glyph outlines, so blanks count and a
    // glyph may reach past it.
    box_ = Bounds::FromMinMax({left * k, (top - blockHeight) * k, 0}, {(left + blockWidth) * k, top * k, 0});
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetUVs(std::move(uvs));
    mesh_->SetColors(std::move(colors));
    mesh_->SetTriangles(std::move(triangles));
}

}  // namespace engine
