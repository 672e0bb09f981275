#include "engine/graphics/asset.h"

#include <unordered_map>

#include "engine/core/run_context.h"

namespace engine {
namespace {

struct Store {
    std::unordered_map<Asset*, std::unique_ptr<Asset>> assets;
    ~Store() {
        // Assets may destroy others while they go (a font its atlas); take them out one by one.
        while (!assets.empty()) {
            auto it = assets.begin();
            std::unique_ptr<Asset> owned = std::move(it->second);
            assets.erase(it);
            owned.reset();
        }
    }
};

// Every asset belongs to the run it was made in, and goes when the run ends.
Store& store() {
    // The instance table must outlive the store: touching it first makes it be destroyed after the store.
    static const std::size_t touch = InstanceRegistry::liveCount();
    (void)touch;
    static RunScoped<Store> s;
    return s.get();
}

}  // namespace

Asset* detail::StoreAsset(std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    store().assets.emplace(raw, std::move(asset));
    return raw;
}

void DestroyAsset(Asset* asset) {
    if (!asset) return;
    auto& assets = store().assets;
    auto it = assets.find(asset);
    if (it == assets.end()) return;
    std::unique_ptr<Asset> owned = std::move(it->second);
    assets.erase(it);
    owned.reset();
}

std::size_t LiveAssetCount() { return store().assets.size(); }

std::size_t LiveAssetCount(const std::function<bool(const Asset&)>& which) {
    std::size_t count = 0;
    for (const auto& [raw, owned] : store().assets)
        if (which(*owned)) ++count;
    return count;
}

}  // namespace engine
