// Random hexadecimal identifiers.
#include "framework/utilities.h"

#include "engine/core/random.h"

namespace VoTech {

// Draws one random byte for every two digits and writes its high half first, so 0xA7 adds "a7"; a
// length of 5 takes two bytes and one separate digit.
std::string Utilities::GenerateRandomHexString(std::int32_t length) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    if (length <= 0) return out;
    out.reserve(static_cast<std::size_t>(length));
    for (std::int32_t i = 0; i < length / 2; ++i) {
        const std::uint8_t byte = engine::Random::Byte();
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0x0F];
    }
    if (length % 2 == 1) out += kDigits[engine::Random::Range(0, 16)];
    return out;
}

}  // namespace VoTech
