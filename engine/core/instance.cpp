#include "engine/core/instance.h"

#include <vector>

namespace engine {
namespace {

using Slot = InstanceRegistry::Slot;

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
    std::int64_t nextInstanceId = 1;
};

// Never destroyed: instances that end during static destruction (spares of pools) still unregister. Made on
// first use, so instances made while other files' statics start find it; a plain pointer is read without the
// guard of a function's static.
Table* theTable = nullptr;

Table& table() {
    if (!theTable) theTable = new Table();
    return *theTable;
}

}  // namespace

// What Resolve reads: the slots' place and count, set again whenever the table grows.
struct InstanceTableView {
    static void Update(const Table& t) {
        InstanceRegistry::slots_ = t.slots.data();
        InstanceRegistry::slotCount_ = t.slots.size();
    }
};

InstanceHandle InstanceRegistry::Register(Instance* instance) {
    Table& t = table();
    std::uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
        InstanceTableView::Update(t);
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

std::size_t InstanceRegistry::liveCount() { return table().live; }

Instance::Instance() : handle_(InstanceRegistry::Register(this)), instanceId_(table().nextInstanceId++) {}

Instance::~Instance() { InstanceRegistry::Unregister(handle_); }

void Instance::RetireHandle() { InstanceRegistry::Unregister(handle_); }

void Instance::RenewHandle() {
    InstanceRegistry::Unregister(handle_);
    handle_ = InstanceRegistry::Register(this);
}

}  // namespace engine
