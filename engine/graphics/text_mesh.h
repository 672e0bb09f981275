// The engine's text mesh: a component that lays a text out with a dynamic font and makes the mesh that the
// MeshRenderer on its object draws (added when missing, given the font's material when it has none).
// Sizes are in font pixels; characterSize turns one font pixel into world units.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/math.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer.h"

namespace engine {

class TextMesh final : public Component, public MeshSource {
public:
    TextMesh();
    ~TextMesh() override;

    // "font" is a font asset path ("Fonts/Body+24").
    void Fields(FieldSet& f) override;
    void Awake() override;
    void OnDestroy() override;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    Font* font() const { return font_.get(); }
    // The renderer's material follows when it showed the old font's material (or none).
    void SetFont(Font* font);
    // 0: the font's own size.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment);
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor anchor);
    Color color() const { return color_; }
    void SetColor(Color color);
    bool richText() const { return rich_; }
    void SetRichText(bool rich);
    FontStyle fontStyle() const { return style_; }
    void SetFontStyle(FontStyle style);

    // The laid-out mesh (built on demand): one quad per visible glyph, vertices bottom-left, top-left,
    // top-right, bottom-right, in object units.
    Mesh* sourceMesh() const override;
    bool laysOutGlyphs() const override { return true; }
    // The text's box in object units.
    Bounds textBounds() const;
    // How many glyph quads the last layout made.
    int glyphCount() const;

private:
    void MarkDirty() { dirty_ = true; }
    void Build();
    void EnsureRenderer();

    std::string text_;
    std::string fontPath_;
    Ref<Font> font_;
    int fontSize_ = 0;
    float characterSize_ = 1;
    float lineSpacing_ = 1;
    TextAlignment alignment_ = TextAlignment::Left;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    Color color_ = Color::White();
    bool rich_ = true;
    FontStyle style_ = FontStyle::Normal;
    int tabSize_ = 4;

    Ref<Mesh> mesh_;
    Bounds box_;
    int glyphs_ = 0;
    bool dirty_ = true;
    bool building_ = false;
    Connection listener_;
};

}  // namespace engine
