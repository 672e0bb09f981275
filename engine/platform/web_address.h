// The one rule for addresses that come from data or downloads: only http and https are opened or fetched.
// UrlOpener hands a checked address to the desktop (the SDL backend installs the real opener).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// "http://" or "https://" (any case) followed by a host, with no blanks or control characters.
bool IsWebAddress(std::string_view address);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Opens the address in the user's browser. A non-web address is refused and logged here, before any
    // implementation sees it. True when the platform accepted the address.
    bool Open(std::string_view address);

    // The opener in use: without a desktop backend, one that opens nothing and says so in the log.
    static UrlOpener& current();
    static void Install(std::unique_ptr<UrlOpener> opener);

protected:
    // Receives only addresses that passed IsWebAddress.
    virtual bool OpenWebAddress(const std::string& address) = 0;
};

}  // namespace engine
