// Random identifiers and the request signature.
#include "framework/telemetry/telemetry_utilities.h"

#include <algorithm>

#include "engine/platform/crypto.h"
#include "framework/utilities.h"

namespace VoTech::Telemetry {

// Passes requests for random ids to the shared generator and signs form fields with a salted
// digest.
std::string Utilities::GenerateRandomHexString(std::int32_t length) {
    return VoTech::Utilities::GenerateRandomHexString(length);
}

std::string Utilities::CalculateSignature(FormFields& fields, std::string_view signatureSalt) {
    // Stable, so fields with equal names keep the caller's order, which changes the digest.
    std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // With salt "s", the fields b=2 and a=1 give "sa=1b=2s".
    std::string text(signatureSalt);
    for (const auto& [name, value] : fields) {
        text += name;
        text += '=';
        text += value;
    }
    text += signatureSalt;
    return engine::Md5Hex(text);
}

}  // namespace VoTech::Telemetry
