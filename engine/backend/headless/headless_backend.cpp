#include "engine/backend/headless/headless_backend.h"

namespace engine {

float HeadlessBackend::NextFrameTime() {
    clock_ += frameTime_;
    return frameTime_;
}

}  // namespace engine
