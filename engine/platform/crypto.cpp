// DES-CBC, PKCS#7 and MD5 over nettle.
#include "engine/platform/crypto.h"

#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/md5.h>

#include <algorithm>

#include "engine/core/hex_digit.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Turns byte ranges into DES-CBC cipher text and back, into MD5 digests, and into hexadecimal text
// and back. Encryption pads first and then runs the chain; decryption runs the chain first and
// judges the padding afterwards, so a wrong key can only be noticed from the decrypted bytes. Each
// call builds its own context on the stack, and nothing is kept between calls.
constexpr std::size_t kBlock = DES_BLOCK_SIZE;
static_assert(kBlock == 8);

// nettle answers 0 for a weak key; both directions then give up before processing a block.
bool SetKey(des_ctx& ctx, const DesBlock& key) { return des_set_key(&ctx, key.data()) == 1; }

// The block functions with the exact type the CBC mode calls them through.
void EncryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void DecryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

}  // namespace

std::optional<Bytes> DesCbcEncrypt(const DesBlock& key, const DesBlock& iv, std::span<const std::uint8_t> plain) {
    des_ctx ctx;
    if (!SetKey(ctx, key)) {
        Log::Error("the DES key is a weak key; nothing was encrypted");
        return std::nullopt;
    }
    // A length that already divides by 8 gets a whole extra block, so decryption can count on
    // finding a padding length: 5 bytes get three bytes of 3, 8 bytes get eight bytes of 8.
    const std::size_t padding = kBlock - plain.size() % kBlock;  // 1..8
    Bytes padded(plain.begin(), plain.end());
    padded.insert(padded.end(), padding, static_cast<std::uint8_t>(padding));
    Bytes out(padded.size());
    // The CBC call overwrites its vector with the last cipher block, so it gets a copy.
    DesBlock chain = iv;
    cbc_encrypt(&ctx, EncryptBlocks, kBlock, chain.data(), padded.size(), out.data(), padded.data());
    return out;
}

std::optional<Bytes> DesCbcDecrypt(const DesBlock& key, const DesBlock& iv, std::span<const std::uint8_t> cipher,
                                   std::string* error) {
    auto fail = [&](const char* why) -> std::optional<Bytes> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (cipher.empty() || cipher.size() % kBlock != 0) return fail("the length is not a positive multiple of 8");
    des_ctx ctx;
    if (!SetKey(ctx, key)) return fail("the key is a weak DES key");
    Bytes out(cipher.size());
    DesBlock chain = iv;
    cbc_decrypt(&ctx, DecryptBlocks, kBlock, chain.data(), cipher.size(), out.data(), cipher.data());
    const std::uint8_t padding = out.back();
    if (padding < 1 || padding > kBlock) return fail("damaged padding (or another key)");
    // The start cannot wrap below zero, as padding is at most 8 and the size at least 8. With 16
    // bytes ending in 3, bytes 13 to 15 must all be 3, and 13 bytes remain.
    for (std::size_t i = out.size() - padding; i < out.size(); ++i)
        if (out[i] != padding) return fail("damaged padding (or another key)");
    out.resize(out.size() - padding);
    return out;
}

Md5Digest Md5(std::span<const std::uint8_t> data) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, data.size(), data.data());
    Md5Digest digest{};
    md5_digest(&ctx, digest.size(), digest.data());
    return digest;
}

std::string Md5Hex(std::string_view data) { return HexLower(Md5(AsBytes(data))); }

std::string HexLower(std::span<const std::uint8_t> data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (std::uint8_t b : data) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::optional<Bytes> ParseHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    Bytes out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        // One bad digit rejects the whole text. Empty text is valid and gives an empty result.
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::optional<DesBlock> ParseDesBlock(std::string_view hex) {
    auto bytes = ParseHex(hex);
    // ParseHex takes any even count, so the size is checked before copying into the fixed array.
    if (!bytes || bytes->size() != 8) return std::nullopt;
    DesBlock block{};
    std::copy(bytes->begin(), bytes->end(), block.begin());
    return block;
}

}  // namespace engine
