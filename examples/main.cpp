// The kestrava-examples program: the example scenes, each showing one piece of the engine or the game, on the
// game's content. `--scene NAME` picks one (the first of examples/content/scenes/build.json by default).
#include "app/program.h"
#include "examples/demo_components.h"

#ifndef KESTRAVA_EXAMPLES_SCENES
#define KESTRAVA_EXAMPLES_SCENES "examples/content"
#endif

int main(int argc, char** argv) {
    return Kestrava::App::RunProgram(
        argc, argv,
        {"kestrava-examples", "Kestrava examples", KESTRAVA_EXAMPLES_SCENES, Kestrava::Examples::RegisterComponents});
}
