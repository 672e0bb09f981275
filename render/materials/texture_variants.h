// Texture variants by platform tag: the authored item of a texture bundle, and the choice of the best item
// for the device's tags.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/field_set.h"
#include "render/textures/texture_types.h"

namespace VoTech {

struct VoTextureBundleItem {
    bool isStreamingAsset = false;  // a streaming asset instead of a resource
    std::string path;
    std::vector<std::string> platformTags;

    void Fields(engine::FieldSet& f) {
        f("isStreamingAsset", isStreamingAsset)("path", path)("platformTags", platformTags);
    }
    VoTextureStorage storage() const {
        return isStreamingAsset ? VoTextureStorage::StreamingAsset : VoTextureStorage::Resource;
    }
};

// The index of the best item, -1 when none can be used. An item carrying an excluded tag is never taken;
// the others score the number of device tags they carry (none: 0). The highest score wins, and among equal
// scores a later item with default tags (none, or only "default") wins over an earlier one.
int ChooseTextureVariant(std::span<const VoTextureBundleItem> items, std::span<const std::string> platformTags,
                         std::span<const std::string> excludedTags);

}  // namespace VoTech
