// The address rule and the opener that refuses everything when no desktop backend installed its own.
#include "engine/platform/web_address.h"

#include <cctype>
#include <mutex>

#include "engine/core/log.h"

namespace engine {
namespace {

// Judges an address by its text alone and passes accepted ones to the installed opener.
// UrlOpener::Open runs IsWebAddress first and only then calls the virtual OpenWebAddress. The
// opener lives in a mutex-guarded static that starts with one that just logs, so current() works
// before Install.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // Only the text is lowered, so the prefix must be given in lower case. The cast keeps tolower
    // defined for bytes above 127.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

class NoUrlOpener final : public UrlOpener {
protected:
    bool OpenWebAddress(const std::string& address) override {
        Log::Warning("this build cannot open addresses; not opened: " + address);
        return false;
    }
};

struct OpenerState {
    std::mutex mutex;
    std::unique_ptr<UrlOpener> opener = std::make_unique<NoUrlOpener>();
};

OpenerState& openerState() {
    static OpenerState state;
    return state;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    std::size_t rest;
    if (StartsWithNoCase(address, "https://")) rest = 8;
    else if (StartsWithNoCase(address, "http://")) rest = 7;
    else return false;
    if (rest >= address.size()) return false;
    // The host part may not be empty: "http:///path" and "http://?x" name no host.
    char first = address[rest];
    if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;
    for (char c : address) {
        // Unsigned, so bytes above 0x7f pass; as negative chars they would count as control
        // characters.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool UrlOpener::Open(std::string_view address) {
    if (!IsWebAddress(address)) {
        Log::Warning("refused to open an address that is not http or https: " + std::string(address));
        return false;
    }
    return OpenWebAddress(std::string(address));
}

UrlOpener& UrlOpener::current() {
    std::lock_guard lock(openerState().mutex);
    // The reference lasts until the next Install, which destroys the opener it replaces.
    return *openerState().opener;
}

void UrlOpener::Install(std::unique_ptr<UrlOpener> opener) {
    std::lock_guard lock(openerState().mutex);
    openerState().opener = opener ? std::move(opener) : std::make_unique<NoUrlOpener>();
}

}  // namespace engine
