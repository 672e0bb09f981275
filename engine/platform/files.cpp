// The files folder service and the resolution of the application's folders.
#include "engine/platform/files.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Turns names relative to a folder into checked full paths and passes them to the whole-file
// operations. Each read, write or listing by name first goes through ResolveIn, directly or by way
// of Resolve or ResolveFolder; a refused name ends as nothing, false or an empty list before the
// disk is touched. The writable side works on one process-wide path held by FolderState, which
// SetFolder replaces; the data side asks Resources for its root on each call. ResolveAppFolders
// only computes where the folders belong, so its result still has to be given to SetFolder.
fs::path& FolderState() {
    static fs::path folder = fs::current_path() / "kestrava-data";
    return folder;
}

// An XDG base folder: the variable when it holds an absolute path, else HOME + the default.
std::optional<fs::path> XdgFolder(const EnvironmentLookup& getenv, const char* variable, const char* homeDefault) {
    // An empty or relative value fails the test for a leading slash and falls through to HOME. The
    // pointer is tested first because an unset variable reads as null.
    if (const char* value = getenv(variable); value && *value == '/') return fs::path(value);
    if (const char* home = getenv("HOME"); home && *home) return fs::path(home) / homeDefault;
    return std::nullopt;
}

std::optional<fs::path> ResolveIn(const fs::path& folder, std::string_view name) {
    if (!Resources::IsSafePath(name)) {
        Log::Error("refused the file name \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    return folder / fs::path(std::string(name));
}

// A subfolder name: empty for the folder itself, else a checked name.
std::optional<fs::path> ResolveFolder(const fs::path& folder, std::string_view subfolder) {
    // Handled before the name check, so that listing the folder itself does not depend on how an
    // empty name is judged.
    if (subfolder.empty()) return folder;
    return ResolveIn(folder, subfolder);
}

}  // namespace

AppFolders ResolveAppFolders(std::string_view dataDirOverride, const EnvironmentLookup& getenv) {
    if (!dataDirOverride.empty()) {
        fs::path dir{std::string(dataDirOverride)};
        return {dir, dir};
    }
    // The parameter hides the C function of the same name, hence the qualified call in the
    // fallback.
    EnvironmentLookup lookup = getenv ? getenv : EnvironmentLookup([](const char* n) { return std::getenv(n); });
    const std::string app(kApplicationFolderName);
    AppFolders folders;
    // With XDG_DATA_HOME "/x" the files go to "/x/kestrava"; with "x" and HOME "/home/u" they go
    // to "/home/u/.local/share/kestrava". Without a usable value in either variable, a folder
    // under the current directory serves.
    if (auto data = XdgFolder(lookup, "XDG_DATA_HOME", ".local/share")) folders.files = *data / app;
    else folders.files = fs::current_path() / (app + "-data");
    if (auto config = XdgFolder(lookup, "XDG_CONFIG_HOME", ".config")) folders.config = *config / app;
    else folders.config = folders.files;
    return folders;
}

bool Files::SetFolder(fs::path folder) {
    // Stored before the folder is created, which is why a failure leaves the new path in use.
    FolderState() = std::move(folder);
    if (!EnsureFolder(FolderState())) return false;
    RemoveLeftoverTemporaries(FolderState());
    return true;
}

const fs::path& Files::folder() { return FolderState(); }

std::string Files::folderText() {
    std::string text = folder().string();
    // "/srv/data" becomes "/srv/data/", while a path that already ends in a slash stays as it is.
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

std::optional<fs::path> Files::Resolve(std::string_view name) { return ResolveIn(folder(), name); }

bool Files::Exists(std::string_view name) {
    auto path = Resolve(name);
    std::error_code ec;
    // The error-code overload makes a failed query count as "not there" instead of throwing.
    return path && fs::is_regular_file(*path, ec);
}

std::optional<Bytes> Files::ReadBytes(std::string_view name) {
    auto path = Resolve(name);
    return path ? ReadFileBytes(*path) : std::nullopt;
}

std::optional<std::string> Files::ReadText(std::string_view name) {
    auto path = Resolve(name);
    if (!path) return std::nullopt;
    auto text = ReadFileString(*path);
    // The stripped view points into the string being replaced, so a separate copy is built before
    // the assignment.
    if (text) *text = std::string(StripUtf8Bom(*text));
    return text;
}

bool Files::Write(std::string_view name, std::string_view content) {
    auto path = Resolve(name);
    // The parent folder comes first because the atomic write needs an existing one:
    // "telemetry/3.log" creates "telemetry". Each step runs only when the one before it succeeded.
    return path && EnsureFolder(path->parent_path()) && WriteFileAtomically(*path, content);
}

bool Files::Write(std::string_view name, const Bytes& content) {
    return Write(name, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

bool Files::Append(std::string_view name, std::string_view content) {
    auto path = Resolve(name);
    return path && EnsureFolder(path->parent_path()) && AppendToFile(*path, content);
}

bool Files::Delete(std::string_view name) {
    auto path = Resolve(name);
    return path && RemoveFile(*path);
}

std::vector<std::string> Files::List(std::string_view subfolder) {
    auto path = ResolveFolder(folder(), subfolder);
    return path ? ListFiles(*path) : std::vector<std::string>{};
}

bool Files::CreateFolder(std::string_view subfolder) {
    auto path = Resolve(subfolder);
    return path && EnsureFolder(*path);
}

fs::path Files::dataFolder() { return fs::path(Resources::root()); }

bool Files::DataExists(std::string_view name) {
    auto path = ResolveIn(dataFolder(), name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

std::optional<Bytes> Files::ReadDataBytes(std::string_view name) {
    auto path = ResolveIn(dataFolder(), name);
    return path ? ReadFileBytes(*path) : std::nullopt;
}

std::optional<std::string> Files::ReadDataText(std::string_view name) {
    auto path = ResolveIn(dataFolder(), name);
    if (!path) return std::nullopt;
    auto text = ReadFileString(*path);
    if (text) *text = std::string(StripUtf8Bom(*text));
    return text;
}

std::vector<std::string> Files::ListData(std::string_view subfolder) {
    auto path = ResolveFolder(dataFolder(), subfolder);
    return path ? ListFiles(*path) : std::vector<std::string>{};
}

}  // namespace engine
