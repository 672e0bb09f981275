// Extensions: the parts that are not templates.
#include "framework/extensions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "framework/unicode.h"

namespace VoTech {
namespace {

// Only A to Z change; other bytes, such as those of accented letters in UTF-8, pass as they are
// and must match exactly.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Equal(std::string_view a, std::string_view b, StringComparison comparison) {
    if (comparison == StringComparison::Ordinal) return a == b;
    // The sizes must be compared first, because this form of std::equal reads as many characters
    // from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

// Clamps like the engine's own helpers: below the low end gives it, else above the high end gives that, so a
// rectangle of negative size clamps without undefined behaviour.
float ClampInto(float value, float low, float high) {
    // With low 10 and high 4, a value of 5 gives 10 and 12 gives 4. NaN fails both tests and comes
    // back unchanged.
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

// NaN counts as 0: it has no byte.
std::uint8_t ToByte(float channel) {
    if (std::isnan(channel)) return 0;
    // Clamping comes before the cast because converting a float outside the byte's range is
    // undefined. In the default rounding mode ties go to the even number, so 0.5 gives 127.5 and
    // then 128.
    return static_cast<std::uint8_t>(std::nearbyint(ClampInto(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::string Extensions::IfEmpty(std::string_view a, std::string_view b) { return std::string(a.empty() ? b : a); }

std::string Extensions::IfWhiteSpace(std::string_view a, std::string_view b) {
    return std::string(Unicode::IsNullOrWhiteSpace(a) ? b : a);
}

std::int32_t Extensions::IndexOfString(std::span<const std::string> list, std::string_view value,
                                       StringComparison comparison) {
    // The first match wins; an empty list gives -1.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (Equal(list[i], value, comparison)) return static_cast<std::int32_t>(i);
    return -1;
}

float Extensions::DistanceV2(engine::Vec3 a, engine::Vec3 b) { return std::sqrt(SqrDistanceV2(a, b)); }

float Extensions::SqrDistanceV2(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

float Extensions::DotV2(engine::Vec3 a, engine::Vec3 b) { return a.x * b.x + a.y * b.y; }
// Positive when b lies counterclockwise from a with y up: (1, 0) and (0, 1) give 1.
float Extensions::CrossV2(engine::Vec3 a, engine::Vec3 b) { return a.x * b.y - a.y * b.x; }
float Extensions::LengthV2(engine::Vec3 a) { return std::sqrt(SqrLengthV2(a)); }
float Extensions::SqrLengthV2(engine::Vec3 a) { return a.x * a.x + a.y * a.y; }

float Extensions::NormalizeV2(engine::Vec3 a, engine::Vec3& normalized) {
    const float length = LengthV2(a);
    // Guards the division. Very small vectors land here too, as their squares underflow to 0.
    // Otherwise z is passed through and not scaled: (3, 4, 7) becomes (0.6, 0.8, 7) and 5 is
    // returned.
    if (length <= std::numeric_limits<float>::denorm_min()) {
        normalized = {0, 0, a.z};
        return 0;
    }
    normalized = {a.x / length, a.y / length, a.z};
    return length;
}

engine::Vec3 Extensions::NormalizeV2(engine::Vec3 a) {
    engine::Vec3 normalized;
    NormalizeV2(a, normalized);
    return normalized;
}

float Extensions::Normalize(engine::Vec2 a, engine::Vec2& normalized) {
    const float length = a.Length();
    if (length <= std::numeric_limits<float>::denorm_min()) {
        normalized = {0, 0};
        return 0;
    }
    normalized = a / length;
    return length;
}

float Extensions::RotationRightV2(engine::Vec3 a) { return RotationRight(a.xy()); }

// Degrees from the x axis, within -180..180: (0, 1) gives 90 and the zero vector gives 0.
float Extensions::RotationRight(engine::Vec2 a) { return std::atan2(a.y, a.x) * (180.0f / std::numbers::pi_v<float>); }

engine::Vec2 Extensions::Lerp(const Ray2D& ray, float t) { return ray.origin + ray.direction * t; }

// begin and end are multiples of the ray's direction, and the piece's length is not kept. On a ray
// from (0, 0) along (1, 0), 2 and 5 give origin (2, 0) and direction (1, 0); 5 and 2 give origin
// (5, 0) and direction (-1, 0).
Ray2D Extensions::SubRay(const Ray2D& ray, float begin, float end) {
    const engine::Vec2 start = Lerp(ray, begin);
    const engine::Vec2 span = Lerp(ray, end) - start;
    const float length = span.Length();
    // A piece too short to have a reliable direction gets a default vector instead of a division
    // by almost nothing.
    return {start, length > 0.00001f ? span / length : engine::Vec2{}};
}

engine::Vec2 Extensions::Clamp(const engine::Rect& rect, engine::Vec2 point) {
    Clamp(rect, &point);
    return point;
}

void Extensions::Clamp(const engine::Rect& rect, engine::Vec2* point) {
    if (!point) return;
    // Both edges belong to the rectangle. With a negative width the bounds are reversed and
    // ClampInto's order of tests decides.
    point->x = ClampInto(point->x, rect.x, rect.x + rect.width);
    point->y = ClampInto(point->y, rect.y, rect.y + rect.height);
}

std::string Extensions::ToHex(engine::Color32 color) {
    // Eight digits, two per channel with alpha last, and the terminating zero.
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%02x%02x%02x%02x", color.r, color.g, color.b, color.a);
    return buffer;
}

std::string Extensions::ToHex(engine::Color color) {
    // Each channel is clamped and rounded on its own: (1, 0.5, 0, 1) gives "ff8000ff".
    return ToHex(engine::Color32{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)});
}

}  // namespace VoTech
