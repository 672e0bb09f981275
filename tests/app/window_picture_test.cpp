// The window draws what the software renderer draws for the game's scenes: the main menu, a battle and the
// arena's lobby and finish screen (tests/app/window_picture.h).
#include "tests/app/window_picture.h"

namespace {

using windowpicture::SceneCase;

class WindowPictureTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(WindowPictureTest, TheWindowShowsTheSoftwareRenderersPicture) {
    windowpicture::ExpectTheWindowShowsTheSoftwareRenderersPicture(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, WindowPictureTest,
                         ::testing::Values(SceneCase{"b1_mainmenu", 90}, SceneCase{"b1_mission_proving", 120},
                                           SceneCase{"arena", 420}, SceneCase{"arena_finish_showcase", 300}),
                         windowpicture::CaseName);

}  // namespace
