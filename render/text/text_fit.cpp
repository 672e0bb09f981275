/*
 * Breaks text greedily at spaces to meet a width, and works out how far a box must shrink to meet
 * its limits. FitLines splits the text at its own newlines and passes each piece to BreakLine,
 * which appends to one shared output. FitScale sees only numbers and neither function calls the
 * other, so a caller using both breaks first, then measures the result.
 */
#include "render/text/text_fit.h"

#include <algorithm>
#include <vector>

namespace VoTech {
namespace {

// One line broken greedily at its spaces.
void BreakLine(std::string_view line, float maxWidth, const LineWidth& width, std::string& out) {
    if (width(line) <= maxWidth) {
        out.append(line);
        return;
    }
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at <= line.size();) {
        const std::size_t space = std::min(line.find(' ', at), line.size());
        // Empty pieces are skipped, so a line that gets broken loses leading, trailing and doubled
        // spaces, while a line that fits keeps them.
        if (space > at) words.push_back(line.substr(at, space - at));
        at = space + 1;
    }
    std::string current;
    bool first = true;
    for (std::string_view word : words) {
        std::string tried = current.empty() ? std::string(word) : current + " " + std::string(word);
        if (!current.empty() && width(tried) > maxWidth) {
            if (!first) out += '\n';
            out += current;
            first = false;
            current = std::string(word);
        } else {
            current = std::move(tried);
        }
    }
    if (!current.empty()) {
        if (!first) out += '\n';
        out += current;
    }
}

}  // namespace

std::string FitLines(std::string_view text, float maxWidth, const LineWidth& width) {
    if (maxWidth <= 0 || !width) return std::string(text);
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        BreakLine(text.substr(at, end - at), maxWidth, width, out);
        if (end == text.size()) break;
        out += '\n';
        at = end + 1;
    }
    return out;
}

float FitScale(float width, float height, float maxWidth, float maxHeight, float minScale) {
    float scale = 1;
    if (maxWidth > 0 && width > maxWidth) scale = std::min(scale, maxWidth / width);
    if (maxHeight > 0 && height > maxHeight) scale = std::min(scale, maxHeight / height);
    // The lower bound is capped at 1 because std::clamp needs its bounds in order. A width of 200
    // in 100 gives 0.5, which a minScale of 0.6 raises to 0.6.
    return std::clamp(scale, std::min(minScale, 1.0f), 1.0f);
}

}  // namespace VoTech
