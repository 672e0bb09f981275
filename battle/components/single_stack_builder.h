// SingleStackBuilder: a stack builder put on a creature template next to its Creature, for a creature that
// fights alone (a boss, a hero of the story). Its stack holds exactly one creature, keeps that count whatever
// the difficulty (the key "SingleUnit" in the stack's script data), and shows the boss badge without a health
// bar for a boss, no badge and its health bar otherwise.
#pragma once

#include <string_view>

#include "battle/stack_builders.h"

namespace Kestrava {

class SingleStackBuilder final : public CreatureStackBuilderBase {
public:
    static constexpr std::string_view SingleUnitKey = "SingleUnit";

    // Whether a Creature sits on the builder's own object.
    bool Configure() override;
    // The stack gets one creature, its badge, bar and key; the builder then removes itself and hands over
    // the creature.
    Creature* ConfigureStack(CreatureStack& stack) override;
};

}  // namespace Kestrava
