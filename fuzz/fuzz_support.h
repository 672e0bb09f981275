// What the harnesses share: a scratch folder for the ones that read files, and a quiet log.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace fuzzing {

// Once per process: the log stays off the console, where libFuzzer reports.
inline void Quiet() {
    static const bool done = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)done;
}

// A folder of this process's own under the temporary folder, made on first use.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrava-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// A folder of that name inside the scratch folder, emptied of what an earlier input left.
inline std::filesystem::path EmptyFolder(std::string_view name) {
    const std::filesystem::path folder = ScratchFolder() / std::string(name);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Replaces the file's content with the input; the folder holds nothing else a harness left.
inline void WriteInput(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzzing
