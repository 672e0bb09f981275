// VoUtilities: the opacity product, integer interpolation, searching, sorting and filling helpers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "engine/core/math.h"

namespace VoTech {

class VoUtilities {
public:
    // 1 when both are at least 1; the plain product when both are above 0 (not clamped: 2 and 0.9 give 1.8);
    // else 0 (either at most 0, or NaN).
    static float Mul01(float a, float b);

    // Moves `from` toward `to` by floor((|to - from| + 1) * t) steps (in float), kept within the range: each
    // integer of the range gets an equal share of t in 0..1, t below 0 gives from and above 1 gives to.
    static std::int32_t LerpInt(std::int32_t from, std::int32_t to, float t);
    // Only t exactly 0 gives `from` and only t exactly 1 gives `to`; other t stay inside the range. A range
    // without inner values (|to - from| < 2) has nothing to stay inside: it gives the LerpInt result.
    static std::int32_t LerpIntStrict(std::int32_t from, std::int32_t to, float t);

    // On a list sorted ascending by keyFunc(item) under comparison (negative, zero, positive): the index of
    // the first item whose key equals `key`, else the bitwise complement of the index where it would go;
    // -1 for an empty list.
    template <class List, class Key, class KeyFunc, class Comparison>
    static std::int32_t BinarySearchFirst(const List& list, const Key& key, KeyFunc keyFunc, Comparison comparison) {
        const auto count = static_cast<std::int64_t>(std::size(list));
        if (count == 0) return -1;
        std::int64_t lo = -1, hi = count;
        while (lo + 1 != hi) {
            std::int64_t mid = (lo + hi) / 2;
            if (comparison(keyFunc(list[static_cast<std::size_t>(mid)]), key) < 0) lo = mid;
            else hi = mid;
        }
        if (hi < count && comparison(keyFunc(list[static_cast<std::size_t>(hi)]), key) == 0)
            return static_cast<std::int32_t>(hi);
        return ~static_cast<std::int32_t>(hi);
    }

    // Stable, ascending by comparison, in place; stops after a pass without an exchange.
    template <class List, class Comparison>
    static void BubbleSort(List& list, Comparison comparison) {
        const auto count = static_cast<std::int64_t>(std::size(list));
        for (std::int64_t j = 0; j < count - 1; ++j) {
            bool exchanged = false;
            for (std::int64_t i = count - 2; i >= j; --i) {
                auto& lower = list[static_cast<std::size_t>(i)];
                auto& upper = list[static_cast<std::size_t>(i + 1)];
                if (comparison(upper, lower) < 0) {
                    using std::swap;
                    swap(lower, upper);
                    exchanged = true;
                }
            }
            if (!exchanged) break;
        }
    }

    // Sets every element, or the `length` elements from `startIndex` (nothing when length <= 0), by doubling
    // copies. A range outside the array throws std::out_of_range.
    template <class Array, class T>
    static void FillArray(Array& array, const T& value) {
        FillArray(array, value, 0, static_cast<std::int32_t>(std::size(array)));
    }
    template <class Array, class T>
    static void FillArray(Array& array, const T& value, std::int32_t startIndex, std::int32_t length) {
        if (length <= 0) return;
        const auto size = static_cast<std::int64_t>(std::size(array));
        if (startIndex < 0 || static_cast<std::int64_t>(startIndex) + length > size)
            throw std::out_of_range("VoUtilities::FillArray: the range lies outside the array");
        auto first = std::begin(array) + startIndex;
        first[0] = value;
        std::int32_t n = 1;
        while (n <= length / 2) {
            std::copy(first, first + n, first + n);
            n *= 2;
        }
        std::copy(first, first + (length - n), first + n);
    }

    template <class T>
    static T Sign(std::int32_t value, T negative, T zero, T positive) {
        return value > 0 ? positive : (value < 0 ? negative : zero);
    }
    // NaN gives `zero`.
    template <class T>
    static T Sign(float value, T negative, T zero, T positive) {
        return value > 0 ? positive : (value < 0 ? negative : zero);
    }

    template <class T>
    static void Exchange(T& a, T& b) {
        using std::swap;
        swap(a, b);
    }

    // The overlap of two rectangles; false (and c = (0, 0, 0, 0)) unless it has a positive width and height.
    static bool IntersectRect(const engine::Rect& a, const engine::Rect& b, engine::Rect& c);

    // True (and one more on the counter) while the counter is at most 4 and the last frame took longer than
    // 0.04 s: a routine that waits while this holds waits out at most five slow frames.
    static bool WaitFps(std::int32_t& counter);
};

}  // namespace VoTech
