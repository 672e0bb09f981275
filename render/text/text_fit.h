// Fitting a text into a box: the rules a label with a maximum width or height follows after its text changes.
// A line wider than the box breaks between words (a word wider than the box keeps a line of its own); what is
// still too wide or too high is drawn smaller, down to a smallest scale. Both are plain functions over a
// measure of a line's width, so they are tested without a font.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace VoTech {

using LineWidth = std::function<float(std::string_view line)>;

// The text with every line that measures more than `maxWidth` broken before the first word that would pass
// it; lines that fit, and the breaks the text has, stay as they are. A width of 0 or less changes nothing.
std::string FitLines(std::string_view text, float maxWidth, const LineWidth& width);

// The scale (at most 1, at least `minScale`) that brings a box of `width` × `height` within `maxWidth` ×
// `maxHeight`; a limit of 0 or less does not limit.
float FitScale(float width, float height, float maxWidth, float maxHeight, float minScale);

}  // namespace VoTech
