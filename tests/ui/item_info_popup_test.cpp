// The item card: its description by the item's text and level against the hero's, and its centred row of
// attribute bonuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "render/opacity/opacity_controller.h"
#include "render/sprites/sprite.h"
#include "render/text/vo_text_mesh.h"
#include "tests/ui/ui_fixture.h"
#include "ui/hero_items_popup_attribute.h"
#include "ui/item_info_popup.h"

namespace {

using VoTech::ItemInfoPopup;

// One item with the hero's level, and the text and opacity expected for it. The opacity drops to
// 0.6 only for the placeholder of an item with nothing to say.
struct DescriptionCase {
    const char* what;
    std::string description;
    std::int32_t minLevel, heroLevel;
    std::string expected;
    float opacity;
};

class ItemInfoPopupTest : public uitest::UiTest {};

TEST_F(ItemInfoPopupTest, TheDescriptionFollowsTheItemAndTheHerosLevel) {
    // A minimum level of 0 or 1 adds no level line, and a hero exactly at the level has reached
    // it, as the case with 3 and 3 shows. Text of spaces alone counts as no text. A level line
    // replaces the placeholder but follows a real description on a line of its own.
    const DescriptionCase cases[] = {
        {"no text, no level", "", 1, 5, "No special properties", 0.6f},
        {"blank text, no level", "  ", 0, 5, "No special properties", 0.6f},
        {"no text, level reached", "", 3, 3, "<color=#3b1803>Hero level 3</color>", 1},
        {"no text, level not reached", "", 3, 2, "<color=#880000>Needs hero level 3</color>", 1},
        {"text, no level", "A sturdy shield.", 1, 1, "A sturdy shield.", 1},
        {"text, level 2 not reached", "A sturdy shield.", 2, 1,
         "A sturdy shield.\n<color=#880000>Needs hero level 2</color>", 1},
        {"text, level 4 reached", "A sturdy shield.", 4, 6, "A sturdy shield.\n<color=#3b1803>Hero level 4</color>", 1},
    };
    for (const DescriptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        ItemInfoPopup::ItemContent item;
        item.description = c.description;
        item.minLevel = c.minLevel;
        const ItemInfoPopup::Description d = ItemInfoPopup::DescribeItem(item, c.heroLevel);
        EXPECT_EQ(d.text, c.expected);
        EXPECT_FLOAT_EQ(d.opacity, c.opacity);
    }
}

// The arguments after the icons are the row's centre and the spacing. Two plain lines around 0
// would stand at -30 and 30; the extra 35 of the first moves it to -65, and the next stands at -65
// + 60 + 35 = 30.
TEST_F(ItemInfoPopupTest, TheRowIsCentredWithTheExtraRoomOfEachBonus) {
    using Icon = ItemInfoPopup::AttributeIcon;
    EXPECT_TRUE(ItemInfoPopup::AttributePositions({}, 10, 60).empty());
    EXPECT_EQ(ItemInfoPopup::AttributePositions({Icon{"a", "+1", 0}}, 10, 60), std::vector<float>{10});
    // Three lines span two gaps of 60, so the row begins 60 left of its centre.
    EXPECT_EQ(ItemInfoPopup::AttributePositions({Icon{"a", "+1", 0}, Icon{"b", "+2", 0}, Icon{"c", "-1", 0}}, 0, 60),
              (std::vector<float>{-60, 0, 60}));
    // A leadership bonus takes 35 more: the row shifts left by it and the next line stands further right.
    EXPECT_EQ(ItemInfoPopup::AttributePositions({Icon{"lead", "+5", 35}, Icon{"b", "+2", 0}}, 0, 60),
              (std::vector<float>{-65, 30}));
}

TEST_F(ItemInfoPopupTest, TheCardShowsTheItemAndBuildsOneLinePerBonus) {
    auto* card = Make<ItemInfoPopup>("Popups/ItemInfoPopup", 20);
    ASSERT_NE(card, nullptr);
    engine::Object* o = card->object();
    // The content is set before the first frame runs, because the card builds its labels and lines
    // from it while it gets ready.
    card->item.title = "Oak Shield";
    card->item.minLevel = 1;
    card->item.iconSprite = "icon_heart";
    card->item.attributeIcons = {{"icon_sword", "+2", 0}, {"icon_heart", "-1", 0}};
    ASSERT_GE(RunUntil([card] { return card->isReady() && !card->isAppearing(); }), 0);
    EXPECT_EQ(card->titleLabel->text(), "Oak Shield");
    EXPECT_EQ(card->descriptionLabel->text(), "No special properties");
    EXPECT_FLOAT_EQ(card->descriptionLabel->opacity(), 0.6f);

    engine::Object* row = o->Find("Attributes");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->childCount(), 2u);
    const std::vector<float> xs{-45, 45};
    for (std::size_t i = 0; i < 2; ++i) {
        auto* line = row->child(i)->GetComponent<VoTech::HeroItemsPopupAttribute>();
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->object()->activeInHierarchy());
        EXPECT_FLOAT_EQ(line->transform().position().x, xs[i]);
        EXPECT_FLOAT_EQ(line->transform().position().y, row->transform().position().y);
        // The lines are children of the row in the order of the item's bonuses.
        EXPECT_EQ(line->value->text(), i == 0 ? "+2" : "-1");
        // Each line's controller hangs on the card's, so the card's fade reaches lines that were
        // built at run time. Once the card has appeared, the combined opacity must be back at 1.
        EXPECT_EQ(line->opacityController->opacityController.get(), card->opacityController.get());
        // The lines fade with the card.
        EXPECT_EQ(line->opacityController->effectiveOpacity(), 1);
    }
}

TEST_F(ItemInfoPopupTest, AnItemWithoutBonusesMakesNoLines) {
    auto* card = Make<ItemInfoPopup>("Popups/ItemInfoPopup", 20);
    ASSERT_NE(card, nullptr);
    engine::Object* o = card->object();
    card->item.title = "Plain Ring";
    ASSERT_GE(RunUntil([card] { return card->isVisible(); }), 0);
    // The row object itself is still found; it just has no children.
    EXPECT_EQ(o->Find("Attributes")->childCount(), 0u);
}

}  // namespace
