/*
 * Selects the product and registers a filter on the languages to be loaded, both as the screen is
 * created, so that the filter is in place when the localization asks for its list.
 */
#include "content/tome1/shell/loader_book_screen.h"

#include <algorithm>

#include "engine/platform/device.h"
#include "framework/localization/localization.h"
#include "model/books/products_manager.h"

namespace Kestrava::Tome1 {

void LoaderBookScreen::OnCreated() {
    Kestrava::GameData::ProductsManager::SetCurrentProductId(Kestrava::GameData::ProductsManager::Tome1);
    // The handler captures this copy, so it doesn't depend on the screen staying alive.
    const std::vector<std::string> allowed = allowedLanguages;
    VoTech::Localization::AddLoadLanguages(
        VoTech::Localization::LoadLanguagesHandler::Bind([allowed](const void*, VoTech::LoadLocalesEventArgs& args) {
            // Names must match exactly; an empty allowed list removes every language.
            args.locales().RemoveIf([&](const VoTech::LocalizationInfo& info) {
                const std::string name(engine::SystemLanguageName(info.language));
                return std::find(allowed.begin(), allowed.end(), name) == allowed.end();
            });
        }));
}

}  // namespace Kestrava::Tome1
