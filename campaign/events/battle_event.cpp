/*
 * Plays a battle event of the campaign map, from its firing to the settling of its result. Firing
 * runs a hook and may ask the player to confirm, then either steps back or fills the shared
 * hand-over and loads the level. The result arrives separately as a notification and is settled as
 * a victory or a defeat. These routines pause on hooks and popups, so they hold a Ref to the event
 * and fetch the current save again after a pause. While the event is visible, its icon follows
 * changes of the player's equipped army.
 */
#include "campaign/events/battle_event.h"

#include "battle/battle_hand_over.h"
#include "campaign/events/battle_rules.h"
#include "campaign/events/event_hooks.h"
#include "campaign/map/node.h"
#include "campaign/map/world_map.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/save.h"
#include "render/sprites/sprite.h"
#include "shell/main_menu/menu_questions.h"
#include "ui/prompt_popup.h"

namespace Kestrava {
namespace {

GameData::Save* CurrentSave() { return GameData::Save::Current(); }

// Counts as 0 when there is no current save, so callers need no check of their own.
float ArmyPower() {
    GameData::Save* save = CurrentSave();
    return save ? save->Player().ArmyPower() : 0.0f;
}

// Empty army slots are left out, so the list can be shorter than the army. A stack without a
// creature gets a maximum of 0.
std::vector<BattleRules::StackFill> Fills(const GameData::Player& player) {
    std::vector<BattleRules::StackFill> fills;
    for (const GameData::Player::ArmyRef& army : player.AvailableArmy()) {
        if (!army) continue;
        const std::int32_t max = army->Creature ? army->Creature->maxCreatures() : 0;
        fills.push_back({army->Count, max});
    }
    return fills;
}

}  // namespace

void BattleEvent::Fields(engine::FieldSet& f) {
    NodeEvent::Fields(f);
    f("levelName", levelName)("onFire", onFire)("onComplete", onComplete)("stayEnabled", stayEnabled)(
        "enableNodes", enableNodes)("enableEvents", enableEvents)("battlePower", battlePower)("isBoss", isBoss)(
        "isCheckpoint", isCheckpoint)("iconBundle", iconBundle);
}

// The icon is built and kept before the base Awake, so a refresh reached from there already finds
// it.
void BattleEvent::Awake() {
    engine::Object* icon = engine::Object::Create("Icon", object());
    icon->transform().SetLocalPosition({0, IconHeight, -0.01f});
    VoTech::VoSprite* sprite = icon->AddComponent<VoTech::VoSprite>();
    sprite->spriteBundlePath = iconBundle;
    sprite->startScale = {IconScale, IconScale};
    battleIcon_ = engine::Ref<VoTech::VoSprite>(sprite);
    NodeEvent::Awake();
}

void BattleEvent::RefreshIcon() {
    VoTech::VoSprite* icon = battleIcon_.get();
    if (!icon) return;
    icon->Play(BattleRules::DangerIcon(GetBattlePower(), ArmyPower()));
}

// The base goes first because isVisible(), not the argument, decides what follows. Repeated calls
// while visible refresh the icon again but add no second listener, since Bind checks bound_.
void BattleEvent::SetActive(bool active) {
    NodeEvent::SetActive(active);
    if (isVisible()) {
        RefreshIcon();
        Bind();
    } else {
        Unbind();
    }
}

// Without a save bound_ stays false, so a later SetActive can try again.
void BattleEvent::Bind() {
    if (bound_) return;
    GameData::Save* save = CurrentSave();
    if (!save) return;
    bound_ = true;
    BindPlayerEvents(save->Player());
}

// After this the next Bind listens to the player of whichever save is current then.
void BattleEvent::Unbind() {
    while (!playerConnections_.empty()) playerConnections_.pop_back();
    bound_ = false;
}

void BattleEvent::BindPlayerEvents(GameData::Player& player) {
    playerConnections_.push_back(player.EquippedArmyChanged.Listen({this, &BattleEvent::OnPlayerChanged}));
}

void BattleEvent::OnPlayerChanged(GameData::Player& /*player*/) { RefreshIcon(); }

engine::Routine BattleEvent::Fire() {
    // Cleared before the hook, so a cancel set while the hook runs still holds at the checks
    // below.
    cancel_ = false;
    const engine::Ref<BattleEvent> self(this);
    if (engine::WaitHandle hook = RunHook(onFire, *this); !hook.null()) co_yield hook;
    // The event may have been destroyed during the wait; no member may be touched before this
    // check.
    if (!self.get()) co_return;
    GameData::Save* save = CurrentSave();
    const std::int32_t difficulty = save ? save->Progress().difficulty() : 0;
    // An event already cancelled skips the question. Without a save both difficulty and army power
    // count as 0.
    if (!cancel_ && BattleRules::AsksBeforeBattle(promptIfDifficult_, difficulty, GetBattlePower(), ArmyPower())) {
        // Starts as false, so only an explicit yes leads to the battle.
        bool yes = false;
        engine::Routine ask = AskYesNo(std::string(DifficultBattleMessage), &yes);
        co_yield std::move(ask);
        if (!self.get()) co_return;
        if (!yes) cancel_ = true;
    }
    if (cancel_) {
        StepBack(*this);
        co_return;
    }
    StartBattle();
}

// The hand-over must be complete before the load, which is given nothing but the level name. An
// event that is no checkpoint writes an empty string, clearing what an earlier battle left there.
void BattleEvent::StartBattle() {
    const Node* n = node();
    BattleHandOver::missionNode() = n ? n->object()->name() : std::string();
    BattleHandOver::missionEvent() = object()->name();
    BattleHandOver::checkpoint() = isCheckpoint ? levelName : std::string();
    ConfigureBattle();
    engine::Log::Info("map: " + object()->name() + " starts the battle " + levelName);
    if (WorldMap* map = WorldMap::current()) map->LoadBattle(levelName);
    else BattleHandOver::StartBattle(levelName);
}

// Takes effect once per event object, which lets Victory call it both before and after its wait.
void BattleEvent::ProcessComplete() {
    if (processed_) return;
    processed_ = true;
    CompleteEvent(*this, stayEnabled, enableNodes, enableEvents);
}

engine::Routine BattleEvent::ProcessNotification(const GameData::Json& notification) {
    const BattleRules::BattleResult result = BattleRules::ReadResult(notification);
    engine::Routine settle = result.win ? Victory() : Defeat(result);
    co_yield std::move(settle);
}

engine::Routine BattleEvent::Victory() {
    engine::Log::Info("map: " + object()->name() + " was won");
    if (GameData::Save* save = CurrentSave()) {
        if (shouldResetEvents()) {
            GameData::Json& variables = save->Variables().Data();
            variables.erase(std::string(DungeonEventsWaitKey));
            variables.erase(std::string(RandomEventsWaitKey));
        }
        save->Progress().consecutiveLosses = 0;
    }
    const engine::Ref<BattleEvent> self(this);
    // Reset before the hook, which may set it to put off completion. With false, the event
    // completes at once and the call after the wait does nothing; with true, a hook that waits has
    // completion run after its wait, and one that returns a null handle leaves it undone here.
    processManual = false;
    const engine::WaitHandle hook = RunHook(onComplete, *this);
    if (!processManual) ProcessComplete();
    if (!hook.null()) {
        co_yield hook;
        if (BattleEvent* e = self.get()) e->ProcessComplete();
    }
    if (GameData::Save* save = CurrentSave()) save->Store();
}

engine::Routine BattleEvent::Defeat(BattleRules::BattleResult result) {
    engine::Log::Info("map: " + object()->name() + " was lost in round " + std::to_string(result.round));
    const engine::Ref<BattleEvent> self(this);
    bool fallbackAccepted = false;
    if (GameData::Save* save = CurrentSave()) {
        GameData::Progress& progress = save->Progress();
        const BattleRules::LossStep step = BattleRules::CountLoss(progress.difficulty(), progress.consecutiveLosses,
                                                                  progress.difficultyFallbackSkipped);
        // The new streak is written before the question opens, so it is kept whatever the answer.
        progress.consecutiveLosses = step.consecutiveLosses;
        if (step.offerFallback) {
            // Lives in the routine's frame, so the pointer given to WatchAnswer stays valid across
            // the wait.
            bool yes = false;
            const std::string question = VoTech::Localization::GetMessage(DifficultyFallbackMessage);
            engine::Routine watch = WatchAnswer(
                engine::Ref<VoTech::PromptPopup>(VoTech::PromptPopup::Create(MapWindows::PopupZ, question, 0)), &yes);
            co_yield std::move(watch);
            // The save may have been replaced while the question was open.
            if (GameData::Save* now = CurrentSave()) {
                if (yes) {
                    fallbackAccepted = true;
                    // A yes lowers the difficulty by one, for example from 2 to 1; a no only
                    // raises the count of skipped offers that CountLoss reads at the next defeat.
                    now->Progress().SetDifficulty(now->Progress().difficulty() - 1);
                    engine::Log::Info("map: the difficulty falls to " + std::to_string(now->Progress().difficulty()));
                } else {
                    ++now->Progress().difficultyFallbackSkipped;
                }
            }
        }
    }
    // Gathered after the question, so the messages take account of the answer and of the save
    // current by now.
    BattleRules::DefeatFacts facts;
    facts.fallbackAccepted = fallbackAccepted;
    facts.result = result;
    if (GameData::Save* save = CurrentSave()) {
        const GameData::Player& player = save->Player();
        facts.armyFull = BattleRules::ArmyIsFull(Fills(player), player.SlotCount());
        facts.heroGold = player.gold();
    }
    const BattleRules::DefeatMessages messages = BattleRules::ChooseDefeatMessages(facts);
    // Each alert must close before the next one opens.
    for (std::string_view id : messages.messages) {
        engine::Log::Info("map: " + std::string(id));
        const engine::WaitHandle closed = ShowAlert(VoTech::Localization::GetMessage(id));
        co_yield closed;
    }
    if (messages.compensation > 0) {
        // Paid before the alert opens, so the gold does not depend on the alert being closed.
        if (GameData::Save* save = CurrentSave()) save->Player().AddGold(messages.compensation);
        engine::Log::Info("map: the battle pays " + std::to_string(messages.compensation) + " gold");
        const engine::WaitHandle closed =
            ShowAlert(VoTech::Localization::GetMessageFormat(BattleRules::GoldCompensation, messages.compensation));
        co_yield closed;
    }
    BattleEvent* e = self.get();
    if (!e) co_return;
    // The hero is moved only if still on this event, and before the save is stored, so the stored
    // state includes the step back.
    if (HeroStandsOn(*e)) StepBackHero();
    if (GameData::Save* save = CurrentSave()) save->Store();
}

}  // namespace Kestrava
