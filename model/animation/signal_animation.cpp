// The object-removing animation.
#include "model/animation/signal_animation.h"

#include "engine/core/object.h"

namespace Kestrava {

void DestroyObjectAnimation::Play() {
    if (object()) engine::Destroy(object());
}

}  // namespace Kestrava
