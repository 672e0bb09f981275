// The game's small shared helpers and the scratch grid of board searches.
#include "model/board/board_utilities.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/hex_digit.h"
#include "engine/core/random.h"

namespace Kestrava {

// Gathers stateless helpers for curves, slow-frame waits and hexadecimal text, together with the
// storage that board searches work in. That storage is either the single static queue, which all
// callers share and must empty before use, or a UtilityMap, which owns both its cells and its
// queue.
std::queue<IntVector2>& Utilities::BreadthQueue() {
    static std::queue<IntVector2> queue;
    return queue;
}

engine::Vec2 Utilities::Bezier(float t, engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2) {
    const float u = 1 - t;
    // The weights add up to 1, so the curve starts at p0 and ends at p2; at t = 0.5 they are 0.25,
    // 0.5 and 0.25.
    const float a = u * u, b = 2 * u * t, c = t * t;
    return {a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y};
}

engine::Vec3 Utilities::Bezier(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2) {
    const engine::Vec2 xy = Bezier(t, p0.xy(), p1.xy(), p2.xy());
    return {xy.x, xy.y, (1 - t) * p0.z + t * p2.z};
}

engine::Vec2 Utilities::BezierDerivative(float t, engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2) {
    const float u = 1 - t;
    // At t = 0.5 this comes to p2 - p0, the direction of the chord.
    return {2 * (u * (p1.x - p0.x) + t * (p2.x - p1.x)), 2 * (u * (p1.y - p0.y) + t * (p2.y - p1.y))};
}

engine::Vec3 Utilities::BezierDerivative(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2) {
    return {BezierDerivative(t, p0.xy(), p1.xy(), p2.xy()), 0};
}

bool Utilities::WaitFps(int& counter) {
    const engine::Engine* e = engine::Engine::instance();
    // Unscaled time measures the real frame, whatever the game's time scale; without an engine
    // there is no wait.
    return e && WaitFps(counter, e->time().unscaledDeltaTime);
}

bool Utilities::WaitFps(int& counter, float lastFrameSeconds) {
    // The negated comparison also turns away a NaN duration. The counter is not reset here, so
    // each new wait needs one that starts at 0.
    if (counter > 4 || !(lastFrameSeconds > 0.04f)) return false;
    ++counter;
    return true;
}

int Utilities::HexValue(char c) { return std::max(0, engine::HexDigit(c)); }

engine::Color32 Utilities::Color32FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return {0, 0, 0, 255};
    auto channel = [&](std::size_t i) {
        // In FF8000, channel 1 reads the characters 8 and 0, giving 8 * 16 + 0 = 128.
        return static_cast<std::uint8_t>(HexValue(hex[2 * i]) * 16 + HexValue(hex[2 * i + 1]));
    };
    // Channel 3 is read only when eight digits are present; with six it would run past the end of
    // the text.
    return {channel(0), channel(1), channel(2), hex.size() == 8 ? channel(3) : std::uint8_t{255}};
}

std::string Utilities::GenerateRandomHexString(int length) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    if (length <= 0) return out;
    out.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length / 2; ++i) {
        // One byte yields two digits, high half first; a length of 5 takes two bytes and one extra
        // digit.
        const std::uint8_t byte = engine::Random::Byte();
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 15]);
    }
    if (length % 2) out.push_back(digits[engine::Random::Range(0, 16)]);
    return out;
}

// Negative sizes become 0 before the cast to an unsigned type, which would make them huge. The
// cell count reads width_ and height_, so both must stay declared before map_.
UtilityMap::UtilityMap(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      map_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

UtilityTile& UtilityMap::at(IntVector2 p) {
    if (!Contains(p)) throw std::out_of_range("scratch grid cell " + p.ToString() + " is outside the grid");
    // Cells lie row by row: with a width of 5, cell (2, 3) is at 2 + 5 * 3 = 17.
    return map_[static_cast<std::size_t>(p.x) + static_cast<std::size_t>(width_) * static_cast<std::size_t>(p.y)];
}

// Casting const away holds only as long as the other overload changes nothing itself.
const UtilityTile& UtilityMap::at(IntVector2 p) const { return const_cast<UtilityMap*>(this)->at(p); }

void UtilityMap::Clear() {
    // A standard queue has no clear, so its contents are swapped into a temporary that dies at
    // once.
    std::queue<IntVector2>().swap(queue_);
    for (UtilityTile& tile : map_) tile = UtilityTile{};
}

}  // namespace Kestrava
