// Comparing and placing input layers.
#include "framework/input/input_layer_order.h"

#include <cmath>
#include <limits>

#include "framework/input/vo_input_layer.h"

namespace VoTech {
namespace {

// True only for a difference of exactly zero, since no positive float is below denorm_min; a NaN
// on either side gives false.
bool Same(float a, float b) { return std::fabs(a - b) < std::numeric_limits<float>::denorm_min(); }

}  // namespace

float InputLayerOrder::DepthOf(VoInputLayer* layer) {
    engine::Camera* camera = layer->camera();
    return camera ? camera->depth() : kNoCameraDepth;
}

int InputLayerOrder::Compare(VoInputLayer* a, VoInputLayer* b, const VoInputLayer* ground) {
    if (a == b) return 0;
    if (a == ground) return -1;
    if (b == ground) return 1;
    // Neither layer is the ground from here on, so an overlay loses to a window whatever their
    // depths and z.
    if (a->Overlay != b->Overlay) return a->Overlay ? -1 : 1;
    const float depthA = DepthOf(a), depthB = DepthOf(b);
    if (!Same(depthA, depthB)) return depthA > depthB ? 1 : -1;
    if (Same(a->ZIndex(), b->ZIndex())) return 0;
    // With equal depths, a at z 5 against b at z 10 gives 1: a is above.
    return a->ZIndex() < b->ZIndex() ? 1 : -1;
}

std::size_t InputLayerOrder::InsertionIndex(const std::vector<VoInputLayer*>& sorted, VoInputLayer* layer,
                                            const VoInputLayer* ground) {
    // Signed, because hi becomes -1 for an empty list or a layer that belongs below all others; lo
    // is then still 0.
    std::ptrdiff_t lo = 0, hi = static_cast<std::ptrdiff_t>(sorted.size()) - 1;
    while (lo <= hi) {
        const std::ptrdiff_t mid = lo + (hi - lo) / 2;
        const int order = Compare(sorted[static_cast<std::size_t>(mid)], layer, ground);
        if (order == 0) return static_cast<std::size_t>(mid);
        if (order < 0) lo = mid + 1;
        else hi = mid - 1;
    }
    // Everything before lo is below the layer and everything from lo on is above it, so inserting
    // here keeps the list sorted.
    return static_cast<std::size_t>(lo);
}

}  // namespace VoTech
