// The rules of the arena's finish screen, over plain values: the rank a run reached, the next run's gold
// bonus, the record table against the three rivals and the line a new record takes over, the score counting
// up with the rank stepping beside it, the new record's cross-fade, and when the screen reports the score or
// asks the player to sign in to the game service.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Kestrava::Arena::Finish {

inline constexpr std::string_view SceneName = "arena_finish";
inline constexpr std::string_view LeaderboardName = "arena";
inline constexpr std::string_view AuthenticateRequestedKey = "Arena.AuthenticateRequested";
inline constexpr std::int32_t TopRank = 10;
// Seconds of counting per rank (rank + 1 of them in all).
inline constexpr float RankAnimationTime = 0.35f;
inline constexpr float CrossFadeTime = 0.5f;

// The rivals of the record table, best first: the message key of each one's name and score.
struct Rival {
    std::string_view title;
    std::int32_t score = 0;
};
inline constexpr std::array<Rival, 3> Rivals{{
    {"Creatures.GuardianSnowSigurd.Title", 4500},
    {"Creatures.MageArakin.Title", 3000},
    {"Creatures.MercenaryFromm.Title", 1000},
}};

// The top rank for a won run, else the number of waves won.
std::int32_t RankOf(bool won, std::int32_t wavesWon);
// The gold the next run starts with: 50 per rank.
std::int32_t GoldBonusFor(std::int32_t rank);
// The number beside the rank's word: 10 for rank 1 down to 1 for the top rank; none at rank 0 (the word
// stands alone).
std::optional<std::int32_t> RankNumber(std::int32_t rank);

// One line of the record table.
struct RecordLine {
    std::int32_t number = 0;  // the line's place, from 1
    bool mine = false;        // the player's record ("Arena.YourRecord")
    std::string_view title;   // a rival's message key; empty on the player's line and the template line
    std::int32_t value = 0;
    bool templateTexts = false;  // the fourth line when there is no record yet: the template's own texts
    bool operator==(const RecordLine&) const = default;
};
struct RecordTable {
    std::vector<RecordLine> lines;
    // The line a new record cross-fades over, when any.
    std::optional<std::size_t> chosen;
};
// The table for the best score before this run: the player's record takes the place of the first rival it
// reaches (that rival is not listed); a record below all three comes fourth, or the template line stands
// there when there is no record. The chosen line is the first one the run's score beats, or equals on a
// rival's line; the fourth line is chosen when the run's score beats the record.
RecordTable BuildRecordTable(std::int32_t oldRecord, std::int32_t runScore);

// The count-up `elapsed` seconds in: the score shown and the rank reached so far.
struct CountUp {
    std::int32_t score = 0;
    std::int32_t rank = 0;
    bool operator==(const CountUp&) const = default;
};
float CountUpDuration(std::int32_t rank);
CountUp CountUpAt(float elapsed, std::int32_t rank, std::int32_t score);
// The new record's cross-fade starts once the score shown passes the old record.
constexpr bool StartsNewRecord(std::int32_t shown, std::int32_t oldRecord) { return shown > oldRecord; }

// The opacities of the new record's line and the line it replaces, `elapsed` seconds into the cross-fade.
struct CrossFade {
    float incoming = 0;
    float outgoing = 1;
    bool done = false;
};
CrossFade CrossFadeAt(float elapsed);

// The score goes to the leaderboard only when there is one and the player is signed in.
constexpr bool ReportsScore(std::int32_t score, bool signedIn) { return score > 0 && signedIn; }
// What the screen asks of the game service after a run: nothing for a score of 0 or a player signed in,
// otherwise an interactive sign-in the first time and a silent one afterwards.
enum class SignIn { None, Silent, Interactive };
SignIn SignInRequest(std::int32_t score, bool signedIn, bool requestedBefore);

// The exit button's x between its own and the removed share button's, rounded half to even.
float MiddleX(float a, float b);

}  // namespace Kestrava::Arena::Finish
