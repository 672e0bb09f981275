// Form encoding of request bodies.
#include "engine/platform/http.h"

namespace engine {

// Turns name and value fields into one body string, working byte by byte, so a multi-byte UTF-8
// character becomes one %XX group per byte. Each part is encoded before joining, which keeps
// separators inside it apart from real ones: the value "x&y" gives "x%26y".
std::string HttpForm::EncodeComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // A plain char may be negative for bytes above 127, and the shift below would then index
        // outside kHex.
        auto u = static_cast<unsigned char>(c);
        bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '*' ||
                    u == '-' || u == '.' || u == '_';
        if (keep) {
            out += c;
        } else if (u == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

std::string HttpForm::Encode() const {
    std::string out;
    for (const auto& [name, value] : fields_) {
        // After the first field the output holds at least "=", so even an empty name and value get
        // their "&".
        if (!out.empty()) out += '&';
        out += EncodeComponent(name);
        out += '=';
        out += EncodeComponent(value);
    }
    return out;
}

}  // namespace engine
