// What a tutorial bubble shows: the text's id, the id it was actually found under (a ".Tap" variant wins
// when the texts have one) and the text itself.
#pragma once

#include <string>

namespace Kestrava {

struct BattleTutorialMessageData {
    std::string baseId;
    // Empty when the text is shown as it stands, without a localization key.
    std::string realId;
    std::string message;
};

}  // namespace Kestrava
