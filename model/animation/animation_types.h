// Forward declarations of the animation framework and of the board types its animations are aimed at.
#pragma once

namespace Kestrava {

class CreatureStack;
class FieldTile;

class IAnimation;
class AnimationRef;
class AnimationBase;
class AnimationSequence;
class AnimationChain;
class SpriteAnimation;
class EnumeratorAnimation;

// The event name on which a battle step applies its damage or effect unless its action names another.
inline constexpr const char* ApplyEvent = "apply";

}  // namespace Kestrava
