// Reading an address's scheme and host without a URL library: anything the reading below does not
// understand is refused, so a browser can never be handed a host other than the one checked here.
#include "shell/promo/promo_address.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/platform/web_address.h"

namespace Kestrava {
namespace {

constexpr std::string_view kSecure = "https://";
constexpr std::string_view kPlain = "http://";
constexpr std::string_view kLoopback = "127.0.0.1";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return p == std::tolower(static_cast<unsigned char>(t));
           });
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A host name of letters, digits, dots and dashes, neither starting nor ending with a dot.
bool IsPlainHostName(std::string_view host) {
    if (host.empty() || host.front() == '.' || host.back() == '.') return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == '.' || c == '-';
    });
}

struct Authority {
    std::string_view host;
    std::optional<std::uint16_t> port;
    bool readable = false;
};

// The part between "//" and the first "/", "?" or "#": host[:port]; user information, brackets (IPv6) and
// backslashes are not read.
Authority ReadAuthority(std::string_view rest) {
    Authority out;
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find_first_of("@[]\\") != std::string_view::npos) return out;
    std::string_view host = authority;
    if (auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        std::string_view digits = authority.substr(colon + 1);
        std::uint16_t port = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return out;
        out.port = port;
    }
    if (!IsPlainHostName(host)) return out;
    out.host = host;
    out.readable = true;
    return out;
}

}  // namespace

PromoAddressVerdict CheckPromoAddress(std::string_view address, const PromoAddressRule& rule) {
    if (!engine::IsWebAddress(address)) {
        // An http or https address without a host or with blanks is malformed; any other scheme ("javascript:",
        // "file:", "fb://") is refused as not secure.
        const bool web = StartsWithNoCase(address, kSecure) || StartsWithNoCase(address, kPlain);
        return web || address.find(':') == std::string_view::npos ? PromoAddressVerdict::NotAnAddress
                                                                  : PromoAddressVerdict::NotSecure;
    }
    const bool secure = StartsWithNoCase(address, kSecure);
    const Authority authority = ReadAuthority(address.substr(secure ? kSecure.size() : kPlain.size()));
    if (!secure) {
        const bool loopbackForTests = rule.loopbackHttpPort && authority.readable && authority.host == kLoopback &&
                                      authority.port == rule.loopbackHttpPort;
        return loopbackForTests ? PromoAddressVerdict::Allowed : PromoAddressVerdict::NotSecure;
    }
    if (!authority.readable) return PromoAddressVerdict::HostNotAllowed;
    const bool listed = std::any_of(rule.allowedHosts.begin(), rule.allowedHosts.end(),
                                    [&](const std::string& host) { return SameNoCase(host, authority.host); });
    return listed ? PromoAddressVerdict::Allowed : PromoAddressVerdict::HostNotAllowed;
}

std::string_view DescribeVerdict(PromoAddressVerdict verdict) {
    switch (verdict) {
        case PromoAddressVerdict::Allowed: return "allowed";
        case PromoAddressVerdict::NotAnAddress: return "not an address";
        case PromoAddressVerdict::NotSecure: return "not an https address";
        case PromoAddressVerdict::HostNotAllowed: return "not on an allowed host";
    }
    return "refused";
}

}  // namespace Kestrava
