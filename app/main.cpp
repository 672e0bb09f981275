// The kestrava program: the game's scenes on the game's content.
#include "app/program.h"

int main(int argc, char** argv) { return Kestrava::App::RunProgram(argc, argv, {"kestrava", "Kestrava", {}, nullptr}); }
