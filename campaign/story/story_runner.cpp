/*
 * Plays one row of the story tables as a routine: its first effects, its chat line by line, then
 * its last effects. ApplyStoryEffect turns each effect into a change on the save, the map stage or
 * the script, and returns either a routine to wait for, when a window shows, or an empty one. The
 * script, the event and the chat are held as Refs, because they may go while a routine waits.
 */
#include "campaign/story/story_runner.h"

#include <string>

#include "campaign/map/node.h"
#include "campaign/map/node_event.h"
#include "campaign/story/book_completion.h"
#include "campaign/story/story_stage.h"
#include "campaign/story/story_table.h"
#include "campaign/story/world_map_script.h"
#include "engine/core/log.h"
#include "framework/localization/localization.h"
#include "model/achievements/achievement_helper.h"
#include "model/saves/save.h"
#include "shell/chat/chat_base.h"

namespace Kestrava {

namespace {

constexpr std::string_view ArrowScript = "TutorialArrow";
constexpr std::string_view ArenaMessage = "Arena.AvailableMessage";
constexpr std::string_view ChestPicture = "chest";
// The only event the story switches off is the notice of the gate that the factory's blast unlocks.
constexpr std::string_view LockedGateMissing = "Locked gate node not found!!!";

engine::WaitHandle Speak(ChatBase& chat, const StoryLine& line, const std::string& text) {
    switch (line.kind) {
        case StoryLineKind::Left: return chat.SpeakLeft(PortraitSprite(line.portrait), text, 0);
        case StoryLineKind::Right: return chat.SpeakRight(PortraitSprite(line.portrait), text, 0);
        // Narration leaves the switch to reach the call without a portrait, which also covers a
        // value outside the enum.
        case StoryLineKind::Narration: break;
    }
    return chat.SpeakEmpty(text, 0);
}

// The routine runs on the script's component, so `script` lives while it does.
engine::Routine Play(engine::Ref<WorldMapScript> owner, const StoryRoutine* row, engine::Ref<NodeEvent> event) {
    engine::Log::Info("story: " + std::string(row->name) + " begins");
    // Counts only the effects that show a text, and runs on from the first list into the second.
    // With a silent achievement before the lines and a spell after them, the spell takes text 0.
    std::size_t texts = 0;
    const auto apply = [&](const StoryEffect& effect) {
        const std::string text =
            effect.showsText() ? VoTech::Localization::GetMessage(TextKey(*row, texts++)) : std::string();
        return ApplyStoryEffect(*owner, effect, text, event.get());
    };
    // An effect done at once returns an empty routine, which tests false, so it costs no frame;
    // the others are waited for one after another, so their windows never overlap.
    for (const StoryEffect& effect : row->before)
        if (engine::Routine step = apply(effect)) co_yield std::move(step);
    if (!row->lines.empty()) {
        engine::Ref<ChatBase> chat(owner->stage().OpenChat());
        // Text keys count lines from 1 and the vector from 0, so text 1 goes with lines[0]. The
        // chat is tested anew for each line: if it goes midway, the remaining lines are skipped
        // but the last effects are still applied.
        for (std::size_t n = 1; n <= row->lines.size(); ++n) {
            const std::string text = VoTech::Localization::GetMessage(LineKey(*row, n));
            if (ChatBase* box = chat.get()) co_yield Speak(*box, row->lines[n - 1], text);
        }
        // Waiting for the close keeps the reward windows from opening over the chat.
        if (ChatBase* box = chat.get()) co_yield box->Close();
    }
    for (const StoryEffect& effect : row->after)
        if (engine::Routine step = apply(effect)) co_yield std::move(step);
    engine::Log::Info("story: " + std::string(row->name) + " ends");
}

engine::Routine OpenArena(engine::Ref<WorldMapScript> script) {
    // In the omnibus edition nothing happens, not even the request for a rating.
    if (!script || script->stage().OmnibusEdition()) co_return;
    if (!script->stage().ArenaAvailable()) {
        // Marked before the message is shown, so the arena stays open even if the wait is cut
        // short, and a second run skips the message.
        script->stage().SetArenaAvailable();
        engine::Log::Info("story: the arena is open, and its message shows");
        co_yield script->stage().ShowMessage(VoTech::Localization::GetMessage(ArenaMessage));
    }
    // Tested again because the script may have gone while the message was up. The request comes
    // whether or not the arena was already open.
    if (script) script->stage().AskForRating();
}

// Wraps a handle so that each kind of effect can return a routine; a null handle ends it at once
// instead of waiting on nothing.
engine::Routine Wait(engine::WaitHandle handle) {
    if (!handle.null()) co_yield handle;
}

}  // namespace

// Only the row's address is kept, so the row must outlive the routine; the chapters' static tables
// do.
engine::Routine PlayStory(WorldMapScript& script, const StoryRoutine& row, NodeEvent* event) {
    return Play(engine::Ref<WorldMapScript>(&script), &row, engine::Ref<NodeEvent>(event));
}

engine::Routine ApplyStoryEffect(WorldMapScript& script, const StoryEffect& effect, const std::string& text,
                                 NodeEvent* event) {
    StoryStage& stage = script.stage();
    GameData::Save* save = GameData::Save::Current();
    switch (effect.kind) {
        case StoryEffectKind::Join: return Wait(script.JoinCommon(std::string(effect.name), effect.amount, text));
        case StoryEffectKind::Spell: return Wait(script.AddSpell(std::string(effect.name), text));
        case StoryEffectKind::Item: return Wait(script.AddItem(std::string(effect.name), text));
        case StoryEffectKind::Gold:
            // The gold is stored before the window opens, so closing the game during the window
            // does not lose it. Without a save nothing is added, yet the window still shows.
            if (save) {
                save->Player().AddGold(effect.amount);
                save->Store();
            }
            return Wait(stage.ShowReward(text, script.attributeRewardsBundle, std::string(ChestPicture), ""));
        case StoryEffectKind::Bonus:
            if (save) {
                auto& bonuses = save->Player().AttributeBonuses();
                // Adds to what is there, so playing the row twice gives 2.
                bonuses.Set(effect.attribute, bonuses.Get(effect.attribute) + 1);
                save->Store();
            }
            return Wait(stage.ShowReward(text, script.attributeRewardsBundle, std::string(effect.name), ""));
        // Shows the picture and text alone and changes nothing in the save.
        case StoryEffectKind::Reward:
            return Wait(stage.ShowReward(text, script.attributeRewardsBundle, std::string(effect.name), ""));
        case StoryEffectKind::Achievement: stage.ReportAchievement(std::string(effect.name)); break;
        case StoryEffectKind::ArrowOff:
            // An event's node without an arrow is passed over.
            if (event && event->node()) stage.SetScriptEnabled(event->node()->name(), std::string(ArrowScript), false);
            break;
        case StoryEffectKind::ArrowOn:
            if (!stage.SetScriptEnabled(std::string(effect.name), std::string(ArrowScript), true))
                engine::Log::Warning("story: the map has no node " + std::string(effect.name) +
                                     " with a tutorial arrow to switch on");
            break;
        case StoryEffectKind::Flag:
            if (save) {
                save->Variables().Data()[std::string(effect.name)] = true;
                save->Store();
            }
            // Runs after the flag is set, so that the check can take it into account.
            AchievementHelper::CheckVariables();
            break;
        case StoryEffectKind::ArenaOpens: return OpenArena(engine::Ref<WorldMapScript>(&script));
        case StoryEffectKind::EventOff:
            if (!stage.SetEventEnabled(std::string(effect.name), std::string(effect.event), false))
                engine::Log::Error(std::string(LockedGateMissing) + " (node " + std::string(effect.name) + ", event " +
                                   std::string(effect.event) + ")");
            break;
        case StoryEffectKind::GameCompleted:
            // The reporter holds the stage by reference, which is enough because CompleteBook
            // calls it only before returning.
            Tome1::CompleteBook([&stage](const std::string& id) { stage.ReportAchievement(id); });
            break;
    }
    // Reached by the effects that open no window; the empty routine tells Play to go straight on.
    return {};
}

}  // namespace Kestrava
