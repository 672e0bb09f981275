// The achievement hooks: counters kept in the campaign progress up to their goals, a save stored only when a
// counter moves, progress shares reported as the rules give them, nothing counted during an arena run except a
// learned spell, the hero record's reports reaching the achievements, the once-per-installation spell repair
// and the endings kept in the document's extra.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/platform/fake_game_service.h"
#include "engine/platform/main_thread.h"
#include "engine/platform/prefs.h"
#include "framework/prefs/vo_player_prefs.h"
#include "framework/storage/default_storage.h"
#include "model/achievements/achievement_helper.h"
#include "model/achievements/achievement_manager.h"
#include "model/achievements/achievements.h"
#include "model/achievements/game_service_bridge.h"
#include "model/achievements/spell_use_achievements.h"
#include "model/catalogue/item.h"
#include "model/catalogue/spell_template.h"
#include "model/data/player_parts.h"
#include "model/saves/arena_session.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/platform/platform_fixture.h"
#include "tests/model/catalogue/catalogue_reset.h"

namespace {

using Kestrava::AchievementHelper;
using Kestrava::AchievementManager;
using Kestrava::GooglePlatformExtras;
using Kestrava::GameData::Achievements;
using Kestrava::GameData::ArenaSession;
using Kestrava::GameData::HeroAchievements;
using Kestrava::GameData::Json;
using Kestrava::GameData::Save;
using Kestrava::GameData::SaveManager;
using Kestrava::GameData::SpellTemplate;
using Strings = std::vector<std::string>;

// Each test begins with the fake service installed, an empty temporary save folder and sign-in
// already completed, so a finished achievement can be checked in the fake's list straight after
// the hook that completes it.
class AchievementHelperTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = engine::Resources::root();
        engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
        Kestrava::Testing::UnloadCatalogues();
        engine::Prefs::Install(nullptr);
        // Work an earlier test left queued would otherwise run in this test's first Step.
        engine::MainThread::Clear();
        auto fake = std::make_unique<engine::FakeGameService>();
        // The raw pointer is taken before ownership moves to GameService; it is good for as long
        // as this fake stays installed.
        service = fake.get();
        engine::GameService::Install(std::move(fake));
        manager = SaveManager::current();
        ASSERT_NE(manager, nullptr);
        // The storage is switched before the bridge and the manager start, so whatever they read
        // or write goes to the temporary folder.
        manager->UseStorage(std::make_unique<VoTech::DefaultStorage>(tmp_.path().string()));
        GooglePlatformExtras::Initialize();
        AchievementManager::Initialize();
        // The sign-in answer arrives through the main-thread queue, not inside Initialize, so the
        // authenticated check needs these steps first.
        Step(2);
        ASSERT_TRUE(AchievementManager::IsAuthenticated());
    }
    // Takes back the global state a test may have changed: the hero report hook, a running arena
    // session, queued work, preferences, catalogues and the resource root. The engine goes last,
    // after everything that may still use it.
    void TearDown() override {
        HeroAchievements::Install(nullptr);
        ArenaSession::Stop(false);
        engine::MainThread::Clear();
        engine::Prefs::Install(nullptr);
        Kestrava::Testing::UnloadCatalogues();
        engine::Resources::SetRoot(previousRoot_);
        EngineTest::TearDown();
    }
    // Queued work runs before the frame, so anything posted during a frame is delivered by the
    // next pass. Tests also use a step to let queued documents be written, after which a pending
    // check speaks for later calls alone.
    void Step(int n) {
        for (int i = 0; i < n; ++i) {
            engine::MainThread::RunPending();
            Frames(1);
        }
    }
    // The stored progress of an achievement; -1 when it has none.
    static float ProgressOf(std::string_view id) {
        for (const auto& entry : Achievements::Current().entries())
            if (entry.id == id) return entry.progress;
        // Real progress lies between 0 and 1, so -1 keeps a missing entry apart from one stored at
        // 0, which the skill test relies on.
        return -1.0f;
    }
    // Serves a spell without components under the catalogue path and then looks it up by the same
    // name. The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
    static const SpellTemplate* Spell(const std::string& name) {
        engine::Resources::Override("Tome 1/Spells/" + name, R"({"name": ")" + name + R"(", "components": []})");
        return SpellTemplate::Find(name);
    }
    bool SavePending() const { return manager->IsPending(Save::Current()); }
    bool AchievementsPending() const { return manager->IsPending(&Achievements::Current()); }

    platformtest::TempFolder tmp_;
    // Not owned; GameService holds the fake.
    engine::FakeGameService* service = nullptr;
    SaveManager* manager = nullptr;

private:
    // The resource root found in SetUp, put back in TearDown so that other tests see their own.
    std::string previousRoot_;
};

TEST_F(AchievementHelperTest, ChestsCountToThreeAndAFourthChangesNothing) {
    // The share is the counter over the goal of 3: one chest gives 1/3, two give 2/3, and the
    // fourth leaves the counter at 3 and the share at 1.
    const float expected[] = {1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 1.0f};
    for (int chest = 0; chest < 4; ++chest) {
        SCOPED_TRACE(chest);
        AchievementHelper::PickChest();
        EXPECT_EQ(Save::Current()->Progress().chestsPicked, std::min(chest + 1, 3));
        EXPECT_FLOAT_EQ(ProgressOf("chest_3"), expected[chest]);
        // A second achievement fed by the same hook, complete from the first chest on.
        EXPECT_FLOAT_EQ(ProgressOf("chest"), 1.0f);
        // The first three move the counter and the document; the fourth neither.
        EXPECT_EQ(SavePending(), chest < 3);
        EXPECT_EQ(AchievementsPending(), chest < 3);
        // Lets the queued writes go out, so the next pass sees as pending what its own chest
        // caused.
        Step(1);
    }
    // The shares of 1/3 and 2/3 are not sent to the service: chest goes out with the first pick
    // and chest_3 with the third.
    EXPECT_EQ(service->reportedAchievements, (Strings{"chest", "chest_3"}));
}

TEST_F(AchievementHelperTest, StoryAbilitiesAreCountedIntoTheThreeSkillAchievements) {
    struct Case {
        // Flags stay set from case to case, so the counts are 0, 1, 2 and 4 abilities. Against
        // goals of 1, 2 and 4, one ability gives 1, 1/2 and 1/4.
        std::vector<const char*> flags;  // set before the check
        float skill1, skill2, skill3;    // -1: not in the document
    };
    // Progress only rises, so the cases run in order of more abilities.
    const std::vector<Case> cases{
        {{}, -1.0f, 0.0f, 0.0f},
        {{"ScoutSpecialEnabled"}, 1.0f, 0.5f, 0.25f},
        {{"ArcherSpecialEnabled"}, 1.0f, 1.0f, 0.5f},
        {{"FootmanSpecialEnabled", "KnightSpecialEnabled"}, 1.0f, 1.0f, 1.0f},
    };
    Save::Current()->Variables().Data()["SomeOtherFlag"] = true;
    // The last case overwrites this text with a true flag, and from then on the knight counts.
    Save::Current()->Variables().Data()["KnightSpecialEnabled"] = "yes";  // not a true flag: not counted
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        for (const char* flag : cases[i].flags) Save::Current()->Variables().SetFlag(flag, true);
        AchievementHelper::CheckVariables();
        EXPECT_FLOAT_EQ(ProgressOf("skill_1"), cases[i].skill1);
        EXPECT_FLOAT_EQ(ProgressOf("skill_2"), cases[i].skill2);
        EXPECT_FLOAT_EQ(ProgressOf("skill_3"), cases[i].skill3);
    }
    // Checking the variables reads the save and changes achievements alone, so no save is queued.
    EXPECT_FALSE(SavePending());
}

TEST_F(AchievementHelperTest, InspiredUnitsAndFireArrowDamageCountUpToTheirGoals) {
    struct Case {
        const char* id;
        std::function<void(std::int32_t)> hook;
        // A pointer to member lets one test body read either counter from the current save.
        std::int32_t Kestrava::GameData::Progress::*counter;
        std::int32_t goal;
    };
    const std::vector<Case> cases{
        {"inspiration", AchievementHelper::UnitsInspired, &Kestrava::GameData::Progress::unitsInspired, 100},
        {"fire_arrow", AchievementHelper::FireArrowDamage, &Kestrava::GameData::Progress::fireArrowDamageDealt, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::int32_t& counter = Save::Current()->Progress().*c.counter;
        // Zero and negative amounts are ignored altogether: no counter change, no entry at 0 and
        // nothing queued.
        c.hook(0);
        c.hook(-40);
        EXPECT_EQ(counter, 0);
        EXPECT_FLOAT_EQ(ProgressOf(c.id), -1.0f);
        EXPECT_FALSE(SavePending());

        // Three fifths of the goal, 60 of 100 units or 600 of 1000 damage, for a share of 0.6.
        c.hook(c.goal * 3 / 5);
        EXPECT_EQ(counter, c.goal * 3 / 5);
        EXPECT_FLOAT_EQ(ProgressOf(c.id), 0.6f);
        EXPECT_TRUE(SavePending());
        Step(1);

        c.hook(c.goal - 1);  // past the goal: counted once more, then held
        // The counter is not cut to the goal, unlike the chest counter: 60 + 99 gives 159 and 600
        // + 999 gives 1599, while the share stops at 1. Once the goal is reached, later amounts
        // are dropped.
        EXPECT_EQ(counter, c.goal * 3 / 5 + c.goal - 1);
        EXPECT_FLOAT_EQ(ProgressOf(c.id), 1.0f);
        Step(1);
        c.hook(5);
        EXPECT_EQ(counter, c.goal * 3 / 5 + c.goal - 1);
        EXPECT_FALSE(SavePending());
        EXPECT_FALSE(AchievementsPending());
        Step(1);
    }
    EXPECT_EQ(service->reportedAchievements, (Strings{"inspiration", "fire_arrow"}));
}

TEST_F(AchievementHelperTest, AHugeAmountStopsTheCounterAtItsLargestValue) {
    std::int32_t& dealt = Save::Current()->Progress().fireArrowDamageDealt;
    // One short of the goal of 1000, so the next amount is still counted. A plain sum of 999 and
    // the largest 32-bit value would overflow; the counter stops at that value instead.
    AchievementHelper::FireArrowDamage(999);
    AchievementHelper::FireArrowDamage(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(dealt, std::numeric_limits<std::int32_t>::max());
    EXPECT_FLOAT_EQ(ProgressOf("fire_arrow"), 1.0f);
}

TEST_F(AchievementHelperTest, DuringAnArenaRunOnlyALearnedSpellCounts) {
    Save& own = ArenaSession::StartNew()->save();
    // Gives CheckVariables an ability it would count outside an arena run, so the empty document
    // below shows that the run held it back.
    own.Variables().SetFlag("ArcherSpecialEnabled", true);
    AchievementHelper::PickChest();
    AchievementHelper::CheckVariables();
    // Both amounts are half their goals and would leave entries at 0.5 if they were counted.
    AchievementHelper::UnitsInspired(50);
    AchievementHelper::FireArrowDamage(500);
    EXPECT_EQ(own.Progress().chestsPicked, 0);
    EXPECT_EQ(own.Progress().unitsInspired, 0);
    EXPECT_EQ(own.Progress().fireArrowDamageDealt, 0);
    EXPECT_TRUE(Achievements::Current().entries().empty());

    // Haste has no entry to show for it, so learning it leaves the document empty; FireRain
    // completes fire_rain even during the run.
    AchievementHelper::LearnSpell(*Spell("Haste"));
    EXPECT_TRUE(Achievements::Current().entries().empty());
    AchievementHelper::LearnSpell(*Spell("FireRain"));
    EXPECT_FLOAT_EQ(ProgressOf("fire_rain"), 1.0f);
    EXPECT_EQ(service->reportedAchievements, (Strings{"fire_rain"}));
}

TEST_F(AchievementHelperTest, TheHerosSpellsAndEquipmentReachTheAchievementsOnceConnected) {
    // Learned before the reports are connected, so it goes unnoticed. Connecting does not look
    // back over known spells; the repeated AddSpell below is what reports it.
    Save::Current()->Player().AddSpell(Spell("FireRain"));
    EXPECT_TRUE(Achievements::Current().entries().empty());

    AchievementHelper::ConnectHeroReports();
    Save::Current()->Player().AddSpell(Spell("FireRain"));  // known already: reported all the same
    // Comes from the real asset folder set as root in SetUp, so the test depends on this item
    // staying in the catalogue.
    const auto* helmet = Kestrava::GameData::Item::Find("HelmKnight");
    ASSERT_NE(helmet, nullptr);
    Save::Current()->Player().SetEquippedItem(Kestrava::GameData::PlayerItemSlot::Helmet, helmet);
    EXPECT_FLOAT_EQ(ProgressOf("fire_rain"), 1.0f);
    EXPECT_FLOAT_EQ(ProgressOf("equipped_1"), 1.0f);
    // One piece completes equipped_1 but gives equipped_2 just a part, which is why the service
    // list below lacks it.
    EXPECT_GT(ProgressOf("equipped_2"), 0.0f);
    EXPECT_EQ(service->reportedAchievements, (Strings{"fire_rain", "equipped_1"}));
}

TEST_F(AchievementHelperTest, TheSpellRepairRunsOncePerInstallationOverTheThreeSlots) {
    // A save apart from the current one, written straight to a slot. The hero reports are not
    // connected here, so fire_rain can come only from the repair reading that slot.
    Save stored(false, 0, 0);
    stored.Player().NewGame();
    stored.Player().AddSpell(Spell("Haste"));
    stored.Player().AddSpell(Spell("FireRain"));
    ASSERT_TRUE(manager->Save(SaveManager::MakeSlotName(Save::Id(), 2), stored.ToElementary()));

    VoTech::VoPlayerPrefs& prefs = *VoTech::VoPlayerPrefs::current();
    // A stored 1 marks the repair as done, and the first call must leave the slots alone. With the
    // key deleted the second call does the work and sets the mark again.
    prefs.SetInt(AchievementHelper::RepairSpellAchievementsKey, 1);
    AchievementHelper::RepairAchievements();
    EXPECT_TRUE(Achievements::Current().entries().empty());

    prefs.DeleteKey(AchievementHelper::RepairSpellAchievementsKey);
    AchievementHelper::RepairAchievements();
    EXPECT_FLOAT_EQ(ProgressOf("fire_rain"), 1.0f);
    EXPECT_EQ(prefs.GetInt(AchievementHelper::RepairSpellAchievementsKey), 1);
    EXPECT_EQ(service->reportedAchievements, (Strings{"fire_rain"}));
}

TEST_F(AchievementHelperTest, EndingsAreKeptOnceInTheExtraWithoutQueueingTheDocument) {
    AchievementHelper::ShowEnding("good");
    AchievementHelper::ShowEnding("bad");
    AchievementHelper::ShowEnding("good");
    EXPECT_FALSE(AchievementsPending());
    // The repeated ending is dropped and the order of first showing is kept.
    EXPECT_EQ(Achievements::Current().ToElementary()["extra"]["endings"], Json::parse(R"(["good", "bad"])"));
}

}  // namespace

namespace {

using Kestrava::AchievementArmorSpell;
using Kestrava::AchievementSpeedSpell;

TEST_F(AchievementHelperTest, SpellUsesCountToTenAndReportTheirShare) {
    engine::Object* spell = engine::Object::Create("Defence spell");
    // Both components sit on one object, so a single message counts a use for each: armorUsed
    // feeds defense and speedUsed feeds speed.
    spell->AddComponent<AchievementArmorSpell>();
    spell->AddComponent<AchievementSpeedSpell>();
    std::int32_t& armor = Save::Current()->Progress().armorUsed;
    // Two uses more than the goal: use 3 gives 0.3, use 10 gives 1, and uses 11 and 12 leave the
    // counters at 10.
    for (int use = 1; use <= 12; ++use) {
        spell->SendMessage("OnSpellConsume");
        EXPECT_EQ(armor, std::min(use, 10));
        EXPECT_EQ(Save::Current()->Progress().speedUsed, std::min(use, 10));
        EXPECT_FLOAT_EQ(ProgressOf("defense"), std::min(use, 10) / 10.0f) << use;
        EXPECT_FLOAT_EQ(ProgressOf("speed"), std::min(use, 10) / 10.0f) << use;
        // Checked on the first use alone, because no step runs inside the loop and the save would
        // stay pending from then on.
        if (use == 1) { EXPECT_TRUE(SavePending()) << "the first use stores the save"; }
    }
    // Writes out the save queued by the loop; without it the next check could not tell a new
    // request from the old one.
    Step(2);
    EXPECT_FALSE(SavePending());
    spell->SendMessage("OnSpellConsume");
    EXPECT_FALSE(SavePending()) << "a use past ten changes nothing to store";
    EXPECT_FLOAT_EQ(ProgressOf("defense"), 1.0f);
}

TEST_F(AchievementHelperTest, SpellUsesInAnArenaRunNeverLowerTheReportedProgress) {
    engine::Object* spell = engine::Object::Create("Speed spell");
    spell->AddComponent<AchievementSpeedSpell>();
    for (int use = 0; use < 5; ++use) spell->SendMessage("OnSpellConsume");
    EXPECT_FLOAT_EQ(ProgressOf("speed"), 0.5f);
    // The arena save starts its own count at 0, so the next use makes 1 of 10, a share of 0.1. The
    // document is shared with the campaign and keeps the higher 0.5.
    Save& own = ArenaSession::StartNew()->save();
    spell->SendMessage("OnSpellConsume");
    EXPECT_EQ(own.Progress().speedUsed, 1) << "the arena run counts in its own save";
    EXPECT_FLOAT_EQ(ProgressOf("speed"), 0.5f);
    ArenaSession::Stop(false);
}

}  // namespace
