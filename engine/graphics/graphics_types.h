// Forward declarations and the small enums of the rendering layer, so that headers can stay light.
#pragma once

#include <cstdint>

#include "engine/core/core_types.h"

namespace engine {

class Asset;
class Texture;
class Shader;
class Material;
class Mesh;
class Font;
class Camera;
class Renderer;
class MeshFilter;
class MeshRenderer;
class TextMesh;
class ParticleSystem;
class TrailRenderer;
class AnimationClip;
struct Image;
struct RenderFrame;

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class WrapMode { Repeat = 0, Clamp = 1 };

// How a camera starts its part of the frame.
enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

// Which point of the text block sits at the object's origin.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
// How each line sits inside the text block.
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// A camera's culling mask has one bit per layer (kLayerCount, in core_types.h).
constexpr std::uint32_t kEverythingMask = 0xffffffffu;
constexpr std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? (1u << static_cast<unsigned>(layer)) : 0u;
}

}  // namespace engine
