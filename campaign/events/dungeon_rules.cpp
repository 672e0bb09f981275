/*
 * Answers questions about a dungeon from its table row and the values passed in; only DrawSet
 * reaches outside, to the global random source.
 */
#include "campaign/events/dungeon_rules.h"

#include "engine/core/random.h"

namespace Kestrava::DungeonRules {

std::int32_t DrawSet(std::int32_t setCount, std::int32_t lastSetIndex) {
    if (setCount <= 0) return -1;
    if (setCount < 2 || lastSetIndex < 0 || lastSetIndex >= setCount) return engine::Random::Range(0, setCount);
    // Draws from one value fewer and steps over the last set, so a single draw is enough. With 4
    // sets and a last index of 1, the draw gives 0, 1 or 2, which become 0, 2 and 3.
    const std::int32_t r = engine::Random::Range(0, setCount - 1);
    return r < lastSetIndex ? r : r + 1;
}

const GameData::DungeonLevelInfo* LevelFor(const GameData::DungeonInfo& dungeon, std::int32_t heroLevel) {
    if (dungeon.Levels.empty()) return nullptr;
    return &dungeon.Levels[static_cast<std::size_t>(dungeon.GetDungeonForLevel(heroLevel))];
}

bool IsEmpty(const GameData::DungeonInfo& dungeon, bool dungeonEventsWait) {
    return dungeon.OncePerBattle && dungeonEventsWait;
}

bool IsCleaned(const GameData::DungeonInfo& dungeon, std::int32_t enterCount) {
    return dungeon.EnterLimit > 0 && enterCount >= dungeon.EnterLimit;
}

bool IconFollowsRules(const GameData::DungeonInfo& dungeon) { return dungeon.OncePerBattle || dungeon.EnterLimit > 0; }

float IconOpacity(const GameData::DungeonInfo& dungeon, bool dungeonEventsWait, std::int32_t enterCount) {
    // Empty and cleaned both hide the icon, so their order does not matter here.
    if (IsEmpty(dungeon, dungeonEventsWait)) return 0;
    return IsCleaned(dungeon, enterCount) ? 0.0f : 1.0f;
}

}  // namespace Kestrava::DungeonRules
