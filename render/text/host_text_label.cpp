// The engine-font text label.
#include "render/text/host_text_label.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "framework/unicode.h"
#include "render/core/vo_math.h"
#include "render/opacity/opacity_controller.h"

namespace VoTech {
// Shows a text with an engine font as a single mesh. Fields loads the font and material, Start
// takes the start values and builds the first mesh, and Rebuild makes it anew from the current
// text, scale and offset. The mesh holds texture coordinates taken from the font, so a listener
// rebuilds it when the font's texture changes. Two flags keep that listener quiet before the label
// has started and while Rebuild itself is asking for characters.
void VoHostTextLabel::Fields(engine::FieldSet& f) {
    int align = static_cast<int>(alignment), anchorValue = static_cast<int>(anchor);
    f("font", fontPath_)("material", materialPath_)("alignment", align)("anchor", anchorValue)("startText", startText)(
        "startSize", startSize)("startColor", startColor)("startOpacity", startOpacity)("startScale", startScale)(
        "startOffset", startOffset)("opacityController", opacityController);
    if (f.reading()) {
        // A value outside Left and Right centres the line.
        alignment = static_cast<engine::TextAlignment>(align);
        // Keeps the stored number within the range 0 to 8: 9 becomes 8 and -1 becomes 0.
        anchor = static_cast<engine::TextAnchor>(std::clamp(anchorValue, 0, 8));
        if (!fontPath_.empty()) font = engine::Font::Load(fontPath_);
        if (!materialPath_.empty()) material = engine::LoadMaterial(materialPath_);
    }
}

// The listener can be called for other fonts, hence the pointer comparison.
void VoHostTextLabel::OnTextureRebuild(engine::Font* rebuilt) {
    if (started_ && !rebuilding_ && rebuilt && rebuilt == font.get()) Rebuild();
}

void VoHostTextLabel::Start() {
    if (started_) return;
    // The listener captures this label, so OnDestroy has to disconnect it.
    if (font) listener_ = engine::Font::AddTextureRebuiltListener([this](engine::Font* f) { OnTextureRebuild(f); });
    TakeStartValues(startText);
    Attach();
    RecalculateOpacity();
    started_ = true;
    Rebuild();
}

void VoHostTextLabel::OnDestroy() {
    // Disconnected before the base class tears down, so no font callback reaches a half-destroyed
    // label.
    listener_.Disconnect();
    VoTextLabelBase::OnDestroy();
}

void VoHostTextLabel::Rebuild() {
    ++rebuilds_;
    engine::Font* f = font.get();
    if (!f || text_.empty()) {
        ClearMesh();
        return;
    }
    // The request may rebuild the texture and call the listener. The flag stops a nested Rebuild,
    // which is not needed because the character info is read only afterwards.
    rebuilding_ = true;
    f->RequestCharactersInTexture(text_, startSize);
    rebuilding_ = false;

    struct Placed {
        char32_t c;
        engine::CharacterInfo info;
    };
    std::vector<Placed> glyphs;
    for (std::size_t i = 0; i < text_.size();) {
        char32_t c = Unicode::DecodeUtf8(text_, i);
        engine::CharacterInfo info;
        // Characters without info are dropped here and take no room.
        if (f->GetCharacterInfo(c, info, startSize)) glyphs.push_back({c, info});
    }
    float width = 0;
    int visible = 0;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const engine::CharacterInfo& info = glyphs[k].info;
        width += static_cast<float>(info.minX + info.glyphWidth());
        // Adds what the previous advance leaves beyond its glyph. Two glyphs with minX 1, width 8
        // and advance 10 give 9 + 9 + 2 = 20.
        if (k > 0) width += static_cast<float>(glyphs[k - 1].info.advance - glyphs[k - 1].info.glyphWidth());
        if (!Unicode::IsWhiteSpace(glyphs[k].c)) ++visible;
    }
    // Also covers an empty glyph list, so front() below has an element.
    if (visible == 0) {
        ClearMesh();
        return;
    }
    const float firstMinX = static_cast<float>(glyphs.front().info.minX);
    float pen = 0;
    // With the width of 20 and minX 1 from above and scale 1, the pen starts at -1 for Left, -20
    // for Right and -10.5 for centre. Left thus cancels the first glyph's own minX.
    switch (alignment) {
        case engine::TextAlignment::Left: pen = -firstMinX * scale_.x; break;
        case engine::TextAlignment::Right: pen = -width * scale_.x; break;
        default: pen = -(width + firstMinX) * 0.5f * scale_.x; break;
    }
    std::vector<engine::Vec3> vertices;
    std::vector<engine::Vec2> uvs;
    std::vector<int> triangles;
    vertices.reserve(static_cast<std::size_t>(visible) * 4);
    uvs.reserve(static_cast<std::size_t>(visible) * 4);
    triangles.reserve(static_cast<std::size_t>(visible) * 6);
    for (const Placed& g : glyphs) {
        if (!Unicode::IsWhiteSpace(g.c)) {
            // Only the left and bottom edges are rounded; the others are measured from them, so a
            // glyph keeps its exact scaled size. The pen stays unrounded, so rounding errors do
            // not add up along the line.
            float left = VoMath::RoundHalfEven(offset_.x + pen + static_cast<float>(g.info.minX) * scale_.x);
            float bottom = VoMath::RoundHalfEven(offset_.y + static_cast<float>(g.info.minY) * scale_.y);
            float right = left + static_cast<float>(g.info.glyphWidth()) * scale_.x;
            float top = bottom + static_cast<float>(g.info.glyphHeight()) * scale_.y;
            const int n = static_cast<int>(vertices.size());
            vertices.insert(vertices.end(), {{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}});
            uvs.insert(uvs.end(), {g.info.uvBottomLeft, g.info.uvBottomRight, g.info.uvTopRight, g.info.uvTopLeft});
            triangles.insert(triangles.end(), {n, n + 1, n + 2, n, n + 2, n + 3});
        }
        // White space has no quad but still moves the pen.
        pen += scale_.x * static_cast<float>(g.info.advance);
    }
    engine::Mesh* mesh = FillMesh("host text label", std::move(vertices), std::move(uvs));
    // The indices refer to the vertices just handed to FillMesh, so they are set after it.
    mesh->SetTriangles(std::move(triangles));
    engine::Material* m = material.get();
    // The label's own material wins; without one the font's is used.
    ShowMesh({m ? m : f->material()});
}

}  // namespace VoTech
