// A set of names that remembers the order they were added in, so that a record read and written again keeps
// its arrays as they were.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrava::GameData {

class NameSet {
public:
    // False when the name is there already.
    bool Add(std::string_view name) {
        if (Contains(name)) return false;
        names_.emplace_back(name);
        return true;
    }
    bool Remove(std::string_view name) {
        auto it = std::find(names_.begin(), names_.end(), name);
        if (it == names_.end()) return false;
        names_.erase(it);
        return true;
    }
    bool Contains(std::string_view name) const { return std::find(names_.begin(), names_.end(), name) != names_.end(); }
    void Clear() { names_.clear(); }
    std::size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    auto begin() const { return names_.begin(); }
    auto end() const { return names_.end(); }
    bool operator==(const NameSet&) const = default;

private:
    std::vector<std::string> names_;
};

}  // namespace Kestrava::GameData
