// The story as data: each routine is a row of lines (who speaks, on which side, or narration) and of effects
// before the dialogue box opens and after it has closed. StoryRunner plays any row; the campaign's script
// registers its rows under their names. A row's message keys follow from its name and its line count, so the
// texts are checked against the table, in every language:
//
// - "Chat" + tag + Name uses "Chat" + tag + "." + Name + ".n" (tags S1, H2, S2, H3, S3 name the chapter's side
//   stories and heroes; no tag is the first chapter's main story), in the message file before the first ".";
//   a routine whose name does not begin with "Chat" (the first chapter's joins) uses "Chat." + its whole name.
// - Line n uses key n from 1; the effects that show a text use the keys after the last line, in order.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/data/player_types.h"

namespace Kestrava {

enum class StoryLineKind { Left, Right, Narration };

struct StoryLine {
    StoryLineKind kind = StoryLineKind::Narration;
    std::string_view portrait;  // the short name: the sprite is "face_" + it
};

enum class StoryEffectKind {
    Join,           // `amount` creatures of class `name` join, with their window
    Spell,          // the hero learns spell `name`
    Item,           // the hero finds item `name`
    Gold,           // `amount` gold, stored, with the chest's window
    Bonus,          // +1 to `attribute`, stored, with the picture `name`'s window
    Achievement,    // reported complete, no window
    ArrowOff,       // the tutorial arrow of the starting event's node goes off
    ArrowOn,        // node `name`'s tutorial arrow comes on
    Flag,           // story variable `name` set true, stored, the story achievements checked again; no window
    Reward,         // the reward window with the picture `name` of the script's reward bundle
    ArenaOpens,     // the arena opens (with its message, once) and the rating prompt is asked for; not in the
                    // edition that holds every campaign
    EventOff,       // node `name`'s event `event` is switched off; a map without it logs their names
    GameCompleted,  // the last boss's achievement, those of the lowest difficulty played, the book marked
                    // completed in the preferences; no window
};

struct StoryEffect {
    StoryEffectKind kind = StoryEffectKind::Achievement;
    std::string_view name;
    std::int32_t amount = 0;
    GameData::PlayerAttribute attribute = GameData::PlayerAttribute::Attack;
    std::string_view event;  // EventOff's event

    // Whether the effect shows a text of the routine's own keys.
    bool showsText() const;
};

// A routine without lines opens no dialogue box: it applies its effects and ends.
struct StoryRoutine {
    std::string_view name;
    bool takesEvent = false;  // started by a node event that passes itself
    std::vector<StoryLine> lines;
    std::vector<StoryEffect> before;
    std::vector<StoryEffect> after;
};

// Line builders: `count` lines in a row of the same kind and speaker.
void Left(std::vector<StoryLine>& lines, std::string_view portrait, int count = 1);
void Right(std::vector<StoryLine>& lines, std::string_view portrait, int count = 1);
void Narration(std::vector<StoryLine>& lines, int count = 1);

// "Chat.Robber" for ChatRobber, "ChatS1.Treasure" for ChatS1Treasure, "Chat.JoinScout" for JoinScout.
std::string KeyPrefix(std::string_view routineName);
// The message file a key is read from: its part before the first ".".
std::string_view MessageFileOf(std::string_view key);
// Every key a routine uses: its lines' in order, then its texts'.
std::vector<std::string> KeysOf(const StoryRoutine& routine);
// The key of line n (from 1), or of the routine's k-th text (from 0).
std::string LineKey(const StoryRoutine& routine, std::size_t n);
std::string TextKey(const StoryRoutine& routine, std::size_t k);
// The sprite of a speaker.
std::string PortraitSprite(std::string_view portrait);

// The first chapter's 23 routines, the second's 30 and the third's 38, each in the script's order.
std::span<const StoryRoutine> FirstChapter();
std::span<const StoryRoutine> SecondChapter();
std::span<const StoryRoutine> ThirdChapter();
// Every chapter's routines written so far.
std::vector<const StoryRoutine*> AllStoryRoutines();

}  // namespace Kestrava
