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

// The whole content of a file; nothing when it cannot be read (a missing file logs nothing). A folder or
// another entry that is no regular file reads as missing, with an error logged. Never throws.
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

// True when something is at the path and it is no regular file (a folder, a device, a socket); logged as
// "<what> <path> is not a file". Readers treat such a path as missing.
bool IsNotAFile(const std::filesystem::path& file, std::string_view what);

// Removes the temporary files that interrupted atomic writes of this game left directly in the folder
// ("<name>.<process>-<count>.kestrava-tmp"); subfolders and other files are never touched. The count.
std::size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder);

// Keeps an unreadable file by moving it beside itself ("<name>.corrupt-<UTC time>", never over another
// file), so that nothing written later under its name destroys it: a hard link and then the old name
// removed, or a rename where the file system has no hard links. The new path, or nothing (logged) when the
// file could not be kept; the caller logs why the file was unreadable and must not write over it then.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);

// What MoveAside may use, so that tests can stand in for file systems without hard links or where nothing
// can be moved. Production code never changes it.
enum class KeepAsideMeans { Any, RenameOnly, Nothing };
void SetKeepAsideMeansForTests(KeepAsideMeans means);

// A UTF-8 byte-order mark at the start, if any, taken off.
std::string_view StripUtf8Bom(std::string_view text);

}  // namespace engine
