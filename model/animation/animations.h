// The animation framework in one include, and the registration of its component types.
#pragma once

#include "model/animation/animation.h"
#include "model/animation/animation_base.h"
#include "model/animation/animation_chain.h"
#include "model/animation/animation_placement.h"
#include "model/animation/animation_sequence.h"
#include "model/animation/clip_animation.h"
#include "model/animation/delay_animation.h"
#include "model/animation/enumerator_animation.h"
#include "model/animation/particle_animations.h"
#include "model/animation/preload_animation.h"
#include "model/animation/projectile.h"
#include "model/animation/projectile_flight.h"
#include "model/animation/projectile_flights.h"
#include "model/animation/signal_animation.h"
#include "model/animation/sound_sprite_animations.h"
#include "model/animation/sprite_animation.h"
#include "model/animation/tile_animations.h"
#include "model/animation/timed_animation.h"
#include "model/animation/visual_animations.h"

namespace Kestrava {

// The names scene and template files use for the animation components (needed to copy templates).
void RegisterAnimationComponents();

}  // namespace Kestrava
