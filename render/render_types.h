// Forward declarations of the 2D rendering layer's main types, so that headers that only name them stay light.
// The sprite and texture families have their own (sprites/sprite_types.h, textures/texture_types.h).
#pragma once

namespace VoTech {

class VoGraphicsCore;
class VoCamera;
class VoMaterial;
class VoOpacityController;
class VoQuadMesh;
class VoBackground;
class VoSprite;
class VoSpriteBundle;
class VoTextMesh;
class VoTextLabel;
class VoButtonBase;
class VoTextureManager;
class ParticleReference;

}  // namespace VoTech
