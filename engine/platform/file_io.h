// Whole-file operations on full paths: read, atomic replace, append, delete, list, and the safety helpers
// around them (leftover temporaries, unreadable files kept aside). Files (files.h) builds on these.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// The suffix of the temporary files that atomic writes leave only when they are interrupted.
inline constexpr std::string_view kTemporaryFileSuffix = ".kestrava-tmp";

// The whole content of a file; nothing when it cannot be read (a missing file logs nothing).
std::optional<Bytes> ReadFileBytes(const std::filesystem::path& file);
std::optional<std::string> ReadFileString(const std::filesystem::path& file);

// Replaces the file's content so that a crash at any moment leaves either the old or the new content: a
// temporary file beside the target is written and flushed to disk, renamed over the target, and the folder
// is flushed. The folder must exist. False (and logged) on failure; the old content is then untouched.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content);
bool WriteFileAtomically(const std::filesystem::path& file, const Bytes& content);

// Adds to the end of the file, creating it when missing. False (and logged) on failure.
bool AppendToFile(const std::filesystem::path& file, std::string_view content);

// Removes the file. True when no file is there afterwards (also when there was none); false (and logged)
// when it could not be removed.
bool RemoveFile(const std::filesystem::path& file);

// The names of the regular files directly inside a folder, sorted; empty for a missing folder.
std::vector<std::string> ListFiles(const std::filesystem::path& folder);

// Creates the folder and its parents when missing. False (and logged) when it cannot.
bool EnsureFolder(const std::filesystem::path& folder);

// Removes the temporary files of interrupted atomic writes in the folder and its subfolders; the count.
std::size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder);

// Keeps an unreadable file by renaming it beside itself ("<name>.corrupt-<UTC time>", never over another
// file), so that nothing written later under its name destroys it. The new path, or nothing (logged) when
// the rename failed; the caller logs why the file was unreadable.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);

// A UTF-8 byte-order mark at the start, if any, taken off.
std::string_view StripUtf8Bom(std::string_view text);

}  // namespace engine
