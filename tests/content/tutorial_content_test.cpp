// The tutorial's content: the battle scene names a template for each of its four bubbles, each builds into
// the bubble kind the battle expects with every part set, and the tutorial texts exist in every locale.
#include "battle/tutorial/battle_tutorial_message.h"
#include "framework/localization/localization.h"
#include "tests/content/content_fixture.h"

using contenttest::json;

namespace {

using Kestrava::BattleTutorialMessage;

// Checks the tutorial's data against the code that reads it. One test follows the prefab paths
// stored in the battle scene's JSON, builds an object from each and inspects its bubble component.
// The other looks up the tutorial texts in English and Russian and compares the raw text with what
// BattleTutorialLogic would show. Both end by expecting the fixture's error list to be empty, so a
// problem that was only logged fails them too.
class TutorialContentTest : public contenttest::ContentTest {};

TEST_F(TutorialContentTest, EveryBubbleTheBattleSceneNamesBuildsWithEveryPart) {
    auto scene = engine::Resources::LoadJson("Battle/BattleScene");
    ASSERT_TRUE(scene);
    const json* battle = contenttest::Component(*scene, "BattleScene");
    ASSERT_NE(battle, nullptr);
    enum class Kind { Plain, Corner, Arrow };
    const std::pair<const char*, Kind> fields[] = {{"tutorialMessagePrototype", Kind::Plain},
                                                   {"tutorialMessageArrowPrototype", Kind::Arrow},
                                                   {"tutorialMessageWaitPrototype", Kind::Corner},
                                                   {"tutorialMessageCenterPrototype", Kind::Corner}};
    for (const auto& [field, kind] : fields) {
        SCOPED_TRACE(field);
        // A missing field gives the empty default, which the next assertion turns into a failure
        // that ends the test. The later fields are then not examined.
        const std::string path = battle->value(field, std::string());
        ASSERT_FALSE(path.empty());
        engine::Object* made = engine_->Instantiate(path, engine::Vec3{0, 0, 10});
        ASSERT_NE(made, nullptr);
        auto* bubble = made->GetComponent<BattleTutorialMessage>();
        ASSERT_NE(bubble, nullptr);
        EXPECT_TRUE(bubble->opacityController && bubble->textMesh && bubble->fastForward && bubble->fastForwardGamepad);
        auto* corner = dynamic_cast<Kestrava::BattleTutorialMessageCorner*>(bubble);
        auto* arrow = dynamic_cast<Kestrava::BattleTutorialMessageArrow*>(bubble);
        // The casts tell the kinds apart: Plain passes neither, Corner passes only the first, and
        // Arrow passes both. An arrow bubble must therefore also be a corner bubble, and the
        // corner checks below run for it as well.
        EXPECT_EQ(corner != nullptr, kind != Kind::Plain);
        EXPECT_EQ(arrow != nullptr, kind == Kind::Arrow);
        if (corner) {
            EXPECT_FALSE(corner->transforms.empty());
            for (const auto& placed : corner->transforms)
                EXPECT_TRUE(placed) << "an object at the corner does not resolve";
        }
        if (arrow) {
            EXPECT_TRUE(arrow->arrow);
            EXPECT_TRUE(arrow->arrowPulse) << "the arrow bubble's arrow bobs through its pulse";
        }
        engine::Destroy(made);
    }
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TutorialContentTest, TheTutorialTextsExistInEveryLocaleAndNameTheTapWhereTheyAskForOne) {
    const char* ids[] = {
        "Tutorial.Mission1Alt.1", "Tutorial.Mission1Alt.2", "Tutorial.Mission1Alt.3", "Tutorial.Mission1Alt.4",
        "Tutorial.Mission1Alt.5", "Tutorial.Mission1Alt.6", "Tutorial.Mission1Alt.7", "Tutorial.Mission1Alt.8",
        "Tutorial.Mission2Alt.1", "Tutorial.Mission2Alt.2", "Tutorial.Mission2Alt.3", "Tutorial.Mission2Alt.4",
        "Tutorial.Mission2Alt.5", "Tutorial.Mission3Alt.1", "Tutorial.Mission3Alt.2", "Tutorial.Mission3Alt.3",
        "Tutorial.Mission3Alt.4", "Tutorial.Mission4.1",    "Tutorial.Mission4.2",    "Tutorial.Mission4.3"};
    for (const engine::SystemLanguage language : {engine::SystemLanguage::English, engine::SystemLanguage::Russian}) {
        // The locale must be set before the tap text is fetched, since that text and the lookups
        // below use the current one.
        VoTech::Localization::SetCurrentLocale(language);
        const std::string tap = VoTech::Localization::GetMessage("Common.TapCapImp");
        for (const char* id : ids) {
            std::string text;
            EXPECT_TRUE(VoTech::Localization::TryGetMessage(id, text)) << id;
            const auto shown = Kestrava::BattleTutorialLogic::GetMessage(id);
            // The placeholder must be gone from the shown message. Where the raw text had it, the
            // locale's own tap wording must stand in the message; the other texts need no such
            // wording.
            EXPECT_EQ(shown.message.find("{ClickTapCapImp}"), std::string::npos) << id;
            if (text.find("{ClickTapCapImp}") != std::string::npos) {
                EXPECT_NE(shown.message.find(tap), std::string::npos) << id;
            }
        }
    }
    // The locale is set through a static call and outlasts the loop, which ends on Russian, so
    // English is put back here.
    VoTech::Localization::SetCurrentLocale(engine::SystemLanguage::English);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
