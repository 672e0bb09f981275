// The JSON writer and reader with the project's conventions (see json.h).
#include "engine/platform/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/file_io.h"

namespace engine {
namespace {

// The deepest nesting of arrays and objects in the text, counted outside strings; stops past the bound.
std::size_t NestingDepth(std::string_view text, std::size_t bound) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it stay uncounted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // The result can be at most bound + 1, which is enough for callers that only test
            // whether the bound was passed.
            if (deepest > bound) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket at depth 0 is ignored, since the unsigned counter would
            // wrap; the parser judges the syntax later.
            --depth;
        }
    }
    return deepest;
}

// The same for a value, walked with a stack of its own, so that the walk itself cannot overflow.
template <class J>
std::size_t NestingDepth(const J& value, std::size_t bound) {
    std::vector<std::pair<const J*, std::size_t>> pending{{&value, 0}};
    std::size_t deepest = 0;
    while (!pending.empty()) {
        auto [v, depth] = pending.back();
        pending.pop_back();
        if (!v->is_structured()) continue;
        // Counts like the text version: a plain number gives 0, "[]" gives 1 and "[[1]]" gives 2.
        deepest = std::max(deepest, depth + 1);
        if (deepest > bound) break;
        for (const auto& child : *v) pending.push_back({&child, depth + 1});
    }
    return deepest;
}

// The depth check has to come before dump, which recurses once per level and could exhaust the
// call stack on a very deep value.
template <class J>
std::optional<std::string> Write(const J& value, int indent, std::string* error) {
    if (NestingDepth(value, kMaxJsonDepth) > kMaxJsonDepth) {
        if (error) *error = "the value is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    return value.dump(indent, ' ', false, J::error_handler_t::replace);
}

template <class J>
std::string WriteOrNull(const J& value, int indent) {
    std::string error;
    if (auto text = Write(value, indent, &error)) return std::move(*text);
    Log::Error("cannot write a JSON document: " + error + "; written as null");
    return "null";
}

// Depth is measured on the raw text, so a document nested too deeply is refused before any value
// tree is built. Parser exceptions end here and become an empty result with their message.
template <class J>
std::optional<J> Parse(std::string_view text, std::string* error) {
    text = StripUtf8Bom(text);
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        if (error) *error = "empty text";
        return std::nullopt;
    }
    if (NestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return J::parse(text.begin(), text.end());
    } catch (const typename J::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace

// Goes through the shortest decimal text: 0.1f widened directly is 0.10000000149011612, but its
// text "0.1" read as a double gives 0.1, which narrows back to the same float.
double FloatAsDouble(float value) {
    // Infinities and NaN have no decimal digits to go through, so they are only widened.
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc()) return static_cast<double>(value);
    // from_chars, unlike strtod, does not depend on the C locale.
    double out = 0;
    std::from_chars(text, end, out);
    return out;
}

std::string WriteJson(const Json& value) { return WriteOrNull(value, -1); }

std::string WriteJson(const OrderedJson& value) { return WriteOrNull(value, -1); }

std::string WriteJsonPretty(const OrderedJson& value, int indent) { return WriteOrNull(value, indent); }

std::optional<std::string> TryWriteJson(const OrderedJson& value, std::string* error) {
    return Write(value, -1, error);
}

std::optional<OrderedJson> ReadJson(std::string_view text, std::string* error) {
    return Parse<OrderedJson>(text, error);
}

std::optional<Json> ReadJsonUnordered(std::string_view text, std::string* error) { return Parse<Json>(text, error); }

// The `error` text doubles as the failure flag: the checks run in order, and the first that fails
// sets it. If it stays empty, `doc` holds an object, which makes the final dereference valid.
OrderedJson LoadJsonObjectFile(const std::filesystem::path& file, std::string_view what, bool* stuck) {
    // Cleared first, so the early returns also leave the caller a defined answer.
    if (stuck) *stuck = false;
    std::error_code ec;
    // With the error code given, exists reports a failed lookup as false instead of throwing, so
    // such a path also counts as missing.
    if (!std::filesystem::exists(file, ec) || IsNotAFile(file, "the " + std::string(what)))
        return OrderedJson::object();
    auto text = ReadFileString(file);
    std::string error;
    std::optional<OrderedJson> doc;
    if (!text) error = "it cannot be read";
    else if (!(doc = ReadJson(*text, &error))) error = "it is not JSON (" + error + ")";
    else if (!doc->is_object()) error = "it does not hold an object";
    if (!error.empty()) {
        Log::Error("the " + std::string(what) + " " + file.string() + " is unusable: " + error + "; starting empty");
        // MoveAside stands first in the condition so that it runs even when the caller passed no
        // `stuck`.
        if (!MoveAside(file) && stuck) *stuck = true;
        return OrderedJson::object();
    }
    return std::move(*doc);
}

}  // namespace engine
