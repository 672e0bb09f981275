// DES-CBC with PKCS#7 and MD5. The expected values were computed independently with OpenSSL
// ("openssl enc -des-cbc -K <key> -iv <iv>") and Python's hashlib.
#include "engine/platform/crypto.h"
#include "tests/engine/platform/platform_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Bytes;
using engine::DesBlock;

DesBlock Block(std::string_view hex) {
    auto block = engine::ParseDesBlock(hex);
    EXPECT_TRUE(block) << hex;
    return block.value_or(DesBlock{});
}

Bytes FromHex(std::string_view hex) {
    auto bytes = engine::ParseHex(hex);
    EXPECT_TRUE(bytes) << hex;
    return bytes.value_or(Bytes{});
}

std::string EncryptHex(std::string_view key, std::string_view iv, std::string_view plain) {
    auto out = engine::DesCbcEncrypt(Block(key), Block(iv), engine::AsBytes(plain));
    return out ? engine::HexLower(*out) : "<failed>";
}

struct DesVector {
    const char* key;
    const char* iv;
    std::string plain;
    const char* cipher;
};

TEST(DesCbcTest, MatchesPublishedAndIndependentVectors) {
    const DesVector vectors[] = {
        // The CBC example of the DES modes-of-operation standard; PKCS#7 adds one whole block at the end.
        {"0123456789abcdef", "1234567890abcdef", "Now is the time for all ",
         "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f662c16a27e4fcf277"},
        // The classic single-block example: with a zero IV the first block is the plain DES result.
        {"133457799bbcdff1", "0000000000000000", std::string("\x01\x23\x45\x67\x89\xab\xcd\xef", 8),
         "85e813540f0ab40577a2a9308f18d27b"},
        // The save format's default key and IV.
        {"3c81a05e97d2f64b", "7e20c3d15b8a46f9", "", "ba9c0653bd445e4e"},
        {"3c81a05e97d2f64b", "7e20c3d15b8a46f9", "Kestrava save", "78d740bcb89fbb93e5b4c0077b4f9357"},
        {"3c81a05e97d2f64b", "7e20c3d15b8a46f9", "12345678", "a1433a627def51703877ad62fd796472"},
        {"3c81a05e97d2f64b", "7e20c3d15b8a46f9", "\xEF\xBB\xBF{\"a\":1}", "034e3d11b576f0d0c311ce13df9a3027"},
    };
    for (const auto& v : vectors) {
        EXPECT_EQ(EncryptHex(v.key, v.iv, v.plain), v.cipher) << v.cipher;
        std::string error;
        auto plain = engine::DesCbcDecrypt(Block(v.key), Block(v.iv), FromHex(v.cipher), &error);
        ASSERT_TRUE(plain) << v.cipher << ": " << error;
        EXPECT_EQ(engine::AsText(*plain), v.plain);
    }
}

TEST(DesCbcTest, RoundTripsEveryLengthAroundTheBlockSize) {
    const DesBlock key = Block("3c81a05e97d2f64b"), iv = Block("7e20c3d15b8a46f9");
    for (std::size_t n = 0; n <= 33; ++n) {
        Bytes plain(n);
        for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<std::uint8_t>(i * 37 + 5);
        auto cipher = engine::DesCbcEncrypt(key, iv, plain);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->size(), (n / 8 + 1) * 8) << n;  // always 1 to 8 bytes of padding
        auto back = engine::DesCbcDecrypt(key, iv, *cipher);
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(*back, plain) << n;
    }
}

TEST(DesCbcTest, AnotherKeyIsAnErrorNotGarbage) {
    // OpenSSL also reports "bad decrypt" for this ciphertext under this other key.
    auto plain = engine::DesCbcDecrypt(Block("0011223344556677"), Block("7e20c3d15b8a46f9"),
                                       FromHex("78d740bcb89fbb93e5b4c0077b4f9357"));
    EXPECT_FALSE(plain);
}

TEST(DesCbcTest, DamagedInputIsAnError) {
    const DesBlock key = Block("3c81a05e97d2f64b"), iv = Block("7e20c3d15b8a46f9");
    auto good = *engine::DesCbcEncrypt(key, iv, engine::AsBytes("Kestrava save"));  // 13 bytes + 3 padding
    struct Case {
        const char* what;
        Bytes input;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"7 bytes", Bytes(good.begin(), good.begin() + 7)});
    cases.push_back({"one block short of the padding", Bytes(good.begin(), good.begin() + 8)});
    cases.push_back({"a byte over a block", [&] {
                         Bytes b = good;
                         b.push_back(0);
                         return b;
                     }()});
    // Changing the second-to-last block changes the last block's plain text bit for bit in CBC.
    for (std::uint8_t flip : {0x01, 0x03, 0x04, 0x10, 0x80}) {
        Bytes b = good;
        b[7] ^= flip;  // the last plain byte, the padding length 3, becomes 3 ^ flip (never a valid 1)
        cases.push_back({"padding length changed", b});
    }
    {
        Bytes b = good;
        b[5] ^= 0x01;  // an inner padding byte no longer equals the length
        cases.push_back({"inner padding byte changed", b});
    }
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::DesCbcDecrypt(key, iv, c.input, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(DesCbcTest, WeakKeysAreRefused) {
    platformtest::LogCapture log;
    const DesBlock weak = Block("0101010101010101");
    EXPECT_FALSE(engine::DesCbcEncrypt(weak, Block("0000000000000000"), engine::AsBytes("x")));
    EXPECT_FALSE(engine::DesCbcDecrypt(weak, Block("0000000000000000"), Bytes(8)));
    EXPECT_TRUE(log.Has("weak key"));
}

TEST(Md5Test, DigestsOfKnownStrings) {
    struct Case {
        const char* text;
        const char* digest;
    };
    for (const Case& c :
         {Case{"", "d41d8cd98f00b204e9800998ecf8427e"}, Case{"a", "0cc175b9c0f1b6a831c399e269772661"},
          Case{"abc", "900150983cd24fb0d6963f7d28e17f72"}, Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
          Case{"Logs=[]projectId=7", "4f73c2d202273f48ca12b241740001b4"}})
        EXPECT_EQ(engine::Md5Hex(c.text), c.digest) << c.text;
}

TEST(HexTest, ParsesEitherCaseAndRefusesOtherText) {
    EXPECT_EQ(engine::ParseHex("00aBfF"), (Bytes{0x00, 0xab, 0xff}));
    EXPECT_EQ(engine::ParseHex(""), Bytes{});
    EXPECT_FALSE(engine::ParseHex("abc"));
    EXPECT_FALSE(engine::ParseHex("zz"));
    EXPECT_FALSE(engine::ParseDesBlock("3c81a05e97d2f6"));
    EXPECT_EQ(engine::HexLower(Bytes{0x0f, 0xa0}), "0fa0");
}

}  // namespace
