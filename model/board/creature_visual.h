// ICreatureVisual: what the board's visuals read of the creature a stack draws: the height of its picture
// above its foot point (indicators, floating texts, effects and projectiles are raised by it) and the way it
// faces. The creature component on a stack's creature object implements it.
#pragma once

namespace Kestrava {

class ICreatureVisual {
public:
    virtual ~ICreatureVisual() = default;
    // World units from the creature's position to the top of its picture.
    virtual float GetVisualHeight() const = 0;
    // The creature faces left (its sprite is mirrored).
    virtual bool isLookingLeft() const = 0;
};

}  // namespace Kestrava
