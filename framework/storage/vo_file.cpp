// The whole-file helpers over the engine's file operations.
#include "framework/storage/vo_file.h"

namespace VoTech {

// Forwards whole-file reads and writes to the engine's helpers; only the text read changes
// anything, and bytes pass through as they are.
std::optional<std::string> VoFile::ReadAllText(const std::filesystem::path& fileName) {
    auto text = engine::ReadFileString(fileName);
    // The new string is complete before the assignment replaces the text it was made from.
    if (text) *text = std::string(engine::StripUtf8Bom(*text));
    return text;
}

std::optional<engine::Bytes> VoFile::ReadAllBytes(const std::filesystem::path& fileName) {
    return engine::ReadFileBytes(fileName);
}

bool VoFile::WriteAllBytes(const std::filesystem::path& fileName, const engine::Bytes& data) {
    return engine::WriteFileAtomically(fileName, data);
}

}  // namespace VoTech
