// Rich text as text meshes read it: <color=#rgb|#rgba|#rrggbb|#rrggbbaa|name> … </color> spans (nested),
// <b> and <i> styles, and <size=…> tags that are taken out and ignored. Anything else shows as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/graphics_types.h"

namespace engine {

struct StyledChar {
    char32_t c = 0;
    std::optional<Color32> color;  // the innermost colour span, if any
    FontStyle style = FontStyle::Normal;
};

// A markup tag the text meshes know, as it stands in a text.
enum class RichTagKind { ColorOpen, ColorClose, Bold, BoldClose, Italic, ItalicClose, Size, SizeClose };
struct RichTag {
    RichTagKind kind = RichTagKind::ColorOpen;
    std::size_t end = 0;  // just past its ">"
    Color32 color{};      // the colour a ColorOpen opens
};
// The known tag that starts at `at` (a "<"), or nothing: the "<" is then shown as written.
std::optional<RichTag> ParseRichTag(std::string_view text, std::size_t at);

// The visible characters of a text with their colour and style; with rich off every character is visible.
std::vector<StyledChar> ParseRichText(std::string_view text, bool rich);
// "#f80", "#ff8800cc", "red" …; nothing for anything else.
std::optional<Color32> ParseColorValue(std::string_view value);

}  // namespace engine
