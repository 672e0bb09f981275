// UTF-8: the one decoder and encoder of the whole game. Decoding is strict: overlong forms, surrogates, values
// above U+10FFFF, lead bytes above F4 and truncated sequences all read as U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// U+FFFD, what a malformed UTF-8 sequence decodes to.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point that starts at `position` (which must lie inside the text); `position` moves past it. A
// malformed or truncated sequence gives kReplacementCharacter and moves one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& position);
// Appends the code point; a surrogate or a value above U+10FFFF is written as kReplacementCharacter.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace engine
