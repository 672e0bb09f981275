// The colour tags of a rich text rewritten so that their alpha can follow a label's opacity: every
// "<color=#rgb>", "#rgba", "#rrggbb" and "#rrggbbaa" tag becomes eight hex digits, the position of its two
// alpha digits is kept with the alpha written in the tag, and a fade patches those digits in place.
// Hex digits are read in either letter case; patched digits are written in lower case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace VoTech {

class VoRichTextAlpha {
public:
    struct AlphaPosition {
        float originalAlpha = 1;  // 0..1, the alpha the tag was written with
        int index = 0;            // byte position of the first alpha digit in the rewritten text
    };

    enum class Result {
        Unchanged,  // the same text as last time: nothing done
        Plain,      // no colour tag with hex digits: show the text as it is
        Rewritten,  // the rewritten text waits in text() until the next Apply
    };

    // A hex digit's value: '0'–'9' and 'a'–'f' or 'A'–'F'; anything below '0' reads 0, anything else
    // between '9' and 'f' reads 10, anything above 'f' reads 15.
    static int CharToNum(char c);
    // 0–15 as a lower-case digit; below 0 gives '0', above 15 'f'.
    static char NumToChar(int n);

    Result Assign(std::string_view value);
    // Writes LerpIntStrict(0, 255, Mul01(opacity, originalAlpha)) into every alpha position; true when a
    // digit changed.
    bool Apply(float effectiveOpacity);

    // The text as last assigned, before rewriting.
    const std::string& source() const { return source_; }
    bool assigned() const { return assigned_; }
    // The rewritten text with the alpha digits last applied.
    const std::string& text() const { return builder_; }
    const std::vector<AlphaPosition>& positions() const { return positions_; }

private:
    std::string source_;
    bool assigned_ = false;
    std::string builder_;
    std::vector<AlphaPosition> positions_;
};

}  // namespace VoTech
