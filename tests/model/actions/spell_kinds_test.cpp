// Hero spells as small scenarios: the battle's copy made by name (and refused for names that are no plain
// names), the side test of a spell cast on a tile, the buff spell, the fire arrow and the fire rain scaled by
// the hero's Leadership (the same damage in battle after battle), the random spell's choice, and the count
// of the inspiration.
#include <gtest/gtest.h>

#include "model/catalogue/book_resources.h"
#include "model/catalogue/spell_template.h"
#include "model/data/player.h"
#include "model/data/quantity.h"
#include "model/saves/save.h"
#include "tests/model/actions/action_fixture.h"

namespace {

using actiontest::ActionTest;
using actiontest::BuilderChild;
using actiontest::Has;
using actiontest::Strike;
using Kestrava::ActionTargetCheckInfo;
using Kestrava::CreatureStack;
using Kestrava::FieldTile;
using Kestrava::Spell;
using nlohmann::json;
namespace Quantity = Kestrava::GameData::Quantity;

// A hero whose Leadership is what the test says.
class FixedHero final : public Kestrava::GameData::Player {
public:
    FixedHero() : Player(5, 15, 5) {}
    // Every attribute but Leadership reads as 0, so the hero's share in the damage follows from
    // the one number a test sets. The tests set it before they create the spell.
    std::int32_t GetAttributeValue(Kestrava::GameData::PlayerAttribute attribute) const override {
        return attribute == Kestrava::GameData::PlayerAttribute::Leadership ? leadership : 0;
    }
    std::int32_t leadership = 0;
};

// A side that may always cast, on the side of the board the test gives.
class CastingSide final : public engine::Component, public Kestrava::IBattlePlayer {
public:
    int side() const override { return side_; }
    bool onRightSide() const override { return false; }
    // Agrees to every spell, so where a test expects IsAvailable to be false, the cause is
    // something other than a refusal by the side.
    bool CheckSpellAvailable(Spell*) override { return true; }
    int side_ = 0;
};

class SpellKindsTest : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Kestrava::RegisterActionComponents();
        BigBoard();
        Kestrava::GameData::SpellTemplate::UnloadCatalogue();
        // The inspiration counts into the current save. Reading it first, before the draws are scripted, keeps a
        // new save's identifiers (drawn when no save is stored yet) out of the spell's draws; the hero the
        // spells read is the test's own, put in place after the save has put its own.
        Kestrava::GameData::Save::Current();
        // The source hands out the address of a fixture member and is valid no longer than the
        // fixture, which is why TearDown sets it back to null.
        Kestrava::GameData::Player::SetCurrentSource([this]() -> Kestrava::GameData::Player* { return &heroRecord; });
        // Carries the CastingSide components and is the parent given to each spell copy the tests
        // create.
        sides = engine::Object::Create("Spell sides");
    }
    void TearDown() override {
        Kestrava::GameData::Player::SetCurrentSource(nullptr);
        Kestrava::GameData::SpellTemplate::UnloadCatalogue();
        ActionTest::TearDown();
    }
    // Serves a spell template under the book's spell folder; its own references are written "$/Child".
    void ServeSpell(const std::string& name, json components, json children = json::array()) {
        // The name serves both as the object's name and as the last part of the resource path,
        // which lets Cast ask for the spell by the same string.
        json t = {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
        std::string text = t.dump();
        // Works on the dumped text, so references at any depth are reached. The search includes
        // the opening quote, and at + 1 steps over it to replace the dollar sign alone: for
        // "Ward", "$/Stone" becomes "Ward/Stone". The next search can start at the same position
        // because the replaced text no longer matches.
        for (std::size_t at = text.find("\"$/"); at != std::string::npos; at = text.find("\"$/", at))
            text.replace(at + 1, 1, name);
        engine::Resources::Override(Kestrava::GameData::BookResources::path() + "Spells/" + name, text);
    }
    // Creates the copy by name and casts it down to the kind the test expects. A missing spell or
    // a wrong kind is reported without ending the test and null is returned, so callers assert the
    // pointer before they use it.
    template <class T>
    T* Cast(const std::string& name, Kestrava::IBattlePlayer* side) {
        Spell* spell = Spell::Create(name, sides);
        auto* kind = dynamic_cast<T*>(spell);
        EXPECT_NE(kind, nullptr) << name;
        if (kind) kind->SetPlayer(side);
        return kind;
    }
    // Each call adds a further CastingSide to the same object. Tests that need a stack and a spell
    // on one side keep the returned pointer and pass it to both.
    CastingSide* Side(int side) {
        auto* s = sides->AddComponent<CastingSide>();
        s->side_ = side;
        return s;
    }

    FixedHero heroRecord;
    engine::Object* sides = nullptr;
};

TEST_F(SpellKindsTest, TheBattlesCopyIsMadeByAPlainNameOnly) {
    ServeSpell("Ember", {{{"type", "FireArrowSpell"}, {"className", "Ember"}, {"targetType", 1}}});
    Spell* spell = Spell::Create("Ember", sides);
    ASSERT_NE(spell, nullptr);
    EXPECT_EQ(spell->object()->parent(), sides);
    EXPECT_EQ(spell->className, "Ember");
    // All but the last of these are empty or carry a separator or a colon. "Nothing" is a plain
    // name that no template was served for, so it covers the failed lookup. "Spells/../Ember"
    // would lead back to a template that exists, yet is refused as well.
    for (const char* refused :
         {"", "../Ember", "Spells/../Ember", "a/Ember", "a\\Ember", "/Ember", "C:Ember", "Nothing"})
        EXPECT_EQ(Spell::Create(refused, sides), nullptr) << refused;
    // The template loads and has a component, but a TestBuilder is no spell.
    ServeSpell("NoSpell", {{{"type", "TestBuilder"}}});
    EXPECT_EQ(Spell::Create("NoSpell", sides), nullptr) << "a template without a spell";
}

TEST_F(SpellKindsTest, ASpellCastOnATileTakesStacksBySideOverTheWholeBoard) {
    ServeSpell("Bolt", {{{"type", "FireArrowSpell"}, {"className", "Bolt"}, {"targetType", 1}}});
    CastingSide* side = Side(0);
    // The two stacks stand far apart, and the spell has no owner on the board to measure a range
    // from, so the answers below turn on the side and the target type.
    CreatureStack* ally = Fighter({0, 0}, 1, side, Strike());
    CreatureStack* foe = Fighter({8, 1}, 1, enemy, Strike());
    auto* bolt = Cast<Kestrava::FireArrowSpell>("Bolt", side);
    ASSERT_NE(bolt, nullptr);
    EXPECT_TRUE(bolt->RequiresTargeting());
    EXPECT_EQ(bolt->CheckTarget(foe->tile()), ActionTargetCheckInfo::Action) << "however far";
    EXPECT_EQ(bolt->CheckTarget(ally->tile()), ActionTargetCheckInfo::None);
    EXPECT_EQ(bolt->CheckTarget(Tile({4, 2})), ActionTargetCheckInfo::None);
    // The type is changed on the live copy and the next check already follows it, without the
    // spell being created again.
    bolt->targetType = Kestrava::ActionTargetType::AnyTile;
    EXPECT_EQ(bolt->CheckTarget(ally->tile()), ActionTargetCheckInfo::Action);
    EXPECT_EQ(bolt->CheckTarget(Tile({4, 2})), ActionTargetCheckInfo::Action) << "a free tile";
    bolt->SetPlayer(nullptr);
    bolt->targetType = Kestrava::ActionTargetType::Enemy;
    EXPECT_EQ(bolt->CheckTarget(foe->tile()), ActionTargetCheckInfo::None) << "no side to measure against";
}

TEST_F(SpellKindsTest, ABuffSpellAddsEachEffectWithoutARoll) {
    ServeSpell("Ward",
               {{{"type", "BuffSpell"},
                 {"className", "Ward"},
                 {"targetType", 2},
                 {"effects", {{{"ref", "$/Stone"}}, {{"ref", "$/Swift"}}}}}},
               json::array({BuilderChild("Stone"), BuilderChild("Swift")}));
    CastingSide* side = Side(0);
    CreatureStack* ally = Fighter({2, 2}, 3, side, Strike());
    auto* ward = Cast<Kestrava::BuffSpell>("Ward", side);
    ASSERT_NE(ward, nullptr);
    // With nothing scripted and the count of draws read afterwards, a roll made for either effect
    // would show, even one that happened to succeed.
    DrawsOf({});
    ASSERT_TRUE(Run(ward, ally->tile()));
    EXPECT_TRUE(Has(ally, "Stone"));
    EXPECT_TRUE(Has(ally, "Swift"));
    EXPECT_EQ(scripted->draws(), 0u);
    ASSERT_TRUE(Run(ward, Tile({4, 2}))) << "an empty tile does nothing";
}

TEST_F(SpellKindsTest, TheFireArrowBurnsByTheHerosLeadership) {
    // The damage bounds are the leadership times each factor with the fraction dropped: 33 × 1.5 =
    // 49.5 gives 49, and 33 × 2.5 = 82.5 gives 82.
    heroRecord.leadership = 33;
    ServeSpell("FireArrow", {{{"type", "FireArrowSpell"},
                              {"className", "FireArrow"},
                              {"targetType", 1},
                              {"minDamageFactor", 1.5},
                              {"maxDamageFactor", 2.5}}});
    CastingSide* side = Side(0);
    CreatureStack* foe = Fighter({4, 2}, 20, enemy, Strike(), {{"maxHitPoints", 10}});
    auto* arrow = Cast<Kestrava::FireArrowSpell>("FireArrow", side);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->cachedDamage().type, Kestrava::ActionDamageType::Magical);
    EXPECT_EQ(arrow->cachedDamage().minValue, 49);
    EXPECT_EQ(arrow->cachedDamage().maxValue, 82);
    EXPECT_EQ(arrow->GetDamageInput(foe->tile()).maxValue, 82);
    // A draw of 0 picks the lower end of the damage range.
    DrawsOf({0.0f});
    ASSERT_TRUE(Run(arrow, foe->tile()));
    // The lowest roll, 49, against 20 × 10: four creatures and 9 hit points of the fifth.
    EXPECT_EQ(foe->count, 16);
    EXPECT_EQ(foe->hitPoints, 1);
    EXPECT_EQ(Logged("number 49"), 1);
}

TEST_F(SpellKindsTest, DamageFactorsPastTheRangeOfAnAmountStopAtItsEnds) {
    // A spell file's factors as large or as negative as a float goes, on the largest leadership there is.
    heroRecord.leadership = Quantity::kMax;
    struct Case {
        double minFactor, maxFactor;
        std::int32_t minValue, maxValue;
    };
    // The first case passes the upper end with both factors. The second passes the lower end,
    // while 0.5 gives half of kMax with the fraction dropped. The third stays in range: a factor
    // of 0 gives 0 and a factor of 1 must give kMax itself, not a value beyond it.
    for (const Case& c : {Case{1e38, 3.4e38, Quantity::kMax, Quantity::kMax},
                          Case{-1e38, 0.5, Quantity::kMin, 1073741823}, Case{0.0, 1.0, 0, Quantity::kMax}}) {
        SCOPED_TRACE(c.minFactor);
        ServeSpell("FireArrow", {{{"type", "FireArrowSpell"},
                                  {"className", "FireArrow"},
                                  {"targetType", 1},
                                  {"minDamageFactor", c.minFactor},
                                  {"maxDamageFactor", c.maxFactor}}});
        // The rain has authored numbers of its own, 5 and 10, so in the first case the sum would
        // pass kMax even after the hero's share has been held at it.
        ServeSpell("FireRain", {{{"type", "FireRainSpell"},
                                 {"className", "FireRain"},
                                 {"targetType", 1},
                                 {"damage", {{"type", -1}, {"minValue", 5}, {"maxValue", 10}}},
                                 {"minDamageFactor", c.minFactor},
                                 {"maxDamageFactor", c.maxFactor}}});
        // Both names are served anew in each round. Emptying the catalogue makes the next Cast
        // read the new factors rather than a template kept from the round before.
        Kestrava::GameData::SpellTemplate::UnloadCatalogue();
        auto* arrow = Cast<Kestrava::FireArrowSpell>("FireArrow", Side(0));
        auto* rain = Cast<Kestrava::FireRainSpell>("FireRain", Side(0));
        ASSERT_TRUE(arrow && rain);
        EXPECT_EQ(arrow->cachedDamage().minValue, c.minValue);
        EXPECT_EQ(arrow->cachedDamage().maxValue, c.maxValue);
        // The rain adds the hero's share to its own numbers without wrapping past either end.
        EXPECT_EQ(rain->castDamage().minValue, Quantity::Add(5, c.minValue));
        EXPECT_EQ(rain->castDamage().maxValue, Quantity::Add(10, c.maxValue));
    }
}

TEST_F(SpellKindsTest, TheFireRainFallsAsHardInEveryBattleOnOneEnemyAtRandom) {
    heroRecord.leadership = 20;
    ServeSpell("FireRain", {{{"type", "FireRainSpell"},
                             {"className", "FireRain"},
                             {"targetType", 1},
                             {"targetSide", 1},
                             {"maxTargets", 1},
                             {"damage", {{"type", -1}, {"minValue", 5}, {"maxValue", 10}}},
                             {"minDamageFactor", 1.0},
                             {"maxDamageFactor", 2.0}}});
    CastingSide* side = Side(0);
    Fighter({2, 2}, 1, side, Strike());
    std::vector<std::int32_t> dealt;
    // Each round creates a new copy from the same template. Had the first copy added the hero's
    // share to shared numbers, the second would start from 25 instead of 5 and show a minimum of
    // 45.
    for (int battle = 0; battle < 2; ++battle) {
        SCOPED_TRACE(battle);
        std::vector<CreatureStack*> foes{Fighter({6, 1}, 10, enemy, Strike(), {{"maxHitPoints", 10}}),
                                         Fighter({6, 3}, 10, enemy, Strike(), {{"maxHitPoints", 10}})};
        auto* rain = Cast<Kestrava::FireRainSpell>("FireRain", side);
        ASSERT_NE(rain, nullptr);
        EXPECT_FALSE(rain->RequiresTargeting());
        EXPECT_EQ(rain->castDamage().type, Kestrava::ActionDamageType::Magical);
        // Leadership 20 gives 5 + 20 × 1.0 = 25 at the low end and 10 + 20 × 2.0 = 50 at the high
        // end.
        EXPECT_EQ(rain->castDamage().minValue, 25);
        EXPECT_EQ(rain->castDamage().maxValue, 50);
        EXPECT_EQ(rain->damage.minValue, 5) << "the authored numbers stay as they were";
        EXPECT_EQ(rain->damage.maxValue, 10);
        EXPECT_TRUE(rain->IsAvailable());
        DrawsOf({0.9f, 0.5f});  // drops the second foe; then the spread
        ASSERT_TRUE(Run(rain, nullptr));
        ASSERT_EQ(rain->targets(), (std::vector<FieldTile*>{foes[0]->tile()}));
        EXPECT_EQ(foes[1]->count, 10) << "one enemy only";
        // Ten creatures of 10 hit points make 100, so what is missing from the total is the damage
        // dealt.
        dealt.push_back(100 - foes[0]->totalHitPoints());
        for (CreatureStack* s : foes) {
            // The next round puts new fighters on the same two tiles, so the tile must let go of
            // its stack before the stack's object is destroyed.
            s->tile()->creature = nullptr;
            engine::Destroy(s->object());
        }
        engine::Destroy(rain->object());
        Frames(1);
    }
    EXPECT_GE(dealt[0], 25);
    EXPECT_LE(dealt[0], 50);
    // Equal results need equal ranges as well as equal draws; both rounds script 0.9 and 0.5.
    EXPECT_EQ(dealt[1], dealt[0]) << "the second battle's copy deals what the first did";
}

TEST_F(SpellKindsTest, ARandomSpellWithoutASideIsNeverAvailableAndTakesNothing) {
    ServeSpell("Hex", {{{"type", "RandomTargetSpell"},
                        {"className", "Hex"},
                        {"targetType", 1},
                        {"targetSide", 0},
                        {"maxTargets", 3}}});
    CastingSide* side = Side(0);
    // An enemy stands on the board throughout, so the spell is unavailable at first because of its
    // targetSide of 0 and not for want of a target.
    Fighter({6, 1}, 1, enemy, Strike());
    auto* hex = Cast<Kestrava::RandomTargetSpell>("Hex", side);
    ASSERT_NE(hex, nullptr);
    EXPECT_FALSE(hex->IsAvailable());
    std::vector<FieldTile*> taken;
    hex->GetTargets(taken);
    EXPECT_TRUE(taken.empty());
    // Naming a side is enough to make the same copy available, with no new setup of the spell.
    hex->targetSide = Kestrava::ActionTargetSide::Enemy;
    EXPECT_TRUE(hex->IsAvailable());
    hex->SetPlayer(nullptr);
    EXPECT_FALSE(hex->IsAvailable()) << "no side to cast for";
}

TEST_F(SpellKindsTest, TheInspirationCountsEveryEffectThatTook) {
    ServeSpell("Inspiration",
               {{{"type", "InspirationSpell"},
                 {"className", "Inspiration"},
                 {"targetType", 2},
                 {"targetSide", 2},
                 {"effects",
                  {{{"effect", {{"ref", "$/Zeal"}}}}, {{"effect", {{"ref", "$/Resolve"}}}, {"failurePercent", 0}}}}}},
               json::array({BuilderChild("Zeal"), BuilderChild("Resolve")}));
    CastingSide* side = Side(0);
    std::vector<CreatureStack*> allies;
    for (VoTech::IntVector2 at : std::vector<VoTech::IntVector2>{{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}})
        allies.push_back(Fighter(at, 1, side, Strike()));
    CreatureStack* foe = Fighter({6, 2}, 1, enemy, Strike());
    auto* inspiration = Cast<Kestrava::InspirationSpell>("Inspiration", side);
    ASSERT_NE(inspiration, nullptr);
    DrawsOf({});
    ASSERT_TRUE(Run(inspiration, nullptr));
    // Five allies with two effects each make 10: the count is of effects that took, not of stacks
    // reached. The enemy adds nothing.
    EXPECT_EQ(inspiration->unitsAffected, 10);
    EXPECT_EQ(scripted->draws(), 0u) << "sure effects draw nothing";
    for (CreatureStack* s : allies) EXPECT_TRUE(Has(s, "Zeal") && Has(s, "Resolve"));
    EXPECT_FALSE(Has(foe, "Zeal"));

    // A half chance: the draws decide, and only what took is counted.
    inspiration->effects[0].failurePercent = 50;
    // At 100 percent Resolve can't take, so whatever is counted in the second cast comes from
    // Zeal.
    inspiration->effects[1].failurePercent = 100;
    // One number for each of the five allies. 0.2 × 100 = 20 lies within the 50 percent and
    // passes, 0.9 gives 90 and fails, so three of the five take Zeal.
    DrawsOf({0.2f, 0.9f, 0.2f, 0.9f, 0.2f});
    ASSERT_TRUE(Run(inspiration, nullptr));
    // The result is 3 and not 13, so the count starts again with each cast.
    EXPECT_EQ(inspiration->unitsAffected, 3);
}

}  // namespace
