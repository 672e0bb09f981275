// IntSegment: the half-open index range from start to start + length.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/value_support.h"

namespace VoTech {

struct IntSegment {
    std::int32_t start = 0;
    std::int32_t length = 0;

    constexpr IntSegment() = default;
    constexpr IntSegment(std::int32_t start_, std::int32_t length_) : start(start_), length(length_) {}
    static constexpr IntSegment BeginEnd(std::int32_t begin, std::int32_t end) { return {begin, WrapSub(end, begin)}; }

    constexpr std::int32_t end() const { return WrapAdd(start, length); }
    // Moves the end; the start stays.
    constexpr void SetEnd(std::int32_t value) { length = WrapSub(value, start); }

    constexpr bool Contains(std::int32_t value) const { return start <= value && value < end(); }
    // start below the segment, else at most the last index; an empty segment clamps to start - 1 from start on.
    constexpr std::int32_t Clamp(std::int32_t value) const {
        if (value < start) return start;
        return std::min(value, WrapSub(end(), 1));
    }
    // The common part of a and b; false (and c = (0, 0)) when they do not overlap.
    static constexpr bool Intersect(IntSegment a, IntSegment b, IntSegment& c) {
        std::int32_t s = std::max(a.start, b.start);
        std::int32_t e = std::min(a.end(), b.end());
        if (s < e) {
            c = {s, WrapSub(e, s)};
            return true;
        }
        c = {0, 0};
        return false;
    }

    constexpr bool operator==(const IntSegment&) const = default;
    constexpr std::int32_t Hash() const { return start ^ length; }
    // "[start, last]" with the last index included.
    std::string ToString() const;
};

}  // namespace VoTech

template <>
struct std::hash<VoTech::IntSegment> {
    std::size_t operator()(const VoTech::IntSegment& v) const noexcept { return static_cast<std::uint32_t>(v.Hash()); }
};
