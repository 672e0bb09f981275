// Sound alias files: text resources under "Sounds/" that map short names to clip paths, one alias a line.
//
//   // the buttons of the menus
//   @prefix = ui_
//   button = ui/button          (the alias "ui_button", the clip "Sounds/ui/button")
//
// Lines end at a line feed (a carriage return before it is trimmed away with the other white space); "//"
// starts a comment; the first "=" splits key from value; key and value are trimmed; "@prefix" sets the prefix
// of the following lines of the same file (an empty value clears it). Lines without "=", with an empty key
// or, for an alias, with an empty value are ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace VoTech {

struct SoundAliasEntry {
    std::string name;  // the prefix and the key
    std::string path;  // relative to "Sounds/"
    bool operator==(const SoundAliasEntry&) const = default;
};

class SoundAliasFile {
public:
    static constexpr std::string_view PrefixKey = "@prefix";

    // The aliases of one file in the order written; each file starts without a prefix. A later entry with
    // the same name replaces an earlier one when they are entered in a table.
    static std::vector<SoundAliasEntry> Parse(std::string_view text);
    // The text without Unicode white space at either end.
    static std::string_view Trim(std::string_view text);
};

}  // namespace VoTech
