// The creature cards: the short and the full card of every creature kind of the content, built headless from
// the game's templates; the special-property line, the star row, the damage text and colours and the
// numbers under a stack's effects; the effect icons and the tooltips of the full card.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "framework/localization/localization.h"
#include "model/board/creature_stack.h"
#include "model/catalogue/creature_metadata.h"
#include "model/creatures/creature.h"
#include "render/buttons/vo_button_base.h"
#include "render/text/vo_text_mesh.h"
#include "tests/model/catalogue/catalogue_reset.h"
#include "tests/shell/comics_fixture.h"
#include "ui/tooltip.h"
#include "ui/unit_info_full_popup.h"

namespace shelltest {
namespace {

using Kestrava::ActionDamage;
using Kestrava::CreatureStackEffectType;
using Kestrava::GameData::CreatureAttributes;
using Kestrava::GameData::CreatureMetadata;
using VoTech::UnitInfoFullPopup;
using VoTech::UnitInfoShortPopup;

// An effect the card can describe, raising or lowering numbers as a test says.
class TestEffect final : public Kestrava::CreatureStackEffect {
public:
    // The title doubles as the id, so a test that needs distinct effects must give them distinct
    // titles.
    std::string id() const override { return title; }
    bool isActive() const override { return true; }
    CreatureStackEffectType type() const override { return kind; }
    bool hasDescription() const override { return described; }
    Kestrava::CreatureStackEffectDescription GetDescription() const override {
        return {"SpriteBundles/BattleInterface", "shield", 1, title, "Explained."};
    }
    Kestrava::CreatureStackEffectIndication GetIndication() const override {
        return Kestrava::CreatureStackEffectIndication::None;
    }
    // Adds to whatever attributes it is handed, so several effects in one list add up; the default
    // of zero leaves the hit points as they were.
    void Affect(CreatureAttributes& a) override { a.maxHitPoints += hitPoints; }
    // The two ends of the range move separately, so an effect can shift, widen or narrow the
    // damage. The action and the target are ignored and may be null.
    void AffectDealtDamage(const Kestrava::ActionBase*, Kestrava::CreatureStack*,
                           Kestrava::DamageInput& d) const override {
        d.minValue += minChange;
        d.maxValue += maxChange;
    }

    std::string title;
    bool described = true;
    CreatureStackEffectType kind = CreatureStackEffectType::Casted;
    std::int32_t hitPoints = 0;
    std::int32_t minChange = 0;
    std::int32_t maxChange = 0;
};

// Fixture for the tests that need a scene. The creature catalogues are unloaded before the plain
// scene loads and again after the base teardown, so no test works with kinds that another one left
// loaded.
class CreatureCardsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Kestrava::Testing::UnloadCatalogues();
        LoadPlainScene();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        Kestrava::Testing::UnloadCatalogues();
    }

    // Instantiates the template, hands the card its kind and optional stack, then runs frames
    // until it reports ready. The result is null when the template cannot be made or its root
    // lacks the component. A card still not ready when the limit of 120 runs out is returned all
    // the same, so a caller that depends on readiness has to check isReady itself.
    template <class Card>
    Card* Open(const std::string& templatePath, const CreatureMetadata* kind,
               Kestrava::CreatureStack* stack = nullptr) {
        engine::Object* o = eng().Instantiate(templatePath, engine::Vec3{0, 0, 20});
        Card* card = o ? o->GetComponent<Card>() : nullptr;
        if (!card) return nullptr;
        card->SetCreature(kind, stack);
        FramesUntil([card] { return card->isReady(); }, 120);
        return card;
    }
    // A missing label yields a placeholder instead of a crash, so a comparison with the expected
    // text fails and shows the reason.
    static std::string Text(const engine::Ref<VoTech::VoTextMesh>& label) { return label ? label->text() : "(none)"; }
    // For fields that refer to the plain mesh: the text is read from the VoTextMesh on the same
    // object. A second placeholder tells a mesh without that component from a missing reference.
    static std::string Text(const engine::Ref<engine::TextMesh>& label) {
        if (!label) return "(none)";
        auto* own = label->object()->GetComponent<VoTech::VoTextMesh>();
        return own ? own->text() : "(no label)";
    }
    // Counts the active children of the star row, so stars that are present but switched off do
    // not count. A card without a row has zero.
    static int Stars(const UnitInfoShortPopup& card) {
        int n = 0;
        const engine::Object* row = card.stars.get();
        for (std::size_t i = 0; row && i < row->childCount(); ++i) n += row->child(i)->activeSelf() ? 1 : 0;
        return n;
    }
    // A touch down and up on the button's middle (one pixel a world unit, the origin at the screen's centre;
    // the input's pixels count from the bottom left).
    void TapOn(const VoTech::VoButtonBase* button) {
        const engine::Vec3 p = button->transform().position();
        // Worked example: a button at (100, -50) whose touch area starts at (-20, -10) and
        // measures 40 by 20 is touched at x = 683 + 100 - 20 + 20 = 783 and y = 384 - 50 - 10 + 10
        // = 334. The area is an offset from the button's position, and no scale is applied to it.
        const engine::Vec2 screen{683 + p.x + button->TouchArea.x + button->TouchArea.width / 2,
                                  384 + p.y + button->TouchArea.y + button->TouchArea.height / 2};
        // Down and up must carry the same pointer number, and the frame between them lets the
        // press be handled before the release arrives.
        input->PointerDown(1, screen);
        Frames(1);
        input->PointerUp(1, screen);
        Frames(1);
    }
    // Builds a stack of five: the component sits on a fresh object and the creature's template is
    // instantiated with that object as its last argument. The name must match a template under
    // "Creatures/", such as "Orc".
    Kestrava::CreatureStack* StackOf(const std::string& kind) {
        engine::Object* o = engine::Object::Create("Stack " + kind);
        auto* stack = o->AddComponent<Kestrava::CreatureStack>();
        eng().Instantiate("Creatures/" + kind, {0, 0, 0}, o);
        stack->count = 5;
        return stack;
    }
};

TEST_F(CreatureCardsTest, EveryKindOfTheContentHasBothCards) {
    const auto& kinds = CreatureMetadata::All();
    // Without this an empty catalogue would pass, since the loop below would check nothing.
    ASSERT_FALSE(kinds.empty());
    for (const CreatureMetadata* kind : kinds) {
        // Names the creature in each failure message, as one test covers them all.
        SCOPED_TRACE(kind->name);
        auto* card = Open<UnitInfoShortPopup>("Popups/UnitInfoShortPopup", kind);
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->isReady());
        // A kind without a title is shown under its class name, on both cards.
        const std::string title = kind->title().empty() ? kind->className : kind->title();
        EXPECT_EQ(Text(card->titleText), title);
        EXPECT_FALSE(Text(card->descriptionText).empty());
        // The label holds the wrapped form of the text, so the expected value goes through the
        // same function as the card's.
        EXPECT_EQ(Text(card->specialText), UnitInfoShortPopup::DescribeSpecial(kind->special()).text);
        // The row has one lit star for each level of the kind.
        EXPECT_EQ(Stars(*card), kind->level);
        EXPECT_NE(card->creatureIcon->spriteBundle(), nullptr);
        card->Close();

        auto* full = Open<UnitInfoFullPopup>("Popups/UnitInfoFullPopup", kind);
        ASSERT_NE(full, nullptr);
        ASSERT_TRUE(full->isReady());
        EXPECT_EQ(Text(full->titleText), title);
        EXPECT_EQ(Text(full->hpText), std::to_string(kind->attributes.maxHitPoints));
        EXPECT_EQ(Text(full->physDefText), std::to_string(kind->attributes.physicalDefense) + "%");
        EXPECT_EQ(Text(full->magDefText), std::to_string(kind->attributes.magicalDefense) + "%");
        EXPECT_EQ(Text(full->speedText), std::to_string(kind->attributes.speed));
        EXPECT_EQ(Text(full->initiativeText), std::to_string(kind->attributes.initiative));
        // Compares the label with the card's own current damage, so this covers how the number is
        // displayed and not how it was worked out.
        EXPECT_EQ(Text(full->damageText), UnitInfoFullPopup::DamageText(full->currentDamage()));
        // Effects come from a stack, and none was given here.
        EXPECT_EQ(full->effectRows().size(), 0u);
        full->Close();
        // Gives the closed cards time to go before the next kind opens its own.
        Frames(30);
    }
    EXPECT_FALSE(Logged("creature card"));
    // Looks through all the lines logged while the cards were opened, so a problem with a single
    // kind fails the test even if its card looks right.
    for (const auto& line : logged) EXPECT_EQ(line.find("error"), std::string::npos) << line;
}

TEST_F(CreatureCardsTest, TheBattleOpensACardByMessage) {
    const CreatureMetadata* kind = CreatureMetadata::Find("Orc");
    ASSERT_NE(kind, nullptr);
    engine::Object* o = eng().Instantiate("Popups/UnitInfoFullPopup", engine::Vec3{0, 0, 20});
    // The message is sent to the object by name, so the sender needs no card type; the result
    // tells whether a component took it.
    ASSERT_TRUE(o->SendMessage("SetCreature", kind));
    auto* card = o->GetComponent<UnitInfoFullPopup>();
    EXPECT_EQ(card->creature(), kind);
    EXPECT_EQ(card->stack(), nullptr);
    FramesUntil([card] { return card->isReady(); }, 120);
    EXPECT_EQ(Text(card->hpText), std::to_string(kind->attributes.maxHitPoints));
    // A number is no creature kind: the card answers a wrong argument with a log line.
    o->SendMessage("SetCreature", 3);
    EXPECT_TRUE(Logged("\"SetCreature\" takes a creature kind"));

    Kestrava::CreatureStack* stack = StackOf("Orc");
    engine::Object* other = eng().Instantiate("Popups/UnitInfoFullPopup", engine::Vec3{0, 0, 20});
    // Only the stack is sent here, so the card has to find the kind from the stack itself.
    ASSERT_TRUE(other->SendMessage("SetCreatureStack", stack));
    EXPECT_EQ(other->GetComponent<UnitInfoFullPopup>()->creature(), kind);
    EXPECT_EQ(other->GetComponent<UnitInfoFullPopup>()->stack(), stack);
}

TEST(CreatureCardRulesTest, ASpecialTextOfNothingButADashOrBlanksIsDimmed) {
    // Blanks, line breaks included, do not count as text, so a dash among them is treated like a
    // bare dash.
    for (const char* nothing : {"", "   ", "-", " - \n"}) {
        const auto line = UnitInfoShortPopup::DescribeSpecial(nothing);
        EXPECT_EQ(line.opacity, UnitInfoShortPopup::NoSpecialOpacity) << '"' << nothing << '"';
    }
    // The sentence has 48 characters; "target" would take the first line from 32 to 39, past the
    // limit, so at least one break has to appear.
    const auto line = UnitInfoShortPopup::DescribeSpecial("Fire arrow: a shot that sets the target burning.");
    EXPECT_EQ(line.opacity, 1);
    EXPECT_NE(line.text.find('\n'), std::string::npos);  // wrapped at 35 characters
}

TEST(CreatureCardRulesTest, StarsAreCentredOnTheirRow) {
    // The arguments are count, centre and spacing. The first star stands half the row's width left
    // of the centre: three stars 40 apart around 10 start at 10 - 40 = -30. An even count leaves
    // the centre free, so two stars 30 apart around 0 stand at -15 and 15.
    EXPECT_TRUE(UnitInfoShortPopup::StarPositions(0, 10, 40).empty());
    EXPECT_EQ(UnitInfoShortPopup::StarPositions(1, 10, 40), (std::vector<float>{10}));
    EXPECT_EQ(UnitInfoShortPopup::StarPositions(3, 10, 40), (std::vector<float>{-30, 10, 50}));
    EXPECT_EQ(UnitInfoShortPopup::StarPositions(2, 0, 30), (std::vector<float>{-15, 15}));
}

TEST(CreatureCardRulesTest, DamageTextsAndColoursFollowTheirTable) {
    // Equal ends collapse to one number, and a range whose maximum is below zero reads "0" even
    // though its minimum is 3.
    const struct {
        ActionDamage damage;
        const char* text;
    } texts[] = {{{Kestrava::ActionDamageType::Physical, 0, 0, 0}, "0"},
                 {{Kestrava::ActionDamageType::Physical, 3, -1, 0}, "0"},
                 {{Kestrava::ActionDamageType::Physical, 4, 4, 0}, "4"},
                 {{Kestrava::ActionDamageType::Physical, 2, 6, 0}, "2-6"}};
    for (const auto& t : texts) EXPECT_EQ(UnitInfoFullPopup::DamageText(t.damage), t.text);

    using Change = UnitInfoFullPopup::Change;
    const ActionDamage base{Kestrava::ActionDamageType::Physical, 3, 5, 0};
    // Each end is compared with the base of 3-5. One end up and none down is a buff, the reverse a
    // debuff, and ends that move in opposite directions are mixed, whether the range narrows to
    // 4-4 or widens to 2-6.
    const struct {
        std::int32_t min, max;
        Change change;
    } changes[] = {{3, 5, Change::Same},   {4, 5, Change::Buff},  {3, 7, Change::Buff}, {2, 5, Change::Debuff},
                   {2, 4, Change::Debuff}, {4, 4, Change::Mixed}, {2, 6, Change::Mixed}};
    for (const auto& c : changes)
        EXPECT_EQ(UnitInfoFullPopup::CompareDamage(base, {Kestrava::ActionDamageType::Physical, c.min, c.max, 0}),
                  c.change)
            << c.min << "-" << c.max;
}

TEST(CreatureCardRulesTest, TheDamageAndDefenceFactorsScaleTheNumbersDownward) {
    ActionDamage damage{Kestrava::ActionDamageType::Physical, 3, 5, 0};
    CreatureAttributes a;
    a.damageFactor = 1.5f;
    // The factor applies to each end and the fraction is dropped: 3 * 1.5 = 4.5 becomes 4 and 5 *
    // 1.5 = 7.5 becomes 7.
    UnitInfoFullPopup::ModifyDamage(damage, a, nullptr, nullptr, CreatureStackEffectType::All);
    EXPECT_EQ(UnitInfoFullPopup::DamageText(damage), "4-7");

    a.physicalDefense = 7;
    a.magicalDefense = 3;
    a.defenseFactor = 0.5f;
    // The attributes are changed in place: 7 * 0.5 = 3.5 becomes 3 and 3 * 0.5 = 1.5 becomes 1. A
    // second call therefore scales the reduced numbers, not the first ones.
    UnitInfoFullPopup::ModifyDefense(a);
    EXPECT_EQ(a.physicalDefense, 3);
    EXPECT_EQ(a.magicalDefense, 1);
    // The physical defence is 3 by now, so this factor would give -6; defence stops at zero.
    a.defenseFactor = -2;
    UnitInfoFullPopup::ModifyDefense(a);
    EXPECT_EQ(a.physicalDefense, 0);
}

TEST_F(CreatureCardsTest, TheFullCardOfAStackShowsItsNumbersUnderEffectsAndItsLastThreeDescribedEffects) {
    Kestrava::CreatureStack* stack = StackOf("Footman");
    const CreatureMetadata* kind = CreatureMetadata::Find("Footman");
    ASSERT_NE(kind, nullptr);
    for (int i = 0; i < 6; ++i) {
        auto effect = std::make_shared<TestEffect>();
        effect->title = "Effect " + std::to_string(i);
        effect->described = i != 4;  // one in the middle explains nothing
        // Only the last effect raises the hit points, so the current value must be exactly 10
        // above the base.
        effect->hitPoints = i == 5 ? 10 : 0;
        stack->effects.push_back(effect);
    }
    auto* full = Open<UnitInfoFullPopup>("Popups/UnitInfoFullPopup", kind, stack);
    ASSERT_NE(full, nullptr);
    // The base attributes stay those of the kind; effects show only in the current ones, and the
    // difference between the two decides the colour.
    EXPECT_EQ(full->baseAttributes().maxHitPoints, kind->attributes.maxHitPoints);
    EXPECT_EQ(full->currentAttributes().maxHitPoints, kind->attributes.maxHitPoints + 10);
    EXPECT_EQ(Text(full->hpText), std::to_string(kind->attributes.maxHitPoints + 10));
    EXPECT_EQ(full->hpText->color().g, full->buffColor.g);
    EXPECT_EQ(full->effectsTitle->opacity(), 1);

    // The described effects nearest the end of the list, the last one leftmost.
    const auto& rows = full->effectRows();
    ASSERT_EQ(rows.size(), 3u);
    // Walking back from the end, effect 5 is taken, 4 is skipped for want of a description, then 3
    // and 2 fill the three places; 1 and 0 are left out.
    const char* expected[] = {"Effect 5", "Effect 3", "Effect 2"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->description.title, expected[i]);
        // With a spacing of s the rows stand at -2s, -s and 0, so the rightmost of three sits at
        // the origin of its parent.
        EXPECT_FLOAT_EQ(rows[i]->transform().localPosition().x,
                        -full->effectsSpacing * 2 + full->effectsSpacing * static_cast<float>(i));
    }

    // A row's tap explains the effect above it; a touch anywhere on the card closes it.
    full->OnButtonEffect(rows[0]->button.get());
    ASSERT_NE(full->tooltip(), nullptr);
    EXPECT_EQ(full->tooltip()->text, "Effect 5. Explained.");
    Frames(20);
    Tap();
    Frames(2);
    EXPECT_EQ(full->tooltip(), nullptr);
}

TEST_F(CreatureCardsTest, AnAttributeButtonExplainsItsAttributeInPlaceOfTheTooltipShown) {
    auto* full = Open<UnitInfoFullPopup>("Popups/UnitInfoFullPopup", CreatureMetadata::Find("Archer"));
    ASSERT_NE(full, nullptr);
    ASSERT_GE(full->attributeButtons.size(), 2u);
    TapOn(full->attributeButtons[0].get());
    // Kept as a reference and not a bare pointer, because the tooltip may be destroyed after the
    // second tap; the reference then tests false and can still be asked.
    const engine::Ref<VoTech::Tooltip> first(full->tooltip());
    ASSERT_TRUE(first);
    // The button's tag is the localization key of its explanation.
    EXPECT_EQ(first->text, VoTech::Localization::GetMessage(full->attributeButtons[0]->Tag));
    TapOn(full->attributeButtons[1].get());
    ASSERT_NE(full->tooltip(), nullptr);
    // The first one is closing or gone.
    EXPECT_TRUE(!first || first->state() == VoTech::Tooltip::State::Closed);
    EXPECT_EQ(full->tooltip()->text, VoTech::Localization::GetMessage(full->attributeButtons[1]->Tag));
}

}  // namespace
}  // namespace shelltest
