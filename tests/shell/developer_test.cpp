// The developers' level list (its buttons load their scenes once the screen is ready, and it is on no road of
// the player) and the save indicator (shown once at a time, hidden after 1.4 s of real time).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/tome1/tome1.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/graphics/clip_players.h"
#include "framework/storage/save_storage.h"
#include "model/saves/save.h"
#include "model/saves/save_manager.h"
#include "render/buttons/vo_sprite_button.h"
#include "render/opacity/opacity_controller.h"
#include "shell/developer/main_menu_sound_screen.h"
#include "shell/developer/save_indicator.h"
#include "shell/loader.h"
#include "tests/shell/game_content_fixture.h"

namespace {

using Kestrava::MainMenuSoundScreen;
using Kestrava::SaveIndicator;

// Adds nothing to the game content fixture; it only gives these tests a suite name of their own.
class DeveloperTest : public shelltest::GameContentTest {};

TEST_F(DeveloperTest, TheLevelListLoadsTheSceneOfATappedButtonOnceItIsReady) {
    ASSERT_TRUE(eng().LoadScene("levels"));
    Frames(1);
    auto* screen = eng().FindComponent<MainMenuSoundScreen>();
    ASSERT_NE(screen, nullptr);
    // Waits until the screen is ready and no loader is left, since a tap is only meant to count
    // from then on. The limit of 200 frames keeps a stuck load from hanging the run; the two
    // checks after the loop then report which condition failed.
    for (int i = 0; i < 200 && (!screen->ready() || !eng().FindComponents<Kestrava::Loader>(true).empty()); ++i)
        Frames(1);
    ASSERT_TRUE(screen->ready());
    EXPECT_TRUE(eng().FindComponents<Kestrava::Loader>(true).empty());

    auto* mainMenu = eng().FindObject("mainmenu")->GetComponent<VoTech::VoSpriteButton>();
    mainMenu->Index = 0;  // a showcase battle: logged, nothing loads
    mainMenu->Tap();
    Frames(2);
    EXPECT_TRUE(Logged("b3_movie_mainmenu"));
    EXPECT_EQ(eng().activeScene().name(), "levels");
    // With -1 in place of a battle's index, the same button loads its scene.
    mainMenu->Index = -1;
    mainMenu->Tap();
    Frames(2);
    EXPECT_EQ(eng().activeScene().name(), "b1_mainmenu");
}

TEST_F(DeveloperTest, NoSceneOfThePlayersRoadLeadsToTheLevelList) {
    for (const char* scene : {"startup", "init_graphics", "splash", "autosave", "book", "loader", "b1_mainmenu"}) {
        SCOPED_TRACE(scene);
        // The scene's raw text is searched, so the name is found in any field, not only where a
        // scene is loaded.
        std::ifstream file(std::string(KESTRAVA_ASSETS_DIR) + "/scenes/" + scene + ".json");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A missing file reads as empty text, in which the search below would find nothing and
        // pass.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find("levels"), std::string::npos);
    }
    std::ifstream build(std::string(KESTRAVA_ASSETS_DIR) + "/scenes/build.json");
    const auto list = nlohmann::json::parse(build)["scenes"];
    EXPECT_EQ(list.back(), "levels");  // reached only with --scene
}

// The steps add up to 0.5, 1.0 and 1.5 s. Saving is held back at 0.5 and allowed at 1.0 while the
// indicator is still up, and 1.5 lies past its 1.4 s. Had the second call at 0.5 restarted the
// time, only 1.0 s would have run by then and it would still be shown.
TEST_F(DeveloperTest, TheSaveIndicatorShowsOnceAtATimeAndHidesAfterItsRealTime) {
    SaveIndicator* indicator = SaveIndicator::current();
    ASSERT_NE(indicator, nullptr);
    ASSERT_NE(indicator->indicator(), nullptr);
    auto* animator = indicator->indicator()->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(indicator->shown());

    eng().time().timeScale = 0;  // a paused game: real time still counts
    indicator->ShowIndicator();
    Frames(1, 0.5f);
    EXPECT_EQ(animator->currentState(), "appear");
    EXPECT_FALSE(indicator->CanSave());
    indicator->ShowIndicator();  // ignored: the first showing runs on
    Frames(1, 0.5f);
    EXPECT_TRUE(indicator->CanSave());
    EXPECT_TRUE(indicator->shown());
    Frames(1, 0.5f);
    EXPECT_FALSE(indicator->shown());
    // The animator needs a further frame before its state follows the hiding.
    Frames(1, 0.1f);
    EXPECT_EQ(animator->currentState(), "disappear");
    eng().time().timeScale = 1;

    indicator->ShowIndicator();
    // Resetting sets the time back to zero even though a showing has just begun.
    indicator->ResetTimer();
    EXPECT_FLOAT_EQ(indicator->time(), 0.0f);
}

// While the saves cannot be written the indicator shows its failure look and stays up; once a write succeeds
// the look goes and the indicator hides after its time.
TEST_F(DeveloperTest, TheSaveIndicatorShowsTheFailureLookWhileSavesCannotBeWritten) {
    // Storage that keeps nothing: reads find no save, and writes succeed or fail as the flag says,
    // so the test can end the failure at a chosen moment.
    class Refusing final : public VoTech::SaveStorage {
    public:
        std::optional<VoTech::SaveData> Read(std::string_view) override { return std::nullopt; }
        bool Write(std::string_view, const std::optional<VoTech::SaveData>&) override { return !refuse; }
        bool refuse = true;
    };
    auto made = std::make_unique<Refusing>();
    // The bare pointer is taken before ownership moves to the save manager, and is valid only
    // while the manager keeps this storage.
    Refusing* storage = made.get();
    Kestrava::GameData::SaveManager* saves = Kestrava::GameData::SaveManager::current();
    saves->UseStorage(std::move(made));
    SaveIndicator* indicator = SaveIndicator::current();
    ASSERT_NE(indicator, nullptr);
    engine::Object* failed = indicator->indicator()->Find("Failed");
    ASSERT_NE(failed, nullptr);
    auto* look = failed->GetComponent<VoTech::VoOpacityController>();
    ASSERT_NE(look, nullptr);
    // The failure look is part of the indicator from the start and is merely transparent, so
    // opacity tells whether it shows.
    EXPECT_EQ(look->opacity(), 0);

    Kestrava::GameData::Save::Current()->Store();
    Frames(2);
    EXPECT_TRUE(saves->writeFailing());
    EXPECT_TRUE(indicator->showsFailure());
    EXPECT_TRUE(indicator->shown());
    EXPECT_EQ(look->opacity(), 1);
    Frames(180);
    EXPECT_TRUE(indicator->shown()) << "it stays up while the writes fail";

    storage->refuse = false;
    // Nothing is stored again here: the manager has to repeat the failed write by itself, and the
    // loop gives it up to 600 frames to do so.
    for (int i = 0; i < 60 * 10 && saves->writeFailing(); ++i) Frames(1);
    EXPECT_FALSE(saves->writeFailing());
    // The indicator takes up the manager's new state in its own update, hence one more frame.
    Frames(1);
    EXPECT_FALSE(indicator->showsFailure());
    EXPECT_EQ(look->opacity(), 0);
    // Hiding is not immediate after the recovery; the indicator first runs out its usual time.
    Frames(120);
    EXPECT_FALSE(indicator->shown());
}

}  // namespace
