#include "engine/core/instance.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Instance* instance = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
    std::int64_t nextInstanceId = 1;
};

// Never destroyed: instances that end during static destruction (spares of pools) still unregister.
Table& table() {
    static Table* t = new Table();
    return *t;
}

}  // namespace

InstanceHandle InstanceRegistry::Register(Instance* instance) {
    Table& t = table();
    std::uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].instance = instance;
    ++t.live;
    return {index, t.slots[index].generation};
}

void InstanceRegistry::Unregister(InstanceHandle handle) {
    Table& t = table();
    if (handle.index == 0 || handle.index >= t.slots.size()) return;
    Slot& slot = t.slots[handle.index];
    if (slot.generation != handle.generation || slot.instance == nullptr) return;
    slot.instance = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    t.freeSlots.push_back(handle.index);
    --t.live;
}

Instance* InstanceRegistry::Resolve(InstanceHandle handle) {
    Table& t = table();
    if (handle.index == 0 || handle.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[handle.index];
    return slot.generation == handle.generation ? slot.instance : nullptr;
}

std::size_t InstanceRegistry::liveCount() { return table().live; }

Instance::Instance() : handle_(InstanceRegistry::Register(this)), instanceId_(table().nextInstanceId++) {}

Instance::~Instance() { InstanceRegistry::Unregister(handle_); }

void Instance::RetireHandle() { InstanceRegistry::Unregister(handle_); }

void Instance::RenewHandle() {
    InstanceRegistry::Unregister(handle_);
    handle_ = InstanceRegistry::Register(this);
}

}  // namespace engine
