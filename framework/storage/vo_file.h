// Whole-file helpers on full paths for plain files (texture files, font descriptors, the splash
// configuration, screenshots). A failure gives nothing or false; the caller decides what to log.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/file_io.h"

namespace VoTech {

class VoFile {
public:
    // The file as UTF-8 text, a leading byte-order mark taken off.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& fileName);
    static std::optional<engine::Bytes> ReadAllBytes(const std::filesystem::path& fileName);
    // Replaces the file's content atomically, so a failed write leaves the old content (logged).
    static bool WriteAllBytes(const std::filesystem::path& fileName, const engine::Bytes& data);
};

}  // namespace VoTech
