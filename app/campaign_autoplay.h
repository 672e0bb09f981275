// Unattended play of the campaign (--autoplay once a campaign's map has shown): the player's part is taken as
// a player would take it, with real taps on the windows' buttons and the back key. The comics are read to
// their end; on the map the hero walks, by the map's own tap on a node, to the next node the story opened (in
// the order it opened them) where something still waits, and on to a shop when the army needs troops it sells;
// the crossroads take their first way, and the dungeons and the side battles are left alone (it plays the main
// story). The dialogue box and the reward and message windows are read and closed; questions are answered yes;
// level-ups take their first offered attribute; a shop sells what the army needs (troops of the kinds it
// fields or has room for, and what is free); the army window fields the strongest stacks the stars allow; a
// new item is worn as its tutorial shows. Every battle is fought by the computer player and its end window's
// OK tapped. Once the closing comics have led back to the main menu the run ends, and so it does when the map
// leaves the hero nowhere to go.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Engine;
class Input;
}  // namespace engine
namespace VoTech {
class VoButtonBase;
}
namespace Kestrava {
class ArmyPopup;
class Node;
class ShopPopup;
class WorldMap;
}  // namespace Kestrava

namespace Kestrava::App {

class CampaignAutoplay {
public:
    // Frames between two of the player's actions, so that each window answers the last before the next.
    static constexpr int ActionFrames = 8;
    static constexpr float EndWindowSeconds = 1.0f;
    // A shop the army needs is visited first when it lies this many nodes away at most.
    static constexpr std::int32_t NearShopSteps = 1000;
    // The taps on one node without the hero moving before the node is given up.
    static constexpr int MaxIdleTaps = 3;
    // The taps one army window takes at most to field the chosen stacks.
    static constexpr int MaxArmyTaps = 24;

    CampaignAutoplay(engine::Engine& engine, engine::Input& input) : engine_(engine), input_(input) {}

    // After each frame: true while it plays the campaign (its map has shown and the run is in one of its
    // scenes), false otherwise (the plain autoplay goes on then).
    bool Frame();

private:
    bool Ending();
    bool Comics();
    bool Battle();
    bool Windows();
    bool Shop(Kestrava::ShopPopup& shop);
    bool Army(Kestrava::ArmyPopup& army);
    bool Map(Kestrava::WorldMap& map);
    void Walk(Kestrava::WorldMap& map);
    bool ArmyWanted() const;
    // A finger's tap on the button's middle, on the screen as its layer's camera shows it; false when the
    // button takes no tap now.
    bool Tap(VoTech::VoButtonBase* button);
    // A finger goes down there now and up at the next frame.
    void TapAt(engine::Vec2 at);
    void Back();
    void Quit(const std::string& why);

    engine::Engine& engine_;
    engine::Input& input_;
    int wait_ = 0;
    std::optional<engine::Vec2> release_;
    bool backHeld_ = false;
    bool playing_ = false;
    bool ending_ = false;
    bool quitting_ = false;
    bool inBattle_ = false;
    float windowShown_ = 0;
    // The nodes in the order the story opened them, those stood on since, the shops visited since the last
    // battle, and the nodes given up.
    std::vector<std::string> opened_;
    std::set<std::string> visited_, shopsTried_, givenUp_;
    std::string lastTarget_;
    int idleTaps_ = 0;
    // The army the window was last arranged for (to arrange it once for each change).
    std::string arrangedFor_;
    int armyTaps_ = 0;
    // The run's figures: frames since the map first showed, those in battle, battles, taps on the dialogue box.
    long frames_ = 0, battleFrames_ = 0;
    int battles_ = 0, chatTaps_ = 0;
};

}  // namespace Kestrava::App
