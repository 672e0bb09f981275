// Which characters count as letters or digits when a label checks that its font can show a text: the
// letters and digits of the scripts the game may be translated into (Latin, Greek, Cyrillic, Armenian,
// Hebrew, Arabic, the Indic scripts, Thai, Georgian, Hangul, kana and the CJK ideographs, with their
// full-width forms). Punctuation, symbols, marks and white space are not.
#pragma once

namespace VoTech {

bool IsLetterOrDigit(char32_t c);

}  // namespace VoTech
