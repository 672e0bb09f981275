// The JSON writer and reader with the project's conventions (see json.h).
#include "engine/platform/json.h"

#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/file_io.h"

namespace engine {
namespace {

template <class J>
std::optional<J> Parse(std::string_view text, std::string* error) {
    text = StripUtf8Bom(text);
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        if (error) *error = "empty text";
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

double FloatAsDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc()) return static_cast<double>(value);
    // from_chars, unlike strtod, does not depend on the C locale.
    double out = 0;
    std::from_chars(text, end, out);
    return out;
}

std::string WriteJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string WriteJson(const OrderedJson& value) {
    return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string WriteJsonPretty(const OrderedJson& value, int indent) {
    return value.dump(indent, ' ', false, OrderedJson::error_handler_t::replace);
}

std::optional<OrderedJson> ReadJson(std::string_view text, std::string* error) {
    return Parse<OrderedJson>(text, error);
}

std::optional<Json> ReadJsonUnordered(std::string_view text, std::string* error) {
    return Parse<Json>(text, error);
}

OrderedJson LoadJsonObjectFile(const std::filesystem::path& file, std::string_view what) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return OrderedJson::object();
    auto text = ReadFileString(file);
    std::string error;
    std::optional<OrderedJson> doc;
    if (!text)
        error = "it cannot be read";
    else if (!(doc = ReadJson(*text, &error)))
        error = "it is not JSON (" + error + ")";
    else if (!doc->is_object())
        error = "it does not hold an object";
    if (!error.empty()) {
        Log::Error("the " + std::string(what) + " " + file.string() + " is unusable: " + error + "; starting empty");
        MoveAside(file);
        return OrderedJson::object();
    }
    return std::move(*doc);
}

}  // namespace engine
