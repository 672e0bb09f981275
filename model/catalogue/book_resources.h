// BookResources: the resource folder of the current book ("Tome 1/"), under which its items ("Items/") and
// spells ("Spells/") lie. The book registry sets it when the current book changes.
#pragma once

#include <string>

namespace Kestrava::GameData {

class BookResources {
public:
    BookResources() = delete;
    static const std::string& path();
    static void SetPath(std::string path);
};

}  // namespace Kestrava::GameData
