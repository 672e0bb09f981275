// Utilities of the telemetry service: random identifiers and the request signature.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VoTech::Telemetry {

using FormFields = std::vector<std::pair<std::string, std::string>>;

class Utilities {
public:
    // `length` lower-case hex digits (client, session and progress ids are 16 long).
    static std::string GenerateRandomHexString(std::int32_t length);

    // Sorts the fields by name (ordinal, so "Logs" comes before "projectId") in place, then gives the 32
    // lower-case hex digits of the MD5 digest of: salt, each name "=" value with no separator, salt.
    static std::string CalculateSignature(FormFields& fields, std::string_view signatureSalt);
};

}  // namespace VoTech::Telemetry
