/*
 * Cuts a line once into byte-range pieces, tags and visible characters, and then builds labels
 * from those pieces for a given count of revealed characters. The constructor does all the
 * parsing. Advance turns one count into the next and Label turns a count into markup; neither
 * changes the object, so counts may be asked for in any order.
 */
#include "shell/chat/chat_typing.h"

#include <optional>

#include "engine/graphics/rich_text.h"
#include "framework/unicode.h"

namespace Kestrava {

TypedText::TypedText(std::string_view content) : content_(content) {
    const std::string_view s = content_;
    std::size_t i = 0;
    while (i < s.size()) {
        // A '<' that does not begin a tag ParseRichTag accepts falls through and is typed as a
        // visible character.
        if (const std::optional<engine::RichTag> tag = s[i] == '<' ? engine::ParseRichTag(s, i) : std::nullopt) {
            const Piece::Kind kind = tag->kind == engine::RichTagKind::ColorOpen    ? Piece::ColorOpen
                                     : tag->kind == engine::RichTagKind::ColorClose ? Piece::ColorClose
                                                                                    : Piece::Other;
            if (kind == Piece::ColorOpen) ++colorOpens_;
            pieces_.push_back({i, tag->end, kind, false});
            i = tag->end;
            continue;
        }
        const std::size_t begin = i;
        const char32_t c = VoTech::Unicode::DecodeUtf8(s, i);
        visible_.push_back(pieces_.size());
        pieces_.push_back({begin, i, Piece::Visible, VoTech::Unicode::IsWhiteSpace(c)});
    }
}

std::size_t TypedText::Advance(std::size_t shown) const {
    if (shown >= visible_.size()) return visible_.size();
    // The first step is taken whatever the character is, then white space is skipped: for "a  b",
    // Advance(0) gives 3, so the next step reveals "b".
    ++shown;
    while (shown < visible_.size() && pieces_[visible_[shown]].space) ++shown;
    return shown;
}

std::size_t TypedText::maxLabelLength() const {
    // Worst case: every colour span is still open at the split and needs its own close, plus one
    // for the transparent span.
    return content_.size() + HiddenOpen.size() + HiddenClose.size() * (colorOpens_ + 1);
}

void TypedText::Label(std::size_t shown, std::string& out) const {
    out.clear();
    if (shown >= visible_.size()) {
        out += content_;
        return;
    }
    // The revealed part ends where the next hidden character begins: the tags before it stay with it.
    const std::size_t split = visible_[shown];
    const std::string_view s = content_;
    std::size_t open = 0;
    for (std::size_t p = 0; p < split; ++p) {
        const Piece& piece = pieces_[p];
        if (piece.kind == Piece::ColorOpen) ++open;
        if (piece.kind == Piece::ColorClose && open > 0) --open;
        out += s.substr(piece.begin, piece.end - piece.begin);
    }
    // With "<color=red>ab</color>" and one character shown, the label is
    // "<color=red>a</color><color=#00000000>b</color>".
    for (; open > 0; --open) out += HiddenClose;
    out += HiddenOpen;
    for (std::size_t p = split; p < pieces_.size(); ++p) {
        const Piece& piece = pieces_[p];
        // An opening colour here would make hidden text visible and a close would end the
        // transparent span early. Other tags stay, so size and weight still shape the layout.
        if (piece.kind == Piece::ColorOpen || piece.kind == Piece::ColorClose) continue;
        out += s.substr(piece.begin, piece.end - piece.begin);
    }
    out += HiddenClose;
}

}  // namespace Kestrava
