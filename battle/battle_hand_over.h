// BattleHandOver: what passes between a battle and the scenes around it. The scene that starts a battle
// names the world-map node and event the result goes to (and a checkpoint), the battle remembers the scene it
// came from and loads it again at the end (unless a scene script asked for another), and leaves its result
// for the world-map event. Kept across scene loads, since the battle is a scene of its own, and for one engine
// run: a new run starts with none of it.
#pragma once

#include <string>
#include <string_view>

#include "model/data/record_json.h"

namespace Kestrava {

class BattleHandOver {
public:
    static std::string& previousScene();
    static std::string& missionNode();
    static std::string& missionEvent();
    static std::string& checkpoint();
    // Unattended play: the computer player decides for every side, the hero's included.
    static bool& autoplay();

    // Remembers the active scene in previousScene and loads the mission through the curtain (the caller sets
    // the mission fields first). False when the curtain could not be made.
    static bool StartBattle(std::string_view missionName);
    // Leaves the battle's result for the world-map event that started it; nothing without a node or an event,
    // since no event could ever pick it up.
    static void LeaveResultOnMap(const GameData::Json& notification);
    // The scene to return to: `asked` (a scene script's wish), else the one the battle came from, else the
    // world map.
    static std::string ReturnScene(const std::string& asked);
    // Loads that scene through the curtain.
    static void Return(const std::string& asked);
};

}  // namespace Kestrava
