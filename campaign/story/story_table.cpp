/*
 * Builds the first chapter's rows and works out the message keys of any row from its name, its
 * line count and its effects. Keys are not stored: KeyPrefix turns the name into a prefix, LineKey
 * numbers the lines from 1, and TextKey goes on after the last line. Adding or removing a line
 * therefore moves the key of every text the row's effects show. The chapters' tables are joined by
 * AllStoryRoutines, which hands out pointers to the rows themselves.
 */
#include "campaign/story/story_table.h"

#include <array>

#include "campaign/story/story_rows.h"

namespace Kestrava {

namespace {

// No tag is the beginning of another, so the order in which KeyPrefix tries them does not matter.
constexpr std::array<std::string_view, 5> kTags{"S1", "H2", "S2", "H3", "S3"};

// A count of zero or less adds nothing. The portrait is kept as a view, so its characters must
// outlive the line, as string literals do.
void Add(std::vector<StoryLine>& lines, StoryLineKind kind, std::string_view portrait, int count) {
    for (int i = 0; i < count; ++i) lines.push_back({kind, portrait});
}

}  // namespace

// KeysOf gives a key only to the kinds listed here. A new kind that shows a text of the routine's
// own must be added, or it gets no key; a kind listed without showing one would shift the keys
// after it.
bool StoryEffect::showsText() const {
    switch (kind) {
        case StoryEffectKind::Join:
        case StoryEffectKind::Spell:
        case StoryEffectKind::Item:
        case StoryEffectKind::Gold:
        case StoryEffectKind::Bonus:
        case StoryEffectKind::Reward: return true;
        default: return false;
    }
}

void Left(std::vector<StoryLine>& lines, std::string_view portrait, int count) {
    Add(lines, StoryLineKind::Left, portrait, count);
}
void Right(std::vector<StoryLine>& lines, std::string_view portrait, int count) {
    Add(lines, StoryLineKind::Right, portrait, count);
}
void Narration(std::vector<StoryLine>& lines, int count) { Add(lines, StoryLineKind::Narration, {}, count); }

// The tag counts only right after "Chat" and is matched with its case. ChatS1SmithDeal leaves
// "S1SmithDeal" and gives "ChatS1.SmithDeal"; ChatSmith leaves "Smith", which starts with no tag,
// and gives "Chat.Smith".
std::string KeyPrefix(std::string_view name) {
    constexpr std::string_view chat = "Chat";
    if (!name.starts_with(chat)) return std::string(chat) + "." + std::string(name);
    std::string_view rest = name.substr(chat.size());
    for (std::string_view tag : kTags)
        if (rest.starts_with(tag))
            return std::string(chat) + std::string(tag) + "." + std::string(rest.substr(tag.size()));
    return std::string(chat) + "." + std::string(rest);
}

// "Chat.JoinScout.2" gives "Chat"; a key without a dot comes back whole. The result points into
// `key` and must not outlive its characters.
std::string_view MessageFileOf(std::string_view key) { return key.substr(0, key.find('.')); }

std::string LineKey(const StoryRoutine& routine, std::size_t n) {
    return KeyPrefix(routine.name) + "." + std::to_string(n);
}

// The 1 is there because lines count from 1 and texts from 0: JoinPeasant has 4 lines, so its text
// 0 has the key "Chat.JoinPeasant.5".
std::string TextKey(const StoryRoutine& routine, std::size_t k) {
    return LineKey(routine, routine.lines.size() + 1 + k);
}

std::vector<std::string> KeysOf(const StoryRoutine& routine) {
    std::vector<std::string> keys;
    for (std::size_t n = 1; n <= routine.lines.size(); ++n) keys.push_back(LineKey(routine, n));
    // One counter runs through both lists, so the texts after the dialogue go on from those before
    // it. Effects without a text do not advance it.
    std::size_t texts = 0;
    for (const auto* effects : {&routine.before, &routine.after})
        for (const StoryEffect& effect : *effects)
            if (effect.showsText()) keys.push_back(TextKey(routine, texts++));
    return keys;
}

std::string PortraitSprite(std::string_view portrait) { return "face_" + std::string(portrait); }

namespace {

using namespace StoryRows;

std::vector<StoryRoutine> MakeFirstChapter() {
    std::vector<StoryRoutine> t;
    t.push_back({"ChatIntro", false, Lines().L(Hero).all, {}, {ArrowOn("1_1")}});
    // The row takes its event because ArrowOff works on the node of the event that started the
    // routine.
    t.push_back({"JoinPeasant",
                 true,
                 Lines().R("peasant").L(Hero).R("peasant").L(Hero).all,
                 {ArrowOff()},
                 {Achievement("first_follower"), Join(7, "Peasant"), ArrowOn("2")}});
    t.push_back({"ChatFirstWolves", true, Lines().L("peasant").L(Hero).all, {ArrowOff()}, {}});
    t.push_back({"JoinArcher",
                 false,
                 Lines().R("archer").L(Hero).R("archer").L("peasant").L(Hero).R("archer").all,
                 {},
                 {Join(5, "Archer")}});
    t.push_back({"ChatRobber", false, Lines().R("bandit").L("peasant").L(Hero).R("bandit").all, {}, {}});
    // Five lines, then a flag that uses no key, so the reward's text is "Chat.ArcherSpecial.6".
    t.push_back({"ChatArcherSpecial",
                 false,
                 Lines().N().R("captive", 2).L(Hero).R("captive").all,
                 {},
                 {{E::Flag, "ArcherSpecialEnabled"}, {E::Reward, "power_shot"}}});
    t.push_back({"ChatSmith", false, Lines().R("smith", 2).L(Hero).all, {}, {}});
    t.push_back({"JoinScout", false, Lines().R("scout", 2).L(Hero).R("scout").all, {}, {Join(3, "Scout")}});
    t.push_back(
        {"ChatArcherBlockpost", false, Lines().R("archer_vagabond", 2).L(Hero).R("archer_vagabond").all, {}, {}});
    t.push_back({"ChatShopFirst", false, Lines().R("archer").R("peasant").L(Hero).all, {}, {}});
    t.push_back({"ChatAttackPlus1", false, Lines().N().all, {}, {}});
    t.push_back({"ChatBountyhunter",
                 false,
                 Lines().R("archer_bandit").L(Hero).R("archer_bandit").L(Hero).R("archer_bandit", 2).all,
                 {},
                 {}});
    t.push_back({"ChatShopBlacksmith", false, Lines().N().R("peasant_2", 3).L(Hero).all, {}, {}});
    t.push_back({"ChatBossBegin", false, Lines().R("mercenary").L(Hero).all, {}, {}});
    // The achievement stands before the dialogue, so it is applied even if the routine is cut off
    // while the lines are being read; the arena's opening is not.
    t.push_back({"ChatBossEnd",
                 false,
                 Lines().R("mercenary", 2).L(Hero, 2).all,
                 {Achievement("fromm_dead")},
                 {{E::ArenaOpens}}});
    t.push_back(
        {"ChatS1JoinPeasantWolf", false, Lines().R("peasant").L(Hero).R("peasant").all, {}, {Join(1, "Peasant")}});
    t.push_back({"ChatS1GoblinHideTreasure", false, Lines().R("goblin", 2).all, {}, {}});
    t.push_back({"ChatS1GoblinHideTreasureOutro", false, Lines().R("goblin").all, {}, {}});
    t.push_back({"ChatS1Treasure", false, Lines().L(Hero).L("peasant").all, {}, {Gold(100)}});
    t.push_back({"ChatS1RobbersOnScouts", false, Lines().R("bandit", 2).all, {}, {}});
    t.push_back({"ChatS1ScoutSpecial", false, Lines().R("scout", 2).all, {}, {}});
    t.push_back({"ChatS1SmithDeal", false, Lines().R("smith", 2).all, {}, {}});
    t.push_back({"ChatS1ArcherShop", false, Lines().R("archer", 2).all, {}, {}});
    return t;
}

}  // namespace

// The table is built at the first call and then stays unchanged until the program ends, so the
// span and pointers to its rows remain valid.
std::span<const StoryRoutine> FirstChapter() {
    static const std::vector<StoryRoutine> table = MakeFirstChapter();
    return table;
}

// Rows come in chapter order, then in table order. The pointers lead into the chapters' own
// tables, not to copies.
std::vector<const StoryRoutine*> AllStoryRoutines() {
    std::vector<const StoryRoutine*> all;
    for (const auto chapter : {FirstChapter(), SecondChapter(), ThirdChapter()})
        for (const StoryRoutine& r : chapter) all.push_back(&r);
    return all;
}

}  // namespace Kestrava
