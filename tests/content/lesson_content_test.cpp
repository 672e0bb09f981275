// The battle lessons in the build's missions: each has the name the save records it under, none twice; the
// creature kinds and the spell it names exist, and the tiles it names lie on its mission's board.
#include <optional>
#include <set>
#include <string>

#include "model/board/board_geometry.h"
#include "model/catalogue/creature_metadata.h"
#include "model/catalogue/spell_template.h"
#include "tests/content/content_fixture.h"

using contenttest::json;

namespace {

// The test reads the build's scene list, loads each scene and walks its objects twice: the first
// walk builds the mission's board, the second holds the lesson components against that board and
// the creature and spell catalogues. The set of names and the lesson count outlive the scene loop,
// so a name used in two different missions is caught as well. The board starts empty for each
// scene, so a lesson is never measured against the board of the mission before it.
class LessonContentTest : public contenttest::ContentTest {};

TEST_F(LessonContentTest, EveryLessonNamesKindsASpellAndTilesThatExist) {
    const char* kinds[] = {"peasantType", "archerType", "wolf", "bandit", "peon"};
    const char* tiles[] = {"wolfTarget", "peasantTarget"};
    auto build = engine::Resources::LoadJson("scenes/build");
    ASSERT_TRUE(build);
    std::set<std::string> names;
    int lessons = 0;
    for (const json& scene : build->value("scenes", json::array())) {
        auto description = engine::Resources::LoadJson("scenes/" + scene.get<std::string>());
        ASSERT_TRUE(description) << scene;
        // The mission's board.
        std::optional<Kestrava::BoardGeometry> board;
        // This walk has to finish before the lessons are looked at, since an object with a lesson
        // may come before the one with the Field.
        contenttest::WalkObjects(*description, scene, "", [&](const contenttest::FoundObject& found) {
            for (const json& c : (*found.object)["components"])
                if (c.value("type", "") == "Field")
                    board.emplace(
                        Kestrava::BoardShape{c.value("tileWidth", 0.0f), c.value("tileHeight", 0.0f),
                                             c.value("tileThickness", 0.0f), c.value("rows", 0), c.value("columns", 0)},
                        engine::Vec3{});
        });
        contenttest::WalkObjects(*description, scene, "", [&](const contenttest::FoundObject& found) {
            for (const json& c : (*found.object)["components"]) {
                const std::string type = c.value("type", "");
                if (!type.starts_with("Kestrava.Tome1.BattleTutorial")) continue;
                SCOPED_TRACE(scene.get<std::string>() + " " + type);
                ++lessons;
                const std::string name = c.value("className", "");
                EXPECT_FALSE(name.empty()) << "the save records a lesson by its name";
                EXPECT_TRUE(names.insert(name).second) << name << " twice";
                // A creature field is optional: one that is absent is passed over, and one that is
                // present must be found in the catalogue.
                for (const char* field : kinds) {
                    if (c.contains(field)) {
                        EXPECT_NE(Kestrava::GameData::CreatureMetadata::Find(c.value(field, "")), nullptr) << field;
                    }
                }
                // For BattleTutorial4 the lookup runs even when the field is absent, so leaving it
                // out does not skip the check.
                if (c.contains("spell") || type == "Kestrava.Tome1.BattleTutorial4") {
                    EXPECT_NE(Kestrava::GameData::SpellTemplate::Find(c.value("spell", "")), nullptr) << "spell";
                }
                for (const char* field : tiles) {
                    if (!c.contains(field)) continue;
                    const json& at = c[field];
                    // A failed ASSERT here returns from the lambda only: the rest of this object's
                    // components are skipped, but the walk goes on.
                    ASSERT_TRUE(at.is_array() && at.size() == 2) << field;
                    ASSERT_TRUE(board) << "a lesson that names tiles stands on a mission with a board";
                    EXPECT_TRUE(board->Contains({at[0].get<int>(), at[1].get<int>()})) << field << " " << at.dump();
                }
            }
        });
    }
    // Without this count the test would pass when no component matched the type prefix.
    EXPECT_GE(lessons, 4) << "the four lessons are in the build";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
