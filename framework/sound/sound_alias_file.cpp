// Reading sound alias files.
#include "framework/sound/sound_alias_file.h"

#include "framework/unicode.h"

namespace VoTech {

// Turns alias text into entries in one pass over the lines, with the current prefix as the only
// state carried between them. Parse cuts each line into views and trims them here, copying text
// only for the prefix and the finished entries. The result of Trim points into its argument and
// must not outlive it.
std::string_view SoundAliasFile::Trim(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t next = start;
        if (!Unicode::IsWhiteSpace(Unicode::DecodeUtf8(text, next))) break;
        start = next;
    }
    std::size_t end = start;  // just past the last character that is not white space
    for (std::size_t at = start; at < text.size();) {
        const bool white = Unicode::IsWhiteSpace(Unicode::DecodeUtf8(text, at));
        if (!white) end = at;
    }
    return text.substr(start, end - start);
}

std::vector<SoundAliasEntry> SoundAliasFile::Parse(std::string_view text) {
    std::vector<SoundAliasEntry> out;
    std::string prefix;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // Cut before "=" is looked for, so "//" ends a value too: "a = x//y" gives the path "x".
        if (const std::size_t comment = line.find("//"); comment != std::string_view::npos)
            line = line.substr(0, comment);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (key.empty()) continue;
        if (key == PrefixKey) {
            prefix = value;
            continue;
        }
        // Must follow the prefix check, where an empty value is meaningful because it clears the
        // prefix.
        if (value.empty()) continue;
        out.push_back({prefix + std::string(key), std::string(value)});
    }
    return out;
}

}  // namespace VoTech
