/*
 * Computes what the finish screen shows as plain values, without keeping state. The animation
 * functions take the time elapsed since the start instead of a step, so a long frame skips ahead
 * without gathering error, and times past the end give the exact final values.
 */
#include "arena/screens/arena_finish_rules.h"

#include <algorithm>
#include <cmath>

#include "framework/easings.h"
#include "framework/vo_utilities.h"
#include "model/saves/arena_session.h"

namespace Kestrava::Arena::Finish {

std::int32_t RankOf(bool won, std::int32_t wavesWon) { return won ? TopRank : std::clamp(wavesWon, 0, TopRank); }

std::int32_t GoldBonusFor(std::int32_t rank) {
    return std::clamp(rank, 0, TopRank) * GameData::ArenaSession::GoldBonusPerRank;
}

std::optional<std::int32_t> RankNumber(std::int32_t rank) {
    if (rank <= 0) return std::nullopt;
    // Rank 3 gives 8, and a rank above the top is treated as the top and gives 1.
    return TopRank + 1 - std::min(rank, TopRank);
}

RecordTable BuildRecordTable(std::int32_t oldRecord, std::int32_t runScore) {
    RecordTable table;
    std::optional<std::size_t> place;
    // Rivals are sorted from the best down, so the first one not above the record is the one it
    // displaces. A record of 3200 takes the second line, giving 4500, 3200, 1000.
    for (std::size_t i = 0; i < Rivals.size() && !place; ++i)
        if (Rivals[i].score <= oldRecord) place = i;
    for (std::size_t j = 0; j < Rivals.size(); ++j) {
        RecordLine line;
        line.number = static_cast<std::int32_t>(j) + 1;
        if (place == j) {
            line.mine = true;
            line.value = oldRecord;
        } else {
            line.title = Rivals[j].title;
            line.value = Rivals[j].score;
        }
        table.lines.push_back(line);
        // The first match is kept. A run of 3000 against a record of 1200 ties the second line, a
        // rival's, and chooses it; tying the player's own line is no new record.
        if (!table.chosen && (runScore > line.value || (runScore == line.value && !line.mine))) table.chosen = j;
    }
    if (!place) {
        RecordLine line;
        line.number = static_cast<std::int32_t>(Rivals.size()) + 1;
        if (oldRecord > 0) {
            line.mine = true;
            line.value = oldRecord;
        } else {
            line.templateTexts = true;
        }
        table.lines.push_back(line);
        // Reached with nothing chosen when the run is below all three rivals: a run of 700 over a
        // record of 400 chooses index 3.
        if (!table.chosen && oldRecord < runScore) table.chosen = table.lines.size() - 1;
    }
    return table;
}

float CountUpDuration(std::int32_t rank) {
    return static_cast<float>(std::clamp(rank, 0, TopRank) + 1) * RankAnimationTime;
}

CountUp CountUpAt(float elapsed, std::int32_t rank, std::int32_t score) {
    rank = std::clamp(rank, 0, TopRank);
    const float total = CountUpDuration(rank);
    if (elapsed >= total) return {score, rank};
    const float a = VoTech::Easings::easeInOutSine(0, 1, std::max(elapsed, 0.0f) / total);
    CountUp at;
    at.score = VoTech::VoUtilities::LerpInt(0, score, a);
    // The product equals `a` times rank + 1: at rank 4 the count lasts 1.75 seconds, and halfway
    // the value is 2.5, so rank 2 shows. The minimum keeps the last stretch at the final rank.
    at.rank = std::min(static_cast<std::int32_t>(std::floor(a * total / RankAnimationTime)), rank);
    return at;
}

CrossFade CrossFadeAt(float elapsed) {
    if (elapsed >= CrossFadeTime) return {1, 0, true};
    const float t = std::max(elapsed, 0.0f) / CrossFadeTime;
    return {t, 1 - t, false};
}

SignIn SignInRequest(std::int32_t score, bool signedIn, bool requestedBefore) {
    if (score <= 0 || signedIn) return SignIn::None;
    return requestedBefore ? SignIn::Silent : SignIn::Interactive;
}

float MiddleX(float a, float b) { return std::nearbyint((a + b) / 2); }

}  // namespace Kestrava::Arena::Finish
