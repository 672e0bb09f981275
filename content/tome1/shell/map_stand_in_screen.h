// The first campaign's map screen until the world map is built: the scene the opening comics and a continued
// slot arrive at ("worldmap"). It shows the current slot's hero and army, offers the campaign's battles one
// after another (the next one not yet won whose scene is there) and the way back to the main menu. As it
// opens, the creatures that join the hero at the campaign's start join once, and the save is stored, so what
// a battle paid and left for the map is kept.
//
// Scene fields: "heroLabel", "armyLabel" and "missionLabel" (VoTextMesh), "battleButton" and "menuButton"
// (VoSpriteButton), "missions" (the battles in the campaign's order, each with the plain scene name, the node
// and event its result is left under in the save's world-map state, for the world map to hand to its event,
// and the text id of its title) and "joins" (the creatures that join as the map opens, each under the node
// event that is switched off once they have joined).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace VoTech {
class VoSpriteButton;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava::Tome1 {

// One battle the map offers.
struct MapStandInMission {
    std::string scene;
    std::string node;
    std::string event = "Battle";
    std::string title;

    void Fields(engine::FieldSet& f);
};

// Creatures that join the hero at the campaign's start, with the achievement the join reports.
struct MapStandInJoin {
    std::string creature;
    std::int32_t count = 0;
    std::string node;
    std::string event;
    std::string achievement;

    void Fields(engine::FieldSet& f);
};

class MapStandInScreen final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void OnDestroy() override;

    // The lines the labels show for the current save: the hero's level, gold and experience; the army in
    // its slots, one "<title> × <count>" a line (or the line for no army).
    static std::string HeroText();
    static std::string ArmyText();
    // Whether a mission's scene exists for the current book, and whether the current save holds a victory
    // under its node and event.
    static bool IsMissionBuilt(const MapStandInMission& mission);
    static bool IsMissionWon(const MapStandInMission& mission);
    // The battle the button starts: the first mission whose scene is there and that is not won yet, else the
    // last one whose scene is there (it may be fought again); none when no scene is there.
    const MapStandInMission* NextMission() const;
    bool isBattleAvailable() const { return NextMission() != nullptr; }
    // Lets every join whose event is still enabled happen: its creatures join the hero, its achievement is
    // reported and its event switched off. A join of an unknown creature is logged and stays pending.
    void JoinFollowers() const;

    engine::Ref<VoTech::VoTextMesh> heroLabel;
    engine::Ref<VoTech::VoTextMesh> armyLabel;
    engine::Ref<VoTech::VoTextMesh> missionLabel;
    engine::Ref<VoTech::VoSpriteButton> battleButton;
    engine::Ref<VoTech::VoSpriteButton> menuButton;
    std::vector<MapStandInMission> missions;
    std::vector<MapStandInJoin> joins;

private:
    engine::Routine Open();
    void ShowNextMission();
    void Leave(const std::string& level);
    void StartNextBattle();

    bool leaving_ = false;
};

}  // namespace Kestrava::Tome1
