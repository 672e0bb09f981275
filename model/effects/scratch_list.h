// ScratchList: a list lent for the length of a scope from spares kept by the engine run, and given back,
// emptied but with its room kept, when the scope ends. A pass that runs often (the effects pass of every
// stack's turn) then allocates nothing once the spares exist; a pass running inside another takes a list of
// its own. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/engine.h"

namespace Kestrava {

template <class T>
class ScratchList {
public:
    ScratchList() {
        std::vector<std::vector<T>>& spares = Spares();
        if (spares.empty()) return;
        list_ = std::move(spares.back());
        spares.pop_back();
    }
    ~ScratchList() {
        list_.clear();
        Spares().push_back(std::move(list_));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

    // The lists waiting to be lent again (tests).
    static std::size_t spareCount() { return Spares().size(); }

private:
    static std::vector<std::vector<T>>& Spares() {
        struct Kept {
            std::uint64_t run = 0;
            std::vector<std::vector<T>> lists;
        };
        static Kept kept;
        if (kept.run != engine::Engine::runNumber()) kept = Kept{engine::Engine::runNumber(), {}};
        return kept.lists;
    }

    std::vector<T> list_;
};

}  // namespace Kestrava
