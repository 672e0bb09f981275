// The messages of one locale: texts, integers and fractional numbers by message id, and the reader that fills
// them from one message file.
//
// A message file is one JSON object; members whose value is an object flatten into ids joined by ".", so the
// file Common with {"Hero": {"Title": "Hero"}} gives the id "Common.Hero.Title". Strings are texts, integers
// (32 or 64 bits) are integers, numbers with a fraction or exponent are fractional.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace VoTech {

// Hashes std::string and std::string_view alike, so the tables are searched without copying the id.
struct MessageIdHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};

template <class T>
using MessageTable = std::unordered_map<std::string, T, MessageIdHash, std::equal_to<>>;

struct MessageTables {
    MessageTable<std::string> texts;
    MessageTable<std::int64_t> integers;
    MessageTable<double> doubles;

    void Clear() {
        texts.clear();
        integers.clear();
        doubles.clear();
    }
};

class MessageFileReader {
public:
    // Adds the members of `text`, with `fileName` as the first part of every id; a later member with the
    // same id replaces an earlier one in its table. A text that does not begin with an object adds nothing,
    // silently. A value of another kind (an array, true or false, null) is logged and skipped with all it
    // holds; malformed JSON is logged and ends the reading, keeping the members read before it. `source`
    // names the file in the log. Never throws.
    static void Read(std::string_view text, std::string_view fileName, std::string_view source, MessageTables& tables);
};

}  // namespace VoTech
