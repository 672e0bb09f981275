// The campaign's dungeons: the table reads without a refused row, every dungeon has a level row, every set
// names kinds the creature catalogue has, and every leadership range is in order and can field the kinds.
#include <string>

#include "campaign/events/dungeon_table.h"
#include "engine/core/resources.h"
#include "model/catalogue/creature_metadata.h"
#include "tests/content/content_fixture.h"

namespace {

using Kestrava::GameData::CreatureMetadata;

class DungeonContentTest : public contenttest::ContentTest {};

TEST_F(DungeonContentTest, EveryDungeonFieldsKindsTheCatalogueHas) {
    auto document = engine::Resources::LoadJson(Kestrava::DungeonTable::ContentPath);
    ASSERT_TRUE(document);
    const auto rows = Kestrava::DungeonTable::Read(*document, Kestrava::DungeonTable::ContentPath);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_FALSE(rows.empty());
    std::vector<std::string> problems;
    for (std::size_t d = 0; d < rows.size(); ++d) {
        const std::string dungeon = "dungeon " + std::to_string(d);
        if (rows[d].Levels.empty()) problems.push_back(dungeon + " has no level row");
        for (std::size_t l = 0; l < rows[d].Levels.size(); ++l) {
            const auto& level = rows[d].Levels[l];
            const std::string where = dungeon + " level " + std::to_string(l);
            if (level.MinLeadership <= 0 || level.MinLeadership > level.MaxLeadership)
                problems.push_back(where + ": the leadership range is out of order");
            for (const auto& set : level.Units)
                for (const std::string& kind : set) {
                    const CreatureMetadata* creature = CreatureMetadata::Find(kind);
                    if (!creature) problems.push_back(where + " names the unknown kind " + kind);
                    else if (creature->leadership > level.MaxLeadership)
                        problems.push_back(where + ": " + kind + " needs more leadership than the row gives");
                }
        }
    }
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

}  // namespace
