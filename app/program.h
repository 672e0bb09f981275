// A program on the game: checks its command line, picks a backend, starts the chosen scene of its build list
// (the first unless --scene names another) and runs the frame loop. The game is one such program; the
// examples program is another, with its own scenes laid over the game's content and its own components.
#pragma once

#include <string>

namespace Kestrava::App {

struct Program {
    const char* name;   // on the command line, in its messages and the log file's name
    const char* title;  // the window's
    // The folder of the program's own scenes and their list, laid over the content; empty: the content's own.
    // Content named by --assets is taken whole, its own scenes and list included.
    std::string scenes;
    void (*components)() = nullptr;  // the program's own components, registered after the game's
};

// The program's whole run; the process's exit status.
int RunProgram(int argc, char** argv, const Program& program);

}  // namespace Kestrava::App
