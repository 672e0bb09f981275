// The value types' text forms and the operations that are not inline.
#include <cmath>
#include <limits>
#include <stdexcept>

#include "framework/int_rect.h"
#include "framework/int_segment.h"
#include "framework/int_vector2.h"
#include "framework/matrix2x2.h"
#include "framework/padding.h"

namespace VoTech {

// Holds index conversion, matrix arithmetic and text forms for the small value types. Matrix
// results are worked out in double and narrowed to float at the end, and the ToString methods pass
// float fields through FloatText. FromFlat splits a row-by-row index into column and row, so index
// 17 at width 5 gives (2, 3).
IntVector2 IntVector2::FromFlat(std::int32_t index, std::int32_t width) {
    if (width == 0) throw std::invalid_argument("IntVector2::FromFlat: width must not be 0");
    // In 64 bits, so that the smallest index over -1 wraps instead of overflowing.
    const std::int64_t quotient = static_cast<std::int64_t>(index) / width;
    // The remainder takes the sign of the index: -1 at width 5 gives (-1, 0).
    const std::int64_t remainder = static_cast<std::int64_t>(index) % width;
    return {static_cast<std::int32_t>(remainder), static_cast<std::int32_t>(static_cast<std::uint32_t>(quotient))};
}

std::string IntVector2::ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

std::string IntSegment::ToString() const {
    // The last position is shown inclusively, so a start of 2 and an end() of 5 print as "[2, 4]".
    return "[" + std::to_string(start) + ", " + std::to_string(WrapSub(end(), 1)) + "]";
}

std::string IntRect::ToString() const {
    return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(width) + ", " +
           std::to_string(height) + "]";
}

Matrix2x2 Matrix2x2::Inverse() const {
    // A product of two floats is exact in double, so only the subtraction can round.
    const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
    // A matrix without an inverse gives `zero` instead of a division by zero. A NaN determinant
    // fails this test and yields NaN entries.
    if (std::fabs(det) <= std::numeric_limits<double>::denorm_min()) return zero;
    return {static_cast<float>(d / det), static_cast<float>(-b / det), static_cast<float>(-c / det),
            static_cast<float>(a / det)};
}

engine::Vec2 Matrix2x2::operator*(engine::Vec2 v) const {
    return {static_cast<float>(static_cast<double>(a) * v.x + static_cast<double>(b) * v.y),
            static_cast<float>(static_cast<double>(c) * v.x + static_cast<double>(d) * v.y)};
}

engine::Vec3 Matrix2x2::operator*(engine::Vec3 v) const {
    // Only x and y are transformed; z passes through.
    engine::Vec2 xy = *this * v.xy();
    return {xy.x, xy.y, v.z};
}

std::string Matrix2x2::ToString() const {
    return "((" + FloatText(a) + ", " + FloatText(b) + "), (" + FloatText(c) + ", " + FloatText(d) + "))";
}

std::string Padding::ToString() const {
    return "(top: " + FloatText(top) + ", right: " + FloatText(right) + ", bottom: " + FloatText(bottom) +
           ", left: " + FloatText(left) + ")";
}

}  // namespace VoTech
