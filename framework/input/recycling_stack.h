// RecyclingStack: an unbounded last-in, first-out stack of spare instances of one type (touch handles, touch
// data, input layers). Every instance it ever made stays owned by the stack for the whole process, so a
// pointer kept past a release never points at freed memory; PoolRef tells whether it still names the same use.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace VoTech {

template <class T>
class RecyclingStack {
public:
    // The spare instance given back last, else a new one.
    static T* Take() {
        Store& s = store();
        if (!s.spare.empty()) {
            T* object = s.spare.back();
            s.spare.pop_back();
            return object;
        }
        s.all.push_back(std::make_unique<T>());
        return s.all.back().get();
    }
    static void Give(T* object) {
        if (object) store().spare.push_back(object);
    }
    static std::size_t spareCount() { return store().spare.size(); }
    static std::size_t madeCount() { return store().all.size(); }

private:
    struct Store {
        std::vector<std::unique_ptr<T>> all;
        std::vector<T*> spare;
    };
    // Made once and never destroyed: services that end during static destruction may still give back.
    static Store& store() {
        static Store* s = new Store();
        return *s;
    }
};

}  // namespace VoTech
