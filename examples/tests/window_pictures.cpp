// The window draws what the software renderer draws for the example scenes (tests/app/window_picture.h).
#include "examples/demo_components.h"
#include "tests/app/window_picture.h"

namespace {

using windowpicture::SceneCase;

// Runs one parameterized test for each example scene listed below, handing the case to the shared
// picture check along with the examples' scene folder and component registration.
class ExampleWindowPictureTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(ExampleWindowPictureTest, TheWindowShowsTheSoftwareRenderersPicture) {
    windowpicture::ExpectTheWindowShowsTheSoftwareRenderersPicture(GetParam(), KESTRAVA_EXAMPLES_SCENES,
                                                                   Kestrava::Examples::RegisterComponents);
}

// Another scene joins by one more SceneCase here. CaseName builds the test names, which must
// differ from case to case.
INSTANTIATE_TEST_SUITE_P(Scenes, ExampleWindowPictureTest,
                         ::testing::Values(SceneCase{"demo", 90}, SceneCase{"popups", 60},
                                           SceneCase{"battle_board", 30}, SceneCase{"battle_volley", 70},
                                           SceneCase{"creatures", 60}, SceneCase{"settings", 60}),
                         windowpicture::CaseName);

}  // namespace
