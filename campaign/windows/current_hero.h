// The hero the windows show and change: the current save's, or none while there is no save.
#pragma once

#include "model/saves/save.h"
#include "model/tome1/tome1_player.h"

namespace Kestrava {

inline Tome1::GameData::Player* CurrentHero() {
    GameData::Save* save = GameData::Save::Current();
    return save ? &save->Player() : nullptr;
}

}  // namespace Kestrava
