// DungeonBattleEvent: a battle that can be fought again and again. Each visit asks whether to enter; a
// dungeon that is empty (once-per-battle, until an ordinary battle is won) or cleaned (its entry limit
// reached, which also closes it) says so and sends the hero back. Otherwise it fires as a battle event
// (without the difficult-battle question), with an enemy set drawn from the level row for the hero's level,
// never the set of the last won battle while there is another, handed to the battle through DungeonSession.
// After every dungeon battle the hero steps back off its node, so that it can be entered again from there.
// A dungeon whose row has no level row left closes itself when it fires.
//
// Saved in the event's record: "lastSetIndex" (the set of the last won battle) and "enterCount" (victories).
#pragma once

#include <string>
#include <string_view>

#include "campaign/events/battle_event.h"

namespace Kestrava::GameData {
struct DungeonInfo;
}
namespace VoTech {
class VoOpacityController;
}

namespace Kestrava {

class DungeonBattleEvent final : public BattleEvent {
public:
    static constexpr std::string_view EnterCountKey = "enterCount";
    static constexpr std::string_view LastSetIndexKey = "lastSetIndex";
    static constexpr std::string_view DefaultPrompt = "Popups.DungeonPrompt";
    static constexpr std::string_view EmptyMessage = "Popups.DungeonEmpty";
    static constexpr std::string_view CleanedMessage = "Popups.DungeonCleaned";

    DungeonBattleEvent() { promptIfDifficult_ = false; }

    void Fields(engine::FieldSet& f) override;
    void Awake() override;

    engine::Routine Fire() override;
    engine::Routine ProcessNotification(const GameData::Json& notification) override;
    bool shouldResetEvents() const override { return false; }
    void ConfigureBattle() override;
    float GetBattlePower() const override;
    void RefreshIcon() override;

    // Fills DungeonSession for dungeon `index` and the event's record (none: nothing was won there yet).
    // False (the session cleared) when there is no such dungeon or it has no level row.
    static bool ConfigureDungeonBattle(std::int32_t index, const GameData::Json* config);

    const GameData::DungeonInfo* dungeon() const;
    VoTech::VoOpacityController* battleIconOpacity() const { return battleIconOpacity_.get(); }
    std::int32_t enterCount() const;

    std::int32_t dungeonIndex = 0;
    std::string welcomePrompt;

protected:
    void BindPlayerEvents(GameData::Player& player) override;

private:
    engine::Routine Refuse(bool cleaned);

    engine::Ref<VoTech::VoOpacityController> battleIconOpacity_;
};

}  // namespace Kestrava
