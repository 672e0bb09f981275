// StackRoster: an ordered list of a battle's stacks held through checked handles. A stack that is destroyed
// anywhere (the board removes one that stands off it, a scene script destroys one) reads as gone at once,
// from the moment it is marked for destruction, and leaves the list: nothing here ever follows a freed
// pointer. The battle's roster, each side's armies, the computer player's enemies and the end window's stacks
// are rosters.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/instance.h"

namespace Kestrava {

class CreatureStack;

class StackRoster {
public:
    StackRoster() = default;
    explicit StackRoster(const std::vector<CreatureStack*>& stacks) { Assign(stacks); }

    // Adds the stack at the end; false for none, a gone one or one already in.
    bool Add(CreatureStack* stack);
    // False when the stack was not in.
    bool Remove(const CreatureStack* stack);
    bool Contains(const CreatureStack* stack) const;
    void Assign(const std::vector<CreatureStack*>& stacks);
    void Clear() { stacks_.clear(); }
    // Forgets the handles of stacks that are gone.
    void Prune();

    // The stacks still there, in order. A snapshot: good until the next destruction, not across frames.
    std::vector<CreatureStack*> stacks() const;
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // A stack that was destroyed or is marked for destruction.
    static bool Gone(const engine::Ref<CreatureStack>& stack);

private:
    std::vector<engine::Ref<CreatureStack>> stacks_;
};

}  // namespace Kestrava
