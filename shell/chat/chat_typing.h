// TypedText: a dialogue line as it is typed out. The line is read as the text meshes read it: markup tags
// (colour spans, bold, italic, size) and the visible characters between them. The typing counts visible
// characters only, so a tag is never cut and never shows as raw text: the label shows the first n visible
// characters with every tag that comes before them, and lays out the rest in full but transparent (its own
// colour spans taken out, and the spans still open closed first, so nothing of the rest shows through). White
// space is typed for free.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrava {

class TypedText {
public:
    static constexpr std::string_view HiddenOpen = "<color=#00000000>";
    static constexpr std::string_view HiddenClose = "</color>";

    explicit TypedText(std::string_view content);

    const std::string& content() const { return content_; }
    std::size_t visibleCount() const { return visible_.size(); }
    // How many visible characters show after one more is typed from `shown`: the next, and on over the
    // white space that follows it (never past the end).
    std::size_t Advance(std::size_t shown) const;
    // The label with the first `shown` visible characters revealed, written into `out` (reused: it keeps
    // its capacity from line to line).
    void Label(std::size_t shown, std::string& out) const;
    // The longest label, for reserving.
    std::size_t maxLabelLength() const;

private:
    struct Piece {
        std::size_t begin = 0, end = 0;  // the bytes in content_
        enum Kind { Visible, ColorOpen, ColorClose, Other } kind = Visible;
        bool space = false;
    };
    std::string content_;
    std::vector<Piece> pieces_;
    std::vector<std::size_t> visible_;  // the pieces that are visible characters, in order
    std::size_t colorOpens_ = 0;
};

}  // namespace Kestrava
