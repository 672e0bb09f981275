// The application's folders: the writable files folder (saves, logs, local state), the config folder
// (preferences) and the read-only data folder (the assets). Names given to Files are relative to the files
// folder and checked, so data read from outside cannot point elsewhere.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/file_io.h"

namespace engine {

// The folder name under the user's data and config folders.
inline constexpr std::string_view kApplicationFolderName = "kestrava";

struct AppFolders {
    std::filesystem::path files;   // saves, logs, local service state
    std::filesystem::path config;  // preferences
};

// Where the folders are: with an override (the --data-dir flag) both are that folder; otherwise
// $XDG_DATA_HOME/kestrava (else ~/.local/share/kestrava) and $XDG_CONFIG_HOME/kestrava (else
// ~/.config/kestrava). Relative XDG values are ignored, as the XDG rules say. The environment is read through
// `getenv` (tests give their own). Nothing is created here.
using EnvironmentLookup = std::function<const char*(const char* name)>;
AppFolders ResolveAppFolders(std::string_view dataDirOverride, const EnvironmentLookup& getenv = {});

class Files {
public:
    // Makes this the files folder: creates it when missing and removes the temporaries of interrupted
    // writes. False (logged) when it cannot be created; the folder is still used.
    static bool SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& folder();
    // The folder as text ending in "/", the form that code joining names onto it expects.
    static std::string folderText();

    // The full path of a name inside the files folder ("0-Save.dat", "telemetry/3.log"); nothing for a name
    // that is absolute, has "." or ".." segments or characters content does not use.
    static std::optional<std::filesystem::path> Resolve(std::string_view name);

    static bool Exists(std::string_view name);
    static std::optional<Bytes> ReadBytes(std::string_view name);
    // The content as text with a leading UTF-8 byte-order mark taken off.
    static std::optional<std::string> ReadText(std::string_view name);
    // Atomic replace (see WriteFileAtomically); creates the name's subfolder when missing.
    static bool Write(std::string_view name, std::string_view content);
    static bool Write(std::string_view name, const Bytes& content);
    static bool Append(std::string_view name, std::string_view content);
    // True when the file is gone afterwards.
    static bool Delete(std::string_view name);
    // The names of the files directly inside a subfolder ("" for the files folder itself), sorted.
    static std::vector<std::string> List(std::string_view subfolder = {});
    static bool CreateFolder(std::string_view subfolder);

    // The read-only data folder (the assets, where Resources reads), by the same checked names.
    static std::filesystem::path dataFolder();
    static bool DataExists(std::string_view name);
    static std::optional<Bytes> ReadDataBytes(std::string_view name);
    static std::optional<std::string> ReadDataText(std::string_view name);
    static std::vector<std::string> ListData(std::string_view subfolder = {});
};

}  // namespace engine
