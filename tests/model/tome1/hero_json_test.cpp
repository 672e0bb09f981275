// The hero record's JSON form: the keys in order with empty values left out, round trips, defaults for
// missing keys, the older "slots" form, and names from the file that are unknown or try to leave their
// folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "model/data/date_saved.h"
#include "tests/model/tome1/hero_fixture.h"

namespace {

using namespace herotest;

// Gives the keys in the order the object iterates them, which is the order of writing; the tests
// below compare that order, not just the set of keys.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

class HeroJsonTest : public HeroTest {
protected:
    // A hero with something in every part of the record.
    void Fill(Hero& h) {
        h.AddGold(1234);
        // The experience comes before LevelUp(), which must succeed here: it takes the hero from
        // level 1 to 2 and puts one point into attack.
        h.AddXP(1500);
        ASSERT_TRUE(h.LevelUp(PlayerAttribute::Attack, 1));
        h.AdvancePlayTime(3600.5f);
        ASSERT_TRUE(h.AddCreatures(Kind("Peasant"), 30));
        ASSERT_TRUE(h.AddCreatures(Kind("Archer"), 10));
        ASSERT_TRUE(h.AddCreatures(Kind("Healer"), 4));
        // Peasants to slot 1, healers to slot 3, archers out of the slots.
        h.SetEquippedArmy(1, h.AvailableArmy()[0]);
        // Slots are written as indexes into the available army (peasants 0, archers 1, healers 2),
        // so with slots 0 and 2 cleared below the record reads [-1,0,-1,2,-1].
        h.SetEquippedArmy(3, h.AvailableArmy()[2]);
        h.SetEquippedArmy(0, nullptr);
        h.SetEquippedArmy(2, nullptr);
        ASSERT_TRUE(h.AddSpell(Spell("FireRain")));
        ASSERT_TRUE(h.AddSpell(Spell("Haste")));
        // The flag is "isNew". One new and one seen item show both forms, as a false flag is left
        // out of the record.
        h.Items().push_back(std::make_shared<PlayerItem>(PlayerItem{ItemNamed("HelmStrawHat"), true}));
        h.Items().push_back(std::make_shared<PlayerItem>(PlayerItem{ItemNamed("WeaponBow"), false}));
        // The bow is among the items before it is equipped. An equipped item the hero does not own
        // is dropped on reading, which would spoil the round trip.
        h.SetEquippedItem(PlayerItemSlot::Weapon, ItemNamed("WeaponBow"));
        h.AttributeBonuses().Set(PlayerAttribute::Knowledge, 2);
        h.SetNotifyHero(true);
    }
};

TEST_F(HeroJsonTest, AHeroBuiltInCodeWritesItsKeysInOrderAndReadsBackEqual) {
    Fill(*hero);
    const Json written = hero->ToElementary();
    // "ghostMode" is not in the list because it is written only while set.
    EXPECT_EQ(Keys(written), (std::vector<std::string>{"progressId", "playTime", "notifyHero", "gold", "xp", "level",
                                                       "availableArmy", "selectedArmy", "spells", "attributeBonuses",
                                                       "dateSaved", "items", "equippedItems", "attributeLevels"}));
    EXPECT_EQ(written["progressId"].get<std::string>().size(), 16u);
    // The half second of the 3600.5 played is cut off: play time is written in whole seconds.
    EXPECT_EQ(written["playTime"], 3600);
    EXPECT_EQ(written["level"], 2);
    EXPECT_EQ(
        written["availableArmy"].dump(),
        R"([{"creature":"Peasant","count":30},{"creature":"Archer","count":10},{"creature":"Healer","count":4}])");
    EXPECT_EQ(written["selectedArmy"].dump(), "[-1,0,-1,2,-1]");
    // There are five spell places; the unused ones are written as null, so a spell's position in
    // the list is its place.
    EXPECT_EQ(written["spells"].dump(), R"(["FireRain","Haste",null,null,null])");
    EXPECT_EQ(written["attributeBonuses"].dump(),
              R"({"leadership":0,"attack":0,"endurance":0,"spirit":0,"knowledge":2})");
    EXPECT_EQ(written["dateSaved"], "2026-12-26 14:05");
    EXPECT_EQ(written["items"].dump(), R"([{"name":"HelmStrawHat","isNew":true},{"name":"WeaponBow"}])");
    EXPECT_EQ(written["equippedItems"].dump(), R"({"weapon":"WeaponBow"})");
    EXPECT_EQ(written["attributeLevels"].dump(),
              R"({"leadership":0,"attack":1,"endurance":0,"spirit":0,"knowledge":0})");

    Hero back;
    back.FromElementary(written);
    // Comparing the second writing with the first covers the whole record, including the parts not
    // checked one by one.
    EXPECT_EQ(back.ToElementary(), written);
    EXPECT_EQ(back.DateSaved(), FixedMoment());
    EXPECT_EQ(back.GetEquippedArmy(1)->Creature->className, "Peasant");
    EXPECT_EQ(back.GetEquippedArmy(3)->Creature->className, "Healer");
    EXPECT_EQ(back.GetEquippedArmy(0), nullptr);
    EXPECT_EQ(back.GetAttributeValue(PlayerAttribute::Attack), 1 + 1);  // level 1 and the bow
    EXPECT_FLOAT_EQ(back.ArmyPower(), hero->ArmyPower());
}

TEST_F(HeroJsonTest, GhostModeIsWrittenOnlyWhileSet) {
    EXPECT_FALSE(hero->ToElementary().contains("ghostMode"));
    hero->GhostMode = true;
    const Json written = hero->ToElementary();
    EXPECT_EQ(written["ghostMode"], true);
    auto keys = Keys(written);
    // A distance of 1 means that the key stands directly after "dateSaved".
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "ghostMode") - std::find(keys.begin(), keys.end(), "dateSaved"), 1);
    Hero back;
    back.FromElementary(written);
    EXPECT_TRUE(back.GhostMode);
}

TEST_F(HeroJsonTest, MissingKeysReadAsDefaultsAndNoRecordStartsANewGame) {
    // Gold is added first, so that the 0 below shows that reading clears the old value and does
    // not merely leave it alone.
    hero->AddGold(50);
    hero->FromElementary(Json::object());
    // Level 0 tells an empty record from no record: an object without keys gives plain defaults,
    // while a value that is not an object starts a new game at level 1.
    EXPECT_EQ(hero->level(), 0);
    EXPECT_EQ(hero->gold(), 0);
    EXPECT_EQ(hero->DateSaved(), Player::NeverSaved());
    // A record without an id still leaves the hero with one of full length.
    EXPECT_EQ(hero->ProgressId().size(), 16u);
    EXPECT_TRUE(hero->AvailableArmy().empty());

    // An array is no more a record than null is, so both take the new game path, with its level 1
    // and leadership of 200.
    hero->FromElementary(Json::parse("[1, 2]"));
    EXPECT_EQ(hero->level(), 1);
    hero->FromElementary(Json());
    EXPECT_EQ(hero->level(), 1);
    EXPECT_EQ(hero->GetAttributeValue(PlayerAttribute::Leadership), 200);
    EXPECT_EQ(hero->DateSaved(), Player::NeverSaved());

    // Values of the wrong kind read as missing.
    hero->FromElementary(
        Json::parse(R"({"gold": "lots", "level": 3.0, "availableArmy": "none", "items": 5, "dateSaved": 7})"));
    EXPECT_EQ(hero->gold(), 0);
    // A number written as 3.0 is still accepted as a level; text in place of a number is not.
    EXPECT_EQ(hero->level(), 3);
    EXPECT_TRUE(hero->AvailableArmy().empty());
}

// The menus show a save's moment on the player's clock; the record keeps it in UTC.
TEST_F(HeroJsonTest, TheShownSaveTimeIsLocal) {
    const char* kept = std::getenv("TZ");
    // Copied at once, because setenv() may invalidate the pointer getenv() gave. After this `kept`
    // only tells whether TZ was set at all.
    const std::string before = kept ? kept : "";
    struct Zone {
        const char* tz;
        const char* shown;
    };
    // POSIX zone strings count west as positive: MSK-3 is three hours ahead of UTC (17:05) and
    // EST5 five behind (09:05). The last zone is on summer time in December, 13 hours ahead, so
    // the date moves on to the 27th.
    for (const Zone& zone :
         {Zone{"UTC0", "2026-12-26 14:05"}, Zone{"MSK-3", "2026-12-26 17:05"}, Zone{"EST5", "2026-12-26 09:05"},
          Zone{"NZST-12NZDT,M9.5.0,M4.1.0/3", "2026-12-27 03:05"}}) {
        SCOPED_TRACE(zone.tz);
        setenv("TZ", zone.tz, 1);
        // Makes the C library read the changed TZ; it is called again after the restore, so that
        // later tests get the original zone.
        tzset();
        EXPECT_EQ(Kestrava::GameData::FormatLocalDateSaved(FixedMoment()), zone.shown);
    }
    // An unset TZ and an empty one are different settings, so a variable that was not there is
    // removed again.
    if (kept) setenv("TZ", before.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    EXPECT_EQ(FormatDateSaved(FixedMoment()), "2026-12-26 14:05");
}

TEST_F(HeroJsonTest, DateSavedKeepsTheAfternoonHour) {
    EXPECT_EQ(FormatDateSaved(FixedMoment()), "2026-12-26 14:05");
    EXPECT_EQ(ParseDateSaved("2026-12-26 14:05"), FixedMoment());
    // A record from the 12-hour writer reads as the hour it says.
    EXPECT_EQ(ParseDateSaved("2026-12-26 02:05"), FixedMoment() - std::chrono::hours(12));
    // Years the clock cannot hold whole are refused too (the main menu shows the date of every slot).
    EXPECT_TRUE(ParseDateSaved("1678-01-01 00:00").has_value());
    // A 64-bit count of nanoseconds from 1970 runs from September 1677 to April 2262, so 1678 and
    // 2261 are the first and last years it holds whole.
    EXPECT_TRUE(ParseDateSaved("2261-12-31 23:59").has_value());
    // In turn: no text, no time, a day that does not exist, hour 24, a wrong separator, a stray
    // letter, and then years outside the range.
    for (const char* bad :
         {"", "2026-12-26", "2026-02-30 10:00", "2026-12-26 24:00", "2026-12-26T14:05", "2026-12-26 14:5x",
          "1677-12-31 23:59", "2262-01-01 00:00", "9999-12-31 23:59", "0000-01-01 00:00"})
        EXPECT_FALSE(ParseDateSaved(bad).has_value()) << bad;
    // Text that is not a date leaves the hero as never saved, just as a missing key does.
    hero->FromElementary(Json::parse(R"({"dateSaved": "yesterday"})"));
    EXPECT_EQ(hero->DateSaved(), Player::NeverSaved());
}

TEST_F(HeroJsonTest, SlotIndexesCountStoredPositionsAndEmptyStacksStayOutOfTheSlots) {
    // "selectedArmy" counts positions in the stored list, nulls and unknown kinds included: 4 is
    // the scouts, though they are only the third stack loaded. The list has seven entries, and
    // those past the fifth slot are ignored.
    hero->FromElementary(Json::parse(R"({"level": 1,
        "availableArmy": [null, {"creature": "Dragon", "count": 5}, {"creature": "Wolf", "count": 3},
                          {"creature": "Bandit", "count": 0}, {"creature": "Scout", "count": 2}],
        "selectedArmy": [4, 2, 3, -1, 2, 2, 2]})"));
    // The null and the dragons drop out; the bandits stay in the army even with a count of 0.
    ASSERT_EQ(hero->AvailableArmy().size(), 3u);
    EXPECT_EQ(hero->GetEquippedArmy(0)->Creature->className, "Scout");
    // Searched from the last slot down: Wolf takes slot 4, and slot 1 stays empty.
    EXPECT_EQ(hero->GetEquippedArmy(4)->Creature->className, "Wolf");
    EXPECT_EQ(hero->GetEquippedArmy(1), nullptr);
    EXPECT_EQ(hero->GetEquippedArmy(2), nullptr);  // the bandits have no creatures
    EXPECT_EQ(hero->AvailableArmy()[1]->Count, 0);
    EXPECT_TRUE(Logged("warning: Hero record: the content lacks creature kind Dragon;"));
    // The dragons, whose kind the content lacks, are written back as they were, where they stood.
    const Json written = hero->ToElementary();
    // The null is gone from the written list, so the dragons move to 0, the wolves to 1, the
    // bandits to 2 and the scouts to 3. The slots are renumbered to match.
    EXPECT_EQ(written["selectedArmy"].dump(), "[3,-1,-1,-1,1]");
    EXPECT_EQ(written["availableArmy"][0].dump(), R"({"creature":"Dragon","count":5})");
}

TEST_F(HeroJsonTest, TheOlderSlotsFormPutsOnlyKnownKindsInTheirSlots) {
    // In this form the position is the slot itself. The ghosts are unknown, the fifth entry names
    // no creature and the wolves stand past the last slot, so only footmen and archers join the
    // army.
    hero->FromElementary(Json::parse(R"({"level": 2, "slots": [{"creature": "Footman", "count": 6}, null,
        {"creature": "Ghost", "count": 9}, {"creature": "Archer", "count": 4}, {"count": 1}, {"creature": "Wolf", "count": 1}]})"));
    ASSERT_EQ(hero->AvailableArmy().size(), 2u);
    // A stack of no creatures stays out of its slot, as in the current form (so that a record read in the
    // older form and written in the current one reads back the same).
    Hero other;
    other.FromElementary(Json::parse(R"({"slots": [{"creature": "Footman", "c;ount": 6}]})"));
    ASSERT_EQ(other.AvailableArmy().size(), 1u);
    EXPECT_EQ(other.GetEquippedArmy(0), nullptr);
    const Json again = other.ToElementary();
    Hero back;
    back.FromElementary(again);
    EXPECT_EQ(back.ToElementary(), again);
    EXPECT_EQ(hero->GetEquippedArmy(0)->Creature->className, "Footman");
    // The unknown kind leaves its slot empty and the archers stay in slot 3; later stacks do not
    // move up.
    EXPECT_EQ(hero->GetEquippedArmy(2), nullptr);
    EXPECT_EQ(hero->GetEquippedArmy(3)->Creature->className, "Archer");
    EXPECT_EQ(hero->GetEquippedArmy(4), nullptr);
    EXPECT_TRUE(Logged("the content lacks creature kind Ghost"));
    // The army power reads every slotted kind without tripping over the skipped ones.
    EXPECT_GT(hero->ArmyPower(), 0.0f);
    // Written back in the current form, the ghosts kept in their slot.
    const Json written = hero->ToElementary();
    EXPECT_FALSE(written.contains("slots"));
    // The written army is footmen 0, ghosts 1 and archers 2, so slot 2 points at the ghosts
    // although the loaded hero shows that slot as empty.
    EXPECT_EQ(written["selectedArmy"].dump(), "[0,-1,1,2,-1]");
    EXPECT_EQ(written["availableArmy"][1].dump(), R"({"creature":"Ghost","count":9})");
}

TEST_F(HeroJsonTest, NamesThatTryToLeaveTheirFolderAreRefusedAndTheRestLoads) {
    // Makes the one good spell name loadable, so that its neighbours fail by their own names and
    // not for want of content.
    engine::Resources::Override("Tome 1/Spells/FireRain", R"({"name": "FireRain", "components": []})");
    hero->FromElementary(Json::parse(R"({"gold": 77, "level": 3,
        "availableArmy": [{"creature": "../Creatures/Wolf", "count": 4}, {"creature": "Wolf", "count": 2}],
        "selectedArmy": [1, 0, -1, -1, -1],
        "spells": ["../../Creatures/Wolf", "FireRain", "..\\Spells\\FireRain", "/etc/passwd", "Meteor"],
        "items": [{"name": "../Items/HelmStrawHat"}, {"name": "HelmStrawHat", "isNew": true}, {"name": "/etc/passwd"},
                  {"name": "Crown"}, {"name": ""}],
        "equippedItems": {"helmet": "HelmStrawHat", "weapon": "../Items/WeaponBow"}})"));
    EXPECT_EQ(hero->gold(), 77);
    EXPECT_EQ(hero->level(), 3);
    ASSERT_EQ(hero->AvailableArmy().size(), 1u);
    // The refused stack still counts as position 0, so index 1 finds the wolves, and slot 1, which
    // points at the refused stack, stays empty.
    EXPECT_EQ(hero->GetEquippedArmy(0)->Creature->className, "Wolf");
    EXPECT_EQ(hero->GetEquippedArmy(1), nullptr);
    EXPECT_EQ(hero->Spells()[0], nullptr);
    // The good spell keeps its own place 1 and does not move up into the refused one.
    ASSERT_NE(hero->Spells()[1], nullptr);
    EXPECT_EQ(hero->Spells()[1]->Spell->className, "FireRain");
    for (std::size_t i = 2; i < 5; ++i) EXPECT_EQ(hero->Spells()[i], nullptr) << i;
    // A path that would lead to the same hat is refused as well; only the plain name gives an
    // item.
    ASSERT_EQ(hero->Items().size(), 1u);
    EXPECT_TRUE(hero->Items()[0]->IsNew);
    EXPECT_EQ(hero->GetEquippedItem(PlayerItemSlot::Helmet), hero->Items()[0]->Item);
    EXPECT_EQ(hero->GetEquippedItem(PlayerItemSlot::Weapon), nullptr);
    // The log tells two cases apart: names with a path in them are refused, while Meteor and Crown
    // are well formed but not in the content.
    for (const char* refused :
         {"refused creature kind name: ../Creatures/Wolf", "refused spell name: ../../Creatures/Wolf",
          "refused spell name: /etc/passwd", "refused item name: ../Items/HelmStrawHat", "spell Meteor", "item Crown"})
        EXPECT_TRUE(Logged(refused)) << refused;
}

TEST_F(HeroJsonTest, AnEquippedItemMustBeOwnedAndBelongInItsSlot) {
    // One item for each case: the bow is owned but is no helmet, the belt is owned and fits, and
    // the armor fits but is not owned.
    hero->FromElementary(Json::parse(R"({"items": [{"name": "WeaponBow"}, {"name": "BeltMonk"}],
        "equippedItems": {"helmet": "WeaponBow", "belt": "BeltMonk", "armor": "ArmorLeather"}})"));
    EXPECT_EQ(hero->GetEquippedItem(PlayerItemSlot::Helmet), nullptr);
    EXPECT_EQ(hero->GetEquippedItem(PlayerItemSlot::Belt), ItemNamed("BeltMonk"));
    EXPECT_EQ(hero->GetEquippedItem(PlayerItemSlot::Armor), nullptr);
    // The record gives no attribute levels or bonuses, so the point of spirit comes from the belt.
    EXPECT_EQ(hero->GetAttributeValue(PlayerAttribute::Spirit), 1);
}

}  // namespace
