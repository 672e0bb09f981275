// The map's bars: the experience bar at both ends of a level and of the level table (and for a level whose
// span is 0: full, never NaN), and the gold bar of the map's interface, which shows a change it hears of and
// one made while it was off only at the next change.
#include <gtest/gtest.h>

#include <vector>

#include "campaign/map/map_bars.h"
#include "model/data/tables.h"
#include "model/tome1/tome1_player.h"
#include "render/quads/cropped_sprite.h"
#include "render/text/vo_text_mesh.h"
#include "tests/campaign/map_fixture.h"

namespace campaigntest {
namespace {

using Kestrava::ComputeXPBar;
using Kestrava::GameData::LevelInfo;

TEST(XPBarTest, TheFillIsEmptyAtTheLevelsStartAndFullAtItsEndOrTheTablesTop) {
    // The row at a level's index holds the XP that ends it, and the row before holds the XP that
    // starts it. At level 1 with 175 XP the fill is (175 - 100) / (250 - 100) = 0.5, so 75 of the
    // 150 units are cropped from the right. Outside the span the fill is clamped, but the text
    // keeps the real XP. Level 5 has no row, so the XP itself stands in as the threshold:
    // "420/420".
    const std::vector<LevelInfo> table{{100}, {250}, {400}};
    const std::vector<LevelInfo> flat{{100}, {100}, {200}};
    struct Case {
        const char* what;
        const std::vector<LevelInfo>* levels;
        int level, xp;
        int crop;
        const char* text;
    } cases[] = {
        {"below the level's start", &table, 1, 40, 150, "40/250"},
        {"at the level's start", &table, 1, 100, 150, "100/250"},
        {"half way", &table, 1, 175, 75, "175/250"},
        {"at the next threshold", &table, 1, 250, 0, "250/250"},
        {"beyond it", &table, 1, 999, 0, "999/250"},
        {"the first level starts at 0", &table, 0, 50, 75, "50/100"},
        {"the table's top level", &table, 2, 420, 0, "420/400"},
        {"beyond the table", &table, 5, 420, 0, "420/420"},
        {"a level of span 0", &flat, 1, 100, 0, "100/100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bar = ComputeXPBar(c.level, c.xp, *c.levels, 150);
        EXPECT_EQ(bar.rightCrop, c.crop);
        EXPECT_EQ(bar.xp, c.text);
        EXPECT_EQ(bar.level, std::to_string(c.level));
    }
}

class MapBarsTest : public MapTest {};

TEST_F(MapBarsTest, TheGoldBarShowsWhatItHearsOfWhileItIsOn) {
    ASSERT_NE(OpenWalkScene(), nullptr);
    auto* bar = eng().FindComponent<Kestrava::WorldMapGoldBar>();
    ASSERT_TRUE(bar && bar->goldText);
    auto& hero = Kestrava::GameData::Save::Current()->Player();
    const std::string start = std::to_string(hero.gold());
    EXPECT_EQ(bar->goldText->text(), start);
    // No frame runs before the check, so the bar has to change its text within the call that adds
    // the gold.
    hero.AddGold(50);
    EXPECT_EQ(bar->goldText->text(), std::to_string(hero.gold()));
    bar->SetEnabled(false);
    hero.AddGold(25);
    bar->SetEnabled(true);
    // Switching the bar on again does not read the purse: the text is still the sum from before
    // the 25 were added. The next change shows the full total, those 25 included.
    EXPECT_EQ(bar->goldText->text(), std::to_string(hero.gold() - 25)) << "shown at the next change only";
    hero.AddGold(5);
    EXPECT_EQ(bar->goldText->text(), std::to_string(hero.gold()));
}

TEST_F(MapBarsTest, TheExperienceBarFollowsTheHero) {
    ASSERT_NE(OpenWalkScene(), nullptr);
    auto* bar = eng().FindComponent<Kestrava::WorldMapXPBar>();
    ASSERT_TRUE(bar && bar->xpFill && bar->xpText && bar->levelText);
    auto& hero = Kestrava::GameData::Save::Current()->Player();
    const float width = bar->xpFill->GetSpriteArea().width;
    ASSERT_GT(width, 0);
    EXPECT_EQ(bar->xpFill->crop.right, static_cast<int>(width)) << "a new hero's bar is empty";
    const auto table = hero.LevelTable();
    // The level is used as an index below, and a new hero at level 1 needs a second row for it.
    ASSERT_GE(table.size(), 2u);
    // Reaching the threshold does not raise the level by itself, so the bar stays on the same
    // level and shows it full.
    hero.AddXP(table[static_cast<std::size_t>(hero.level())].XP);
    EXPECT_EQ(bar->xpFill->crop.right, 0) << "full at the next threshold";
    // The expected text comes from the same function with the hero's own values, so this checks
    // that the bar passes on the right level, XP and table.
    EXPECT_EQ(bar->xpText->text(), ComputeXPBar(hero.level(), hero.xp(), table, width).xp);
}

}  // namespace
}  // namespace campaigntest
