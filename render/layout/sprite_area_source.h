// What a layout asks of an atlas sprite to measure it: the area it covers, in its own local units. The sprite
// component implements it; a layout child without one is measured by its renderer's bounds.
#pragma once

#include "engine/core/math.h"

namespace VoTech {

class IVoSpriteAreaSource {
public:
    virtual ~IVoSpriteAreaSource() = default;
    virtual engine::Rect GetSpriteArea() const = 0;

protected:
    IVoSpriteAreaSource() = default;
    IVoSpriteAreaSource(const IVoSpriteAreaSource&) = default;
    IVoSpriteAreaSource& operator=(const IVoSpriteAreaSource&) = default;
};

}  // namespace VoTech
