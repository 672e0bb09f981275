/*
 * Reads the dungeon list from JSON into rows and serves them by index. Reading goes on past bad
 * data: each level of the document logs what it refuses and hands the rest up, from enemy sets to
 * level rows to dungeons. Lookups go through Current, which prefers a table held by the hero and
 * otherwise loads the content file on first use and keeps the result.
 */
#include "campaign/events/dungeon_table.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "framework/singleton_containers.h"
#include "model/data/player.h"

namespace Kestrava {
namespace {

using GameData::Json;

// Carries the document's name, so that each message can give the source and the path of the entry
// at fault.
struct Reader {
    std::string_view source;

    void Error(const std::string& where, const std::string& problem) const {
        engine::Log::Error("dungeons " + std::string(source) + ": " + where + ": " + problem);
    }
    std::int32_t Int(const Json& o, const char* key, const std::string& where) const {
        auto it = o.find(key);
        // A missing key is a silent 0; only a value that is present but unusable is logged.
        if (it == o.end()) return 0;
        if (it->is_number_integer()) {
            const auto v = it->get<std::int64_t>();
            if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<std::int32_t>(v);
        }
        Error(where + "." + key, "not a 32-bit whole number; read as 0");
        return 0;
    }
    bool Bool(const Json& o, const char* key, const std::string& where) const {
        auto it = o.find(key);
        if (it == o.end()) return false;
        if (it->is_boolean()) return it->get<bool>();
        Error(where + "." + key, "not true or false; read as false");
        return false;
    }
    std::optional<GameData::DungeonLevelInfo> Level(const Json& o, const std::string& where) const {
        if (!o.is_object()) {
            Error(where, "not an object; the level row is refused");
            return std::nullopt;
        }
        GameData::DungeonLevelInfo level;
        level.MinLeadership = Int(o, "MinLeadership", where);
        level.MaxLeadership = Int(o, "MaxLeadership", where);
        auto units = o.find("Units");
        if (units != o.end() && units->is_array()) {
            // Sets past MaxEntries are left unread without a message, while a single set with more
            // kinds than that is refused with one.
            for (std::size_t s = 0; s < units->size() && s < DungeonTable::MaxEntries; ++s) {
                const Json& set = (*units)[s];
                const std::string at = where + ".Units[" + std::to_string(s) + "]";
                if (!set.is_array() || set.empty() || set.size() > DungeonTable::MaxEntries ||
                    !std::all_of(set.begin(), set.end(), [](const Json& k) { return k.is_string(); })) {
                    Error(at, "not a list of creature kinds; the set is refused");
                    // A refused set leaves no gap: if the second of three is refused, the third is
                    // kept at index 1. Set indices, also the saved last one, count the kept sets.
                    continue;
                }
                level.Units.push_back(set.get<std::vector<std::string>>());
            }
        }
        // Also catches a missing `Units` or one that is not a list. A level row that is kept has
        // at least one set, and each of its sets has at least one kind.
        if (level.Units.empty()) {
            Error(where, "no enemy set; the level row is refused");
            return std::nullopt;
        }
        return level;
    }
    GameData::DungeonInfo Dungeon(const Json& o, const std::string& where) const {
        GameData::DungeonInfo dungeon;
        if (!o.is_object()) {
            Error(where, "not an object; the dungeon has no level rows");
            // An unusable entry still yields a row, because events name dungeons by their position
            // in the list; dropping it would shift every later index.
            return dungeon;
        }
        dungeon.BaseLevel = Int(o, "BaseLevel", where);
        dungeon.OncePerBattle = Bool(o, "OncePerBattle", where);
        dungeon.EnterLimit = Int(o, "EnterLimit", where);
        auto levels = o.find("Levels");
        // Refused level rows are left out, so the rows after them move down by one and serve other
        // hero levels than their place in the document suggests.
        if (levels != o.end() && levels->is_array())
            for (std::size_t l = 0; l < levels->size() && l < DungeonTable::MaxEntries; ++l)
                if (auto level = Level((*levels)[l], where + ".Levels[" + std::to_string(l) + "]"))
                    dungeon.Levels.push_back(*level);
        if (dungeon.Levels.empty()) Error(where, "no level row; its events close");
        return dungeon;
    }
};

// The flag is kept beside the rows because an empty list cannot tell a table not yet read from one
// that failed to load.
struct ContentTable {
    bool read = false;
    std::vector<GameData::DungeonInfo> rows;
};

VoTech::RunScoped<ContentTable>& content() {
    static VoTech::RunScoped<ContentTable> s;
    return s;
}

}  // namespace

std::vector<GameData::DungeonInfo> DungeonTable::Read(const Json& document, std::string_view source) {
    const Reader reader{source};
    std::vector<GameData::DungeonInfo> rows;
    // The search is made only on an object. For anything else the end iterator is a placeholder,
    // and the check below stops before using it.
    auto dungeons = document.is_object() ? document.find("dungeons") : document.end();
    if (!document.is_object() || dungeons == document.end() || !dungeons->is_array()) {
        reader.Error("dungeons", "no list of dungeons");
        return rows;
    }
    for (std::size_t d = 0; d < dungeons->size() && d < MaxEntries; ++d)
        rows.push_back(reader.Dungeon((*dungeons)[d], "dungeons[" + std::to_string(d) + "]"));
    return rows;
}

std::span<const GameData::DungeonInfo> DungeonTable::Current() {
    // A hero with an empty table falls through to the content file, so the table served can change
    // when the hero does. The span owns nothing and is only good while the rows it views stay in
    // place.
    if (const GameData::Player* hero = GameData::Player::Current(); hero && !hero->DungeonTable().empty())
        return hero->DungeonTable();
    ContentTable& table = content().get();
    if (!table.read) {
        // Set before loading, so a file that cannot be read is logged once and not tried again at
        // every lookup.
        table.read = true;
        if (auto document = engine::Resources::LoadJson(ContentPath)) table.rows = Read(*document, ContentPath);
        else engine::Log::Error("dungeons: " + std::string(ContentPath) + " cannot be read; there are no dungeons");
    }
    return table.rows;
}

const GameData::DungeonInfo* DungeonTable::Find(std::int32_t index) {
    const std::span<const GameData::DungeonInfo> rows = Current();
    // Negative indices are turned away before the cast to unsigned. The returned pointer leads
    // into the current table, so it should be looked up again after a wait and not kept.
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return nullptr;
    return &rows[static_cast<std::size_t>(index)];
}

}  // namespace Kestrava
