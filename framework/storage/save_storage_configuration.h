// The settings of the save files' cipher: the 8-byte DES key and IV every document file is encrypted with.
// They keep a save from being read or edited by accident; anyone with the program can recover them, so they
// are no protection against a determined reader. They are never logged.
#pragma once

#include <string_view>

#include "engine/platform/crypto.h"

namespace VoTech {

struct SaveStorageConfiguration {
    // The resource path of the optional configuration asset: {"saveKey": "<16 hex digits>", "saveIv": "…"}.
    static constexpr std::string_view kResourcePath = "Configuration/VoSaveStorageConfiguration";
    // The values files are written with unless the asset says otherwise.
    static constexpr std::string_view kDefaultKeyHex = "3c81a05e97d2f64b";
    static constexpr std::string_view kDefaultIvHex = "7e20c3d15b8a46f9";

    engine::DesBlock saveKey{};
    engine::DesBlock saveIv{};

    static SaveStorageConfiguration Defaults();
    // The asset's values; a missing asset or member gives the default, a malformed one the default and a
    // logged error (which names the member, never its value).
    static SaveStorageConfiguration Load();
};

}  // namespace VoTech
