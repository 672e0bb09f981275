// Utilities: the game's small shared helpers around the board's six directions: quadratic Bezier curves
// for projectiles, a wait for slow frames, colours from hexadecimal text, a text setter that prefers the
// framework's text component, random hexadecimal identifiers and a dictionary test. UtilityMap and
// UtilityTile are the scratch grid that board searches borrow.
#pragma once

#include <cstdint>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "framework/int_vector2.h"
#include "model/board/hex.h"

namespace engine {
class TextMesh;
}

namespace Kestrava {

using VoTech::IntVector2;

// The value stored under marker keys of string-keyed dictionaries, where only the key's presence counts.
struct DummyMarker {
    constexpr bool operator==(const DummyMarker&) const = default;
};

class Utilities {
public:
    Utilities() = delete;

    static constexpr DummyMarker DummyValue{};
    static constexpr int DirectionCount = Hex::DirectionCount;
    static constexpr int DirectionInvert = Hex::DirectionInvert;
    static constexpr const auto& Directions = Hex::Directions;

    // The one queue that breadth-first searches share on the main thread; a search clears it first and
    // runs to its end within one call.
    static std::queue<IntVector2>& BreadthQueue();

    // (1 - t)² p0 + 2 (1 - t) t p1 + t² p2, in single precision.
    static engine::Vec2 Bezier(float t, engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2);
    // x and y on the curve; z straight from p0.z to p2.z (the control point's depth plays no part).
    static engine::Vec3 Bezier(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2);
    // 2 ((1 - t)(p1 - p0) + t (p2 - p1)).
    static engine::Vec2 BezierDerivative(float t, engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2);
    // x and y as above; z is 0 (the derivative orients things in the plane only).
    static engine::Vec3 BezierDerivative(float t, engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2);

    // True (and the counter counted up) while the counter is at most 4 and the last frame took longer than
    // 0.04 s: a routine that waits while it is true waits out at most five slow frames.
    static bool WaitFps(int& counter);
    static bool WaitFps(int& counter, float lastFrameSeconds);

    // RRGGBB or RRGGBBAA, with or without a leading '#'; alpha 255 when absent. Any other length gives
    // opaque black; characters that are not hexadecimal digits count as 0.
    static engine::Color32 Color32FromHex(std::string_view hex);
    // '0'..'9', 'A'..'F' and 'a'..'f' give 0..15; anything else 0.
    static int HexValue(char c);

    // Sets the text of the framework's text component beside the text mesh when there is one, else the
    // text mesh's own. Nothing without a text mesh.
    static void SetText(engine::TextMesh* textMesh, std::string_view value);

    static int IfZero(int value, int value2) { return value != 0 ? value : value2; }
    static float IfZero(float value, float value2) { return value != 0 ? value : value2; }

    // `length` random lower-case hexadecimal digits from the global random source: length / 2 random
    // bytes, then one more digit when the length is odd.
    static std::string GenerateRandomHexString(int length);

    // True only when the key is present and its value is true.
    template <class Map, class Key>
    static bool True(const Map& dictionary, const Key& key) {
        auto it = dictionary.find(key);
        return it != dictionary.end() && it->second;
    }
};

// One cell of a scratch grid.
struct UtilityTile {
    bool marked = false;
    std::uint32_t flags = 0;
    int value = 0;

    // Bit (position mod 32) of the flags.
    bool GetFlag(int position) const { return (flags >> Bit(position)) & 1u; }
    void SetFlag(int position, bool on) {
        if (on) flags |= 1u << Bit(position);
        else flags &= ~(1u << Bit(position));
    }

private:
    static constexpr unsigned Bit(int position) { return static_cast<unsigned>(position) & 31u; }
};

// A scratch grid of the board's size, indexed by diagonal index, with a queue of its own.
class UtilityMap {
public:
    UtilityMap() = default;
    UtilityMap(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool Contains(IntVector2 p) const { return p.WithinBounds(width_, height_); }
    // The cell at (x, y); throws std::out_of_range outside the grid.
    UtilityTile& at(IntVector2 p);
    const UtilityTile& at(IntVector2 p) const;
    std::queue<IntVector2>& queue() { return queue_; }

    // Empties the queue and resets every cell.
    void Clear();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<UtilityTile> map_;
    std::queue<IntVector2> queue_;
};

}  // namespace Kestrava
