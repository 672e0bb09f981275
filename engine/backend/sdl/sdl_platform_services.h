// The platform services that need SDL on the desktop: the user's preferred locales and opening addresses.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/device.h"
#include "engine/platform/web_address.h"

namespace engine {

// SDL's list of the user's preferred locales ("en_US", "de"); the environment's when SDL has none.
class SdlLocaleSource final : public LocaleSource {
public:
    std::vector<std::string> PreferredLocales() const override;
};

// Opens checked web addresses in the user's browser through SDL.
class SdlUrlOpener final : public UrlOpener {
protected:
    bool OpenWebAddress(const std::string& address) override;
};

// Puts both in place of the platform layer's defaults.
void InstallSdlPlatformServices();

}  // namespace engine
