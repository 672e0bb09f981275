// The campaign's dungeons: rows of DungeonInfo, read from a content file. A dungeon is an object
// {"BaseLevel", "OncePerBattle", "EnterLimit", "Levels": [{"Units": [[kind, ...], ...], "MinLeadership",
// "MaxLeadership"}, ...]}; the file holds {"dungeons": [...]}. A level row with no enemy set (or sets that
// are not lists of names) is refused with a logged error, as is a value of the wrong kind; a dungeon keeps its
// place in the table (events name dungeons by index) even when none of its rows is left.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/data/record_json.h"
#include "model/data/tables.h"

namespace Kestrava {

class DungeonTable {
public:
    static constexpr std::string_view ContentPath = "Tome 1/WorldMap/Dungeons";
    // The most dungeons, level rows, sets and kinds per set read; more are refused.
    static constexpr std::size_t MaxEntries = 256;

    // The rows of a document; `source` names it in the messages.
    static std::vector<GameData::DungeonInfo> Read(const GameData::Json& document, std::string_view source);
    // The hero's dungeon table when the book gives him one, else the campaign's content file (read once per
    // run; none when it is missing).
    static std::span<const GameData::DungeonInfo> Current();
    // Row `index` of the current table; none when there is no such row.
    static const GameData::DungeonInfo* Find(std::int32_t index);
};

}  // namespace Kestrava
