// The first campaign's map screen until the world map is built: the scene the opening comics and a continued
// slot arrive at ("worldmap"). It shows the current slot's hero and army, offers the first battle mission
// (when its scene is there) and the way back to the main menu. It stores the save as it opens, so what a
// battle paid and left for the map is kept.
//
// Scene fields: "heroLabel" and "armyLabel" (VoTextMesh), "battleButton" and "menuButton" (VoSpriteButton),
// "firstMission" (the plain scene name of the first battle), "firstMissionNode" and "firstMissionEvent" (the
// node and event the battle's result is left under in the save's world-map state, for the world map to
// hand to its event).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/field_set.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace VoTech {
class VoSpriteButton;
class VoTextMesh;
}  // namespace VoTech

namespace Kestrava::Tome1 {

class MapStandInScreen final : public engine::Component {
public:
    void Fields(engine::FieldSet& f) override;
    void Start() override;
    void OnDestroy() override;

    // The lines the labels show for the current save: the hero's level, gold and experience; the army in
    // its slots, one "<title> × <count>" a line (or the line for no army).
    static std::string HeroText();
    static std::string ArmyText();
    // Whether the first battle's scene exists for the current book.
    bool isBattleAvailable() const;

    engine::Ref<VoTech::VoTextMesh> heroLabel;
    engine::Ref<VoTech::VoTextMesh> armyLabel;
    engine::Ref<VoTech::VoSpriteButton> battleButton;
    engine::Ref<VoTech::VoSpriteButton> menuButton;
    std::string firstMission = "mission_1";
    std::string firstMissionNode;
    std::string firstMissionEvent;

private:
    engine::Routine Open();
    void Leave(const std::string& level);
    void StartFirstBattle();

    bool leaving_ = false;
};

}  // namespace Kestrava::Tome1
