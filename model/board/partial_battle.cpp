// PartialBattle: the stand-in battle's log of the questions it has no answer for.
#include "model/board/partial_battle.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Kestrava {

engine::Template PartialBattle::badgeTemplate() const { return Unanswered<engine::Template>("badgeTemplate"); }

void PartialBattle::Note(std::string_view question) const {
    if (std::find(unanswered_.begin(), unanswered_.end(), question) != unanswered_.end()) return;
    unanswered_.emplace_back(question);
    engine::Log::Warning("battle stand-in " + name_ + ": " + std::string(question) +
                         " is not implemented here; it does nothing");
}

}  // namespace Kestrava
