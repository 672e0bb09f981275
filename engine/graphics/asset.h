// Assets: textures, materials, meshes, fonts and clips. They live until destroyed (at once, never deferred)
// or until the engine run they were made in ends; code keeps them through Ref<T>, which reads null once the
// asset is gone.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/instance.h"

namespace engine {

class Asset : public Instance {
public:
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

protected:
    Asset() = default;

private:
    std::string name_;
};

namespace detail {
Asset* StoreAsset(std::unique_ptr<Asset> asset);
}

// Makes an asset that the asset store owns.
template <class T, class... Args>
T* CreateAsset(Args&&... args) {
    static_assert(std::is_base_of_v<Asset, T>);
    return static_cast<T*>(detail::StoreAsset(std::unique_ptr<Asset>(new T(std::forward<Args>(args)...))));
}

// Destroys an asset at once; every Ref to it reads null afterwards. Null and unknown pointers are ignored.
void DestroyAsset(Asset* asset);
// How many assets are alive (the resources debugger shows it; tests check for leaks).
std::size_t LiveAssetCount();
// How many of them the predicate picks, and how many are of type T.
std::size_t LiveAssetCount(const std::function<bool(const Asset&)>& which);
template <class T>
std::size_t LiveAssetCountOf() {
    return LiveAssetCount([](const Asset& asset) { return dynamic_cast<const T*>(&asset) != nullptr; });
}

}  // namespace engine
