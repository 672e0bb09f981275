// A set of names that remembers the order they were added in, so that a record read and written again keeps
// its arrays as they were. Looking a name up and adding one take constant time, so a long list reads in time
// proportional to its length.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Kestrava::GameData {

class NameSet {
public:
    // False when the name is there already.
    bool Add(std::string_view name) {
        if (!index_.emplace(name).second) return false;
        names_.emplace_back(name);
        return true;
    }
    bool Remove(std::string_view name) {
        auto found = index_.find(name);
        if (found == index_.end()) return false;
        index_.erase(found);
        names_.erase(std::find(names_.begin(), names_.end(), name));
        return true;
    }
    bool Contains(std::string_view name) const { return index_.find(name) != index_.end(); }
    void Clear() {
        names_.clear();
        index_.clear();
    }
    std::size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    auto begin() const { return names_.begin(); }
    auto end() const { return names_.end(); }
    bool operator==(const NameSet& o) const { return names_ == o.names_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::string> names_;
    std::unordered_set<std::string, Hash, std::equal_to<>> index_;
};

}  // namespace Kestrava::GameData
