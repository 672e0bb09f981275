// DES in CBC mode with PKCS#7 padding, and the MD5 digest, both from nettle; hexadecimal text helpers.
// DES and MD5 are what the save format and the statistics signature were defined with: they keep a file
// from being read by accident, they do not protect it from anyone who has the program.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/file_io.h"

namespace engine {

using DesBlock = std::array<std::uint8_t, 8>;
using Md5Digest = std::array<std::uint8_t, 16>;

inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string_view AsText(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Encrypts with 1 to 8 padding bytes, each holding the padding length, so the result is a non-empty multiple
// of 8 bytes. Nothing (logged) for a weak DES key, which the cipher refuses.
std::optional<Bytes> DesCbcEncrypt(const DesBlock& key, const DesBlock& iv, std::span<const std::uint8_t> plain);

// Decrypts and removes the padding, checking it strictly: nothing, with the reason in `error`, when the input
// is empty or not a multiple of 8 bytes, when the key is weak, or when the last block does not end in 1 to 8
// bytes that all hold the padding length. A wrong key almost always shows as damaged padding; the format
// has no other check.
std::optional<Bytes> DesCbcDecrypt(const DesBlock& key, const DesBlock& iv, std::span<const std::uint8_t> cipher,
                                   std::string* error = nullptr);

Md5Digest Md5(std::span<const std::uint8_t> data);
// 32 lower-case hexadecimal digits of the digest of the bytes.
std::string Md5Hex(std::string_view data);

// Two lower-case hexadecimal digits per byte.
std::string HexLower(std::span<const std::uint8_t> data);
// Bytes from hexadecimal digits (either case); nothing for an odd count or another character.
std::optional<Bytes> ParseHex(std::string_view hex);
// Exactly 16 digits, as keys and IVs are written in settings.
std::optional<DesBlock> ParseDesBlock(std::string_view hex);

}  // namespace engine
