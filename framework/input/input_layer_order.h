// The order of input layers: bottom first; the ground layer below all, the overlays above it and below every
// other layer; then by the depth of the layer's camera (greater is above), then by z (smaller is above). New layers are
// placed by binary search.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/framework_types.h"

namespace VoTech {

class InputLayerOrder {
public:
    // The camera depth of a layer without any camera.
    static constexpr float kNoCameraDepth = -1000.0f;

    // Negative when a is below b, positive when above, 0 when they compare equal (the same layer, or depths
    // and z within the smallest positive float of each other).
    static int Compare(VoInputLayer* a, VoInputLayer* b, const VoInputLayer* ground);
    // Where the layer goes in a list sorted bottom first: the index a standard binary search finds, which for
    // a layer that compares equal to one met on the way is that layer's index (directly below it).
    static std::size_t InsertionIndex(const std::vector<VoInputLayer*>& sorted, VoInputLayer* layer,
                                      const VoInputLayer* ground);

private:
    static float DepthOf(VoInputLayer* layer);
};

}  // namespace VoTech
