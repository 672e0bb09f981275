// StackRoster: the battle's lists of stacks through checked handles.
#include "battle/stack_roster.h"

#include <algorithm>

#include "engine/core/object.h"
#include "model/board/creature_stack.h"

namespace Kestrava {

// A stack counts as gone when its handle is empty, when the component is marked for destruction,
// or when the object that carries it is marked.
bool StackRoster::Gone(const engine::Ref<CreatureStack>& stack) {
    const CreatureStack* s = stack.get();
    return !s || s->destroying() || s->object()->destroying();
}

bool StackRoster::Add(CreatureStack* stack) {
    engine::Ref<CreatureStack> ref(stack);
    if (Gone(ref) || Contains(stack)) return false;
    stacks_.push_back(std::move(ref));
    return true;
}

// Unlike Contains, this also finds an entry that is already marked for destruction.
bool StackRoster::Remove(const CreatureStack* stack) {
    if (!stack) return false;
    // The pointer is compared, never followed: a stack may be removed while it is being destroyed.
    const auto it =
        std::find_if(stacks_.begin(), stacks_.end(), [&](const engine::Ref<CreatureStack>& r) { return r.Is(stack); });
    if (it == stacks_.end()) return false;
    stacks_.erase(it);
    return true;
}

bool StackRoster::Contains(const CreatureStack* stack) const {
    return stack && std::any_of(stacks_.begin(), stacks_.end(),
                                [&](const engine::Ref<CreatureStack>& r) { return r.Is(stack) && !Gone(r); });
}

// Goes through Add, so gone stacks and repeats are dropped and the first place counts: A, B, A
// becomes A, B.
void StackRoster::Assign(const std::vector<CreatureStack*>& stacks) {
    stacks_.clear();
    for (CreatureStack* stack : stacks) Add(stack);
}

void StackRoster::Prune() {
    std::erase_if(stacks_, [](const engine::Ref<CreatureStack>& r) { return Gone(r); });
}

std::vector<CreatureStack*> StackRoster::stacks() const {
    std::vector<CreatureStack*> out;
    // An upper bound, since handles of gone stacks are still counted here.
    out.reserve(stacks_.size());
    for (const engine::Ref<CreatureStack>& r : stacks_)
        if (!Gone(r)) out.push_back(r.get());
    return out;
}

// Counts living entries on each call, so it can be lower than the number of handles until Prune
// runs: three handles with one gone give 2.
std::size_t StackRoster::size() const {
    return static_cast<std::size_t>(
        std::count_if(stacks_.begin(), stacks_.end(), [](const engine::Ref<CreatureStack>& r) { return !Gone(r); }));
}

}  // namespace Kestrava
