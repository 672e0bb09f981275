// SDL's locale list and address opening behind the platform layer's interfaces.
#include "engine/backend/sdl/sdl_platform_services.h"

#include <SDL.h>

#include <memory>

#include "engine/core/log.h"

namespace engine {

std::vector<std::string> SdlLocaleSource::PreferredLocales() const {
    std::vector<std::string> out;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the array with an entry whose language is null.
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string name = l->language;
            // The country may be null: "en" with "US" becomes "en_US", while "de" alone stays
            // "de".
            if (l->country) name += std::string("_") + l->country;
            out.push_back(std::move(name));
        }
        // One call frees the whole list; the names were copied into strings before this.
        SDL_free(locales);
    }
    // Covers both a null list and one without entries.
    if (out.empty()) out = EnvironmentLocaleSource().PreferredLocales();
    return out;
}

bool SdlUrlOpener::OpenWebAddress(const std::string& address) {
    // SDL returns 0 once the request was handed over, which does not prove that a page was shown.
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    Log::Warning("could not open " + address + ": " + SDL_GetError());
    return false;
}

void InstallSdlPlatformServices() {
    Device::SetLocaleSource(std::make_unique<SdlLocaleSource>());
    UrlOpener::Install(std::make_unique<SdlUrlOpener>());
}

}  // namespace engine
