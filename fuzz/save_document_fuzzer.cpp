// Save documents: the input is the document's text, encrypted as the game writes it; reading it back never
// crashes, and a document that cannot be used reads as none and is kept aside, never lost.
#include <cstdlib>
#include <span>

#include "engine/platform/crypto.h"
#include "engine/platform/file_io.h"
#include "framework/storage/default_storage.h"
#include "framework/storage/save_storage_configuration.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    const auto folder = fuzzing::EmptyFolder("saves");
    VoTech::SaveStorageConfiguration configuration;
    auto key = engine::ParseDesBlock(VoTech::SaveStorageConfiguration::kDefaultKeyHex);
    auto iv = engine::ParseDesBlock(VoTech::SaveStorageConfiguration::kDefaultIvHex);
    if (!key || !iv) std::abort();
    configuration.saveKey = *key;
    configuration.saveIv = *iv;
    auto encrypted =
        engine::DesCbcEncrypt(configuration.saveKey, configuration.saveIv, std::span<const std::uint8_t>(data, size));
    if (!encrypted) std::abort();
    VoTech::DefaultStorage storage(folder.string(), configuration);
    const auto file = folder / "0-Save.dat";
    if (!engine::WriteFileAtomically(file, *encrypted)) std::abort();
    // A document that cannot be used reads as none; its file is kept aside under another name, never lost.
    if (!storage.Read("0-Save") && engine::ListFiles(folder).empty()) std::abort();
    return 0;
}
