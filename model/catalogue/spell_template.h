// SpellTemplate: a hero spell as the campaign data knows it: its name (the key in save data) and the
// template at the current book's resource folder + "Spells/" + the name, which the battle instantiates.
// The spell's own behaviour and numbers belong to the battle's spell components.
#pragma once

#include <string>
#include <string_view>

namespace Kestrava::GameData {

class SpellTemplate {
public:
    std::string className;
    std::string templatePath;

    // The spell of that name in the current book (BookResources); null for an empty name or a missing
    // template. A name that could not be a template's is refused with a logged warning.
    static const SpellTemplate* Find(std::string_view name);
    // Forgets what was looked up (tests and content tools only: entries found before are gone).
    static void UnloadCatalogue();
};

}  // namespace Kestrava::GameData
