// Extensions: null-safe retain and release, text fall-backs, planar vector and ray helpers, clamping into a
// rectangle, colours as hexadecimal text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/math.h"
#include "framework/ray2d.h"
#include "framework/ref_count.h"

namespace VoTech {

enum class StringComparison { Ordinal, OrdinalIgnoreCase };

class Extensions {
public:
    // Null for null; a reference-counted object is retained and given back with its own type; anything else
    // is given back unchanged.
    template <class T>
    static T* Retain(T* object) {
        if (!object) return nullptr;
        if constexpr (std::is_base_of_v<IRefCountObject, T>) {
            object->Retain();
        } else if constexpr (std::is_polymorphic_v<T>) {
            if (auto* counted = dynamic_cast<IRefCountObject*>(object)) counted->Retain();
        }
        return object;
    }
    // Releases a reference-counted object; nothing for null or anything else.
    template <class T>
    static void Release(T* object) {
        if (!object) return;
        if constexpr (std::is_base_of_v<IRefCountObject, T>) {
            object->Release();
        } else if constexpr (std::is_polymorphic_v<T>) {
            if (auto* counted = dynamic_cast<IRefCountObject*>(object)) counted->Release();
        }
    }

    // b when a is empty, else a.
    static std::string IfEmpty(std::string_view a, std::string_view b);
    // b when a is empty or only white space (Unicode::IsNullOrWhiteSpace), else a.
    static std::string IfWhiteSpace(std::string_view a, std::string_view b);
    // The index of the first string equal to `value` under the comparison (the case-insensitive one folds
    // ASCII letters); -1 when none.
    static std::int32_t IndexOfString(std::span<const std::string> list, std::string_view value,
                                      StringComparison comparison);

    // Planar helpers: the xy parts of 3-D vectors (a 2-D vector converts to one with z 0).
    static float DistanceV2(engine::Vec3 a, engine::Vec3 b);
    static float SqrDistanceV2(engine::Vec3 a, engine::Vec3 b);
    static float DotV2(engine::Vec3 a, engine::Vec3 b);
    static float CrossV2(engine::Vec3 a, engine::Vec3 b);
    static float LengthV2(engine::Vec3 a);
    static float SqrLengthV2(engine::Vec3 a);
    // The xy length L; `normalized` = (x / L, y / L, z), or (0, 0, z) and 0 when L is not above the smallest
    // positive float.
    static float NormalizeV2(engine::Vec3 a, engine::Vec3& normalized);
    static engine::Vec3 NormalizeV2(engine::Vec3 a);
    static float Normalize(engine::Vec2 a, engine::Vec2& normalized);
    // The turn about z, in degrees, that carries the x axis onto the xy direction of a.
    static float RotationRightV2(engine::Vec3 a);
    static float RotationRight(engine::Vec2 a);

    // origin + direction * t.
    static engine::Vec2 Lerp(const Ray2D& ray, float t);
    // The ray from Lerp(begin) toward Lerp(end), of unit length (zero when shorter than 0.00001).
    static Ray2D SubRay(const Ray2D& ray, float begin, float end);

    // The point with x and y clamped into the rectangle, edges included.
    static engine::Vec2 Clamp(const engine::Rect& rect, engine::Vec2 point);
    static void Clamp(const engine::Rect& rect, engine::Vec2* point);

    // Eight lower-case hex digits, red, green, blue, alpha.
    static std::string ToHex(engine::Color32 color);
    // Each channel clamped to 0..1, times 255, rounded with halves to even, then as above.
    static std::string ToHex(engine::Color color);
};

}  // namespace VoTech
