// The first campaign's completion, as its last boss falls: the boss's achievement, "champion" for a campaign
// never played below the normal difficulty and "legend" too for one played only on the hardest, then the
// book's completed flag and the chapters' opening in the preferences, saved at once. The final battle's
// ending and the story's last routine both run it.
#pragma once

#include <functional>
#include <string>

namespace Kestrava::Tome1 {

// `report` reports one achievement as complete.
void CompleteBook(const std::function<void(const std::string&)>& report);

}  // namespace Kestrava::Tome1
