// BattleEvent: a battle at a map node. Its danger icon above the node grades the battle against the hero's
// army (following the army as it changes); on the easiest difficulty a battle far above the army asks first.
// Firing runs the `onFire` hook, hands the node, the event and the checkpoint to the battle and loads the
// battle's scene. When the map starts again, the battle's stored result comes back as a notification:
//  - a victory clears the run of lost battles, runs the `onComplete` hook and completes the event (as soon as
//    the hook first pauses, or once it has ended when the hook set `processManual` in its first step): the
//    event closes unless `stayEnabled`, and `enableNodes` and `enableEvents` open;
//  - a defeat counts the run of lost battles (every second one above the easiest difficulty offers a lower
//    one), shows at most one hint or pays the battle's gold compensation, and sends the hero back a node.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "campaign/events/battle_rules.h"
#include "campaign/map/node_event.h"
#include "engine/core/connection.h"

namespace Kestrava::GameData {
class Player;
}
namespace VoTech {
class VoSprite;
}

namespace Kestrava {

class BattleEvent : public NodeEvent {
public:
    static constexpr std::string_view RandomEventsWaitKey = "randomEventsWait";
    static constexpr std::string_view DungeonEventsWaitKey = "dungeonEventsWait";
    static constexpr std::string_view DifficultBattleMessage = "Popups.DifficultBattle";
    static constexpr std::string_view DifficultyFallbackMessage = "Popups.DifficultyFallback";
    // Where the danger icon stands above the event, and its scale.
    static constexpr float IconHeight = 90;
    static constexpr float IconScale = 0.8f;

    void Fields(engine::FieldSet& f) override;
    // Makes the danger icon before the base gathers the visuals, so that it fades with them.
    void Awake() override;
    void Start() override { RefreshIcon(); }
    void OnDestroy() override { Unbind(); }

    engine::Routine Fire() override;
    engine::Routine ProcessNotification(const GameData::Json& notification) override;
    void SetActive(bool active) override;
    std::string GetSpotSprite() const override { return isBoss ? "spot_battle_boss" : "spot_battle"; }

    // For the `onFire` hook: the battle does not start and the hero steps back.
    void Cancel() { cancel_ = true; }
    // Completes the event, once per loaded scene.
    void ProcessComplete();
    // For the `onComplete` hook: set in its first step, the completion waits until the hook has ended.
    bool processManual = false;

    virtual bool shouldResetEvents() const { return true; }
    // What the battle is told beyond the node, event and checkpoint (nothing here).
    virtual void ConfigureBattle() {}
    virtual float GetBattlePower() const { return battlePower; }
    virtual void RefreshIcon();

    VoTech::VoSprite* battleIcon() const { return battleIcon_.get(); }
    bool processed() const { return processed_; }
    bool cancelled() const { return cancel_; }

    std::string levelName;
    std::string onFire;
    std::string onComplete;
    bool stayEnabled = false;
    std::vector<engine::Ref<Node>> enableNodes;
    std::vector<engine::Ref<NodeEvent>> enableEvents;
    float battlePower = 0;
    bool isBoss = false;
    bool isCheckpoint = false;
    std::string iconBundle = "SpriteBundles/Tome1WorldMap";

protected:
    // The hand-over to the battle and the scene change.
    void StartBattle();
    // The hero's changes the icon follows (the army here), each kept as a connection in
    // playerConnections_; they are let go of in the reverse order.
    virtual void BindPlayerEvents(GameData::Player& player);
    void OnPlayerChanged(GameData::Player& player);
    engine::Routine Victory();
    engine::Routine Defeat(BattleRules::BattleResult result);

    bool promptIfDifficult_ = true;
    std::vector<engine::Connection> playerConnections_;

private:
    void Bind();
    void Unbind();

    engine::Ref<VoTech::VoSprite> battleIcon_;
    bool bound_ = false;
    bool cancel_ = false;
    bool processed_ = false;
};

}  // namespace Kestrava
