// The weakly held receiver list of an opacity controller.
#include "render/opacity/opacity_receivers.h"

#include <algorithm>

namespace VoTech {

bool VoOpacityReceivers::Contains(const IVoOpacityControllable* receiver) const {
    return std::any_of(entries_.begin(), entries_.end(), [receiver](const auto& e) { return e.Is(receiver); });
}

bool VoOpacityReceivers::Add(IVoOpacityControllable* receiver) {
    if (!receiver || Contains(receiver)) return false;
    entries_.emplace_back(receiver);
    return true;
}

bool VoOpacityReceivers::Remove(const IVoOpacityControllable* receiver) {
    if (!receiver) return false;
    auto it = std::find_if(entries_.begin(), entries_.end(), [receiver](const auto& e) { return e.Is(receiver); });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void VoOpacityReceivers::PushNewestFirst(float value) {
    DropDead();
    // A receiver may register or unregister others while it is told (a child node pushes down its own
    // branch): walk a copy, and call only those still registered and alive.
    const auto snapshot = entries_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        IVoOpacityControllable* receiver = it->get();
        if (receiver && Contains(receiver)) receiver->ControllerOpacityChanged(value);
    }
    DropDead();
}

void VoOpacityReceivers::PushOldestFirstAndClear(float value) {
    auto snapshot = std::move(entries_);
    entries_.clear();
    for (const auto& entry : snapshot)
        if (IVoOpacityControllable* receiver = entry.get()) receiver->ControllerOpacityChanged(value);
}

std::size_t VoOpacityReceivers::liveCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return static_cast<bool>(e); }));
}

void VoOpacityReceivers::DropDead() {
    std::erase_if(entries_, [](const auto& e) { return !static_cast<bool>(e); });
}

}  // namespace VoTech
