// Field objects and placeables.
#include "model/board/field_object.h"

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Kestrava {
namespace {

// Reads and writes the list of extra tiles a placeable covers and expands it into occupied
// offsets. Reading goes entry by entry through ReadOffset, which accepts a pair only when
// ReadInt32 fits both numbers into 32 bits, so one bad entry is reported and the others survive.
// FillOccupiedTiles then puts the stored offsets behind the base class's anchor offset.
std::optional<std::int32_t> ReadInt32(const nlohmann::json& j) {
    if (!j.is_number_integer()) return std::nullopt;
    // Large unsigned values are tested before any signed conversion: 18446744073709551615 read as
    // a signed 64-bit number would become -1 and pass the range test below.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
        return static_cast<std::int32_t>(u);
    }
    const auto v = j.get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

// [x, y] with two 32-bit integers.
std::optional<IntVector2> ReadOffset(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 2) return std::nullopt;
    auto x = ReadInt32(j[0]), y = ReadInt32(j[1]);
    if (!x || !y) return std::nullopt;
    return IntVector2{*x, *y};
}

}  // namespace

void Placeable::Fields(engine::FieldSet& f) {
    if (f.reading()) {
        auto it = f.node().find("additionalTiles");
        // A missing key keeps the current list, whereas an explicit null empties it.
        if (it == f.node().end()) return;
        additionalTiles.clear();
        if (it->is_null()) return;
        if (!it->is_array()) {
            f.Mistyped("additionalTiles", *it);
            return;
        }
        for (const nlohmann::json& offset : *it) {
            if (auto tile = ReadOffset(offset)) additionalTiles.push_back(*tile);
            else f.Mistyped("additionalTiles", offset);
        }
    } else {
        nlohmann::json out = nlohmann::json::array();
        for (IntVector2 offset : additionalTiles) out.push_back({offset.x, offset.y});
        f.node()["additionalTiles"] = std::move(out);
    }
}

// Appends without clearing target; offsets (1, 0) and (1, 1) add (0, 0), (1, 0), (1, 1).
void Placeable::FillOccupiedTiles(std::vector<IntVector2>& target) const {
    FieldObject::FillOccupiedTiles(target);
    target.insert(target.end(), additionalTiles.begin(), additionalTiles.end());
}

}  // namespace Kestrava
