// Hexadecimal digits, for the colour and key texts that content and settings write.
#pragma once

namespace engine {

// The value of one hexadecimal digit in either case, or -1.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace engine
