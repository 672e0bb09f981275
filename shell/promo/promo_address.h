// The rule for the addresses a promotion document names (its links and pictures) and the documents'
// own addresses: https only, on a host of the configured allow-list. A test may also allow plain http to
// 127.0.0.1 on one port; no setting can ask for that, only code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrava {

struct PromoAddressRule {
    // Host names as the address must name them (compared without regard to case).
    std::vector<std::string> allowedHosts;
    // Set only by tests that serve documents from a loopback server: "http://127.0.0.1:<port>/..." passes.
    std::optional<std::uint16_t> loopbackHttpPort;
};

enum class PromoAddressVerdict {
    Allowed,
    NotAnAddress,    // empty, blanks or control characters, no host
    NotSecure,       // a scheme other than https
    HostNotAllowed,  // a host missing from the list, user information, or a form the rule does not read
};

PromoAddressVerdict CheckPromoAddress(std::string_view address, const PromoAddressRule& rule);
inline bool IsAllowedPromoAddress(std::string_view address, const PromoAddressRule& rule) {
    return CheckPromoAddress(address, rule) == PromoAddressVerdict::Allowed;
}
// A short phrase for the log.
std::string_view DescribeVerdict(PromoAddressVerdict verdict);

}  // namespace Kestrava
