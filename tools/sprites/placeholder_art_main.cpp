// kestrava_placeholder_art: draws the demo's placeholder sprites and writes their atlases and bundles.
//
//   kestrava_placeholder_art [assets folder]
//
// Writes under <assets folder>/SpriteBundles/ (the source tree's assets folder when none is given).
#include <iostream>
#include <string>

#include "tools/sprites/art/placeholder_art.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: kestrava_placeholder_art [assets folder]\n";
        return 2;
    }
    const std::string assets = argc == 2 ? argv[1] : KESTRAVA_ASSETS_DIR;
    std::string error;
    if (!Kestrava::Tools::WritePlaceholderArt(assets, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::cout << "placeholder art written under " << assets << "/SpriteBundles\n";
    return 0;
}
