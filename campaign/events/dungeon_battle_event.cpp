/*
 * Wraps an ordinary battle in a dungeon's entry question, closing rules and enemy draw. Firing
 * asks, checks the rules and only then runs the base firing, while ConfigureBattle fills the
 * shared DungeonSession with the drawn set and its army. When a victory comes back, the set's
 * index is copied from the session into the event's record, so the session must not be refilled in
 * between. That record and the save's wait flag then decide the next refusal and the icon's
 * opacity.
 */
#include "campaign/events/dungeon_battle_event.h"

#include <algorithm>
#include <cctype>

#include "battle/stack_builders.h"
#include "campaign/events/battle_rules.h"
#include "campaign/events/dungeon_rules.h"
#include "campaign/events/dungeon_table.h"
#include "campaign/events/event_hooks.h"
#include "campaign/map/world_map_opacity_controller.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/localization/localization.h"
#include "model/catalogue/creature_metadata.h"
#include "model/saves/save.h"
#include "render/sprites/sprite.h"

namespace Kestrava {
namespace {

// A value that is missing, of another type or out of range gives the fallback, not a clamped
// number: an unusable last set index reads as -1 and an unusable entry count as 0.
std::int32_t RecordInt(const GameData::Json* record, std::string_view key, std::int32_t fallback) {
    if (!record || !record->is_object()) return fallback;
    auto it = record->find(key);
    if (it == record->end() || !it->is_number_integer()) return fallback;
    const auto v = it->get<std::int64_t>();
    return v < INT32_MIN || v > INT32_MAX ? fallback : static_cast<std::int32_t>(v);
}

bool DungeonEventsWait() {
    GameData::Save* save = GameData::Save::Current();
    return save && save->Variables().GetFlag(BattleEvent::DungeonEventsWaitKey);
}

std::int32_t HeroLevel() {
    const GameData::Player* hero = GameData::Player::Current();
    return hero ? hero->level() : 0;
}

}  // namespace

void DungeonBattleEvent::Fields(engine::FieldSet& f) {
    BattleEvent::Fields(f);
    f("dungeonIndex", dungeonIndex)("welcomePrompt", welcomePrompt);
}

void DungeonBattleEvent::Awake() {
    // The base makes the danger icon, so it has to run before the icon is fetched below.
    BattleEvent::Awake();
    const GameData::DungeonInfo* info = dungeon();
    VoTech::VoSprite* icon = battleIcon();
    if (!info || !icon || !DungeonRules::IconFollowsRules(*info)) return;
    // The icon gets a controller of its own, chained to the one of the event's visuals, so that
    // the dungeon's rules can set its opacity without touching the other visuals.
    WorldMapOpacityController* fade = icon->object()->AddComponent<WorldMapOpacityController>();
    icon->opacityController = engine::Ref<VoTech::VoOpacityController>(fade);
    if (VoTech::VoOpacityController* parent = visuals.get())
        fade->opacityController = engine::Ref<VoTech::VoOpacityController>(parent);
    battleIconOpacity_ = engine::Ref<VoTech::VoOpacityController>(fade);
}

const GameData::DungeonInfo* DungeonBattleEvent::dungeon() const { return DungeonTable::Find(dungeonIndex); }

std::int32_t DungeonBattleEvent::enterCount() const { return RecordInt(config(), EnterCountKey, 0); }

// The power comes from the level row for the hero's present level, so it changes as the hero
// rises; the `battlePower` field plays no part. Without a level row it is 0.
float DungeonBattleEvent::GetBattlePower() const {
    const GameData::DungeonInfo* info = dungeon();
    const GameData::DungeonLevelInfo* level = info ? DungeonRules::LevelFor(*info, HeroLevel()) : nullptr;
    return level ? level->CalculateAveragePower() : 0.0f;
}

void DungeonBattleEvent::RefreshIcon() {
    BattleEvent::RefreshIcon();
    const GameData::DungeonInfo* info = dungeon();
    if (!info || !DungeonRules::IconFollowsRules(*info)) return;
    if (VoTech::VoOpacityController* fade = battleIconOpacity_.get())
        fade->SetOpacity(DungeonRules::IconOpacity(*info, DungeonEventsWait(), enterCount()));
}

void DungeonBattleEvent::BindPlayerEvents(GameData::Player& player) {
    BattleEvent::BindPlayerEvents(player);
    // The level row follows the hero's level.
    playerConnections_.push_back(player.LevelChanged.Listen({this, &DungeonBattleEvent::OnPlayerChanged}));
}

bool DungeonBattleEvent::ConfigureDungeonBattle(std::int32_t index, const GameData::Json* config) {
    // Cleared before the checks, so that a false return leaves nothing of an earlier dungeon in
    // the session.
    DungeonSession::Clear();
    const GameData::DungeonInfo* info = DungeonTable::Find(index);
    const GameData::DungeonLevelInfo* level = info ? DungeonRules::LevelFor(*info, HeroLevel()) : nullptr;
    if (!level || level->Units.empty()) return false;
    DungeonSession::dungeonIndex() = index;
    // There is at least one set here, so the draw cannot give -1 and the index is used below
    // without a check. Without a record the last index is -1, which leaves every set open.
    const std::int32_t set =
        DungeonRules::DrawSet(static_cast<std::int32_t>(level->Units.size()), RecordInt(config, LastSetIndexKey, -1));
    DungeonSession::setIndex() = set;
    std::vector<const GameData::CreatureMetadata*> army;
    for (const std::string& kind : level->Units[static_cast<std::size_t>(set)]) {
        const GameData::CreatureMetadata* creature = GameData::CreatureMetadata::Find(kind);
        if (!creature)
            engine::Log::Warning("dungeon " + std::to_string(index) + ": no creature kind " + kind +
                                 "; its stack stays out");
        // An unknown kind still adds a null entry, so the army keeps one entry for each kind of
        // the set and later stacks keep their positions. Code that reads the army has to expect
        // null.
        army.push_back(creature);
    }
    DungeonSession::enemyArmy() = std::move(army);
    DungeonSession::minLeadership() = level->MinLeadership;
    DungeonSession::maxLeadership() = level->MaxLeadership;
    return true;
}

void DungeonBattleEvent::ConfigureBattle() {
    if (!ConfigureDungeonBattle(dungeonIndex, config()))
        engine::Log::Error("map: " + object()->name() + " names dungeon " + std::to_string(dungeonIndex) +
                           ", which has no level row");
}

engine::Routine DungeonBattleEvent::Fire() {
    const engine::Ref<DungeonBattleEvent> self(this);
    const GameData::DungeonInfo* info = dungeon();
    // Checked before the question, so that the hero is not asked to enter a dungeon without an
    // enemy to fight.
    if (!info || info->Levels.empty()) {
        engine::Log::Error("map: " + object()->name() + " names dungeon " + std::to_string(dungeonIndex) +
                           ", which has no level row; the dungeon closes");
        SetEnabled(false);
        co_return;
    }
    // Kept in the routine's own frame, so its address stays valid while the question is open.
    bool yes = false;
    const std::string question = GameData::IsBlank(welcomePrompt) ? std::string(DefaultPrompt) : welcomePrompt;
    engine::Routine ask = AskYesNo(question, &yes);
    co_yield std::move(ask);
    DungeonBattleEvent* e = self.get();
    if (!e) co_return;
    if (!yes) {
        StepBack(*e);
        co_return;
    }
    // Looked up again, since the table in use may have changed while the question was open and the
    // earlier pointer belongs to the old one.
    info = e->dungeon();
    // Kept apart from the empty check because it wins when both hold: it picks the message and
    // closes the event.
    const bool cleaned = info && DungeonRules::IsCleaned(*info, e->enterCount());
    if (!info || cleaned || DungeonRules::IsEmpty(*info, DungeonEventsWait())) {
        engine::Routine refuse = e->Refuse(cleaned);
        co_yield std::move(refuse);
        co_return;
    }
    // The qualified name runs the base version; a plain call would start this routine again and
    // repeat the question.
    engine::Routine fire = e->BattleEvent::Fire();
    co_yield std::move(fire);
}

engine::Routine DungeonBattleEvent::Refuse(bool cleaned) {
    const engine::Ref<DungeonBattleEvent> self(this);
    const engine::WaitHandle closed =
        ShowAlert(VoTech::Localization::GetMessage(cleaned ? CleanedMessage : EmptyMessage));
    co_yield closed;
    DungeonBattleEvent* e = self.get();
    if (!e) co_return;
    // An empty dungeon stays enabled, since it opens again once the wait flag is cleared.
    if (cleaned) e->SetEnabled(false);
    StepBack(*e);
}

engine::Routine DungeonBattleEvent::ProcessNotification(const GameData::Json& stored) {
    // The result outlives the one the caller handed in, which may go while the message is open.
    const GameData::Json notification = stored;
    const engine::Ref<DungeonBattleEvent> self(this);
    const GameData::DungeonInfo* info = dungeon();
    if (BattleRules::ReadResult(notification).win && info) {
        // Written on a victory only: after a defeat the same set may be drawn again.
        if (GameData::Json* record = configW()) (*record)[std::string(LastSetIndexKey)] = DungeonSession::setIndex();
        if (info->OncePerBattle)
            if (GameData::Save* save = GameData::Save::Current()) save->Variables().SetFlag(DungeonEventsWaitKey, true);
        if (info->EnterLimit > 0) {
            // Victories are counted only under an entry limit. With a limit of 3 and 2 stored, the
            // count becomes 3, so the dungeon closes and says so before the base settles the
            // victory.
            const std::int32_t count = enterCount() == INT32_MAX ? INT32_MAX : enterCount() + 1;
            if (GameData::Json* record = configW()) (*record)[std::string(EnterCountKey)] = count;
            if (DungeonRules::IsCleaned(*info, count)) {
                SetEnabled(false);
                const engine::WaitHandle closed = ShowAlert(VoTech::Localization::GetMessage(CleanedMessage));
                co_yield closed;
            }
        }
    }
    if (!self.get()) co_return;
    engine::Routine settle = BattleEvent::ProcessNotification(notification);
    co_yield std::move(settle);
    // The base already sends the hero back after a defeat, so the position is checked to avoid a
    // second step; after a victory the hero may still be on the node.
    if (DungeonBattleEvent* e = self.get(); e && HeroStandsOn(*e)) StepBackHero();
}

}  // namespace Kestrava
