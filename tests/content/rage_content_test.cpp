// The rage popup's content: its template builds with every part set and a place for each of the hero's
// spell slots, and its rage text exists in every locale.
#include "content/tome1/battle/battle_player.h"
#include "content/tome1/battle/rage_popup.h"
#include "framework/localization/localization.h"
#include "model/tome1/tome1_player.h"
#include "render/sprites/sprite.h"
#include "tests/content/content_fixture.h"

namespace {

using Kestrava::Tome1::UI::RagePopup;

// One test instantiates the popup's template through the fixture's engine and inspects the
// references on the resulting component; the other switches the current locale and looks the
// popup's text up in each language. The first stops at a missing object, component or spell
// prototype, because the later checks read through those pointers.
class RageContentTest : public contenttest::ContentTest {};

TEST_F(RageContentTest, TheRagePopupBuildsWithEveryPartAndAPlaceForEverySpellSlot) {
    engine::Object* made =
        engine_->Instantiate(std::string(Kestrava::Tome1::BattlePlayer::RagePopupPath), engine::Vec3{0, 0, 20});
    ASSERT_NE(made, nullptr);
    const RagePopup* popup = made->GetComponent<RagePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->opacityController && popup->closeButton && popup->rageValue && popup->spellLockedPrototype);
    ASSERT_TRUE(popup->spellPrototype);
    const auto* slot = popup->spellPrototype.get();
    EXPECT_TRUE(slot->opacityController && slot->title && slot->cost && slot->icon && slot->button && slot->helpButton);
    EXPECT_FALSE(slot->object()->activeSelf()) << "the prototype is kept switched off";
    EXPECT_FALSE(popup->spellLockedPrototype->object()->activeSelf());
    // The count must match exactly, as a surplus place fails just like a missing one; the loop
    // then checks that each entry is set.
    ASSERT_EQ(popup->spellContainers.size(), static_cast<std::size_t>(Kestrava::Tome1::GameData::Player::SpellCount));
    for (const auto& place : popup->spellContainers) EXPECT_TRUE(place);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RageContentTest, TheRageTextExistsInEveryLocale) {
    for (const engine::SystemLanguage language : {engine::SystemLanguage::English, engine::SystemLanguage::Russian}) {
        VoTech::Localization::SetCurrentLocale(language);
        std::string text;
        // EXPECT lets the loop continue after a failure, so both languages are reported and the
        // locale is still reset at the end.
        EXPECT_TRUE(VoTech::Localization::TryGetMessage("Rage.Rage", text));
        EXPECT_FALSE(text.empty());
    }
    // The current locale is set through a static call and outlasts this test, so English is put
    // back for whatever runs next in the process.
    VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
}

}  // namespace
