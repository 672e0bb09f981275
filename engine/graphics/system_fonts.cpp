/*
 * Finds installed fonts by file name through a table read from fontconfig. The first call to
 * FindSystemFontFile fills the table with ReadInstalledFonts; later calls only look names up in
 * it.
 */
#include "engine/graphics/system_fonts.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "engine/core/log.h"

namespace engine {
namespace {

// File name -> path of every font fontconfig lists; the first path of a name wins, in fontconfig's order.
std::map<std::string, std::string, std::less<>> ReadInstalledFonts() {
    std::map<std::string, std::string, std::less<>> files;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        Log::Warning("fontconfig cannot start; only the game's own font folders are searched");
        return files;
    }
    // An empty pattern matches every font; the object set limits the answer to file paths.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* fonts = pattern && objects ? FcFontList(config, pattern, objects) : nullptr) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            // Copied, because the characters belong to the font set, which is destroyed below.
            std::string path(reinterpret_cast<const char*>(file));
            files.emplace(std::filesystem::path(path).filename().string(), path);
        }
        FcFontSetDestroy(fonts);
    }
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return files;
}

}  // namespace

std::optional<std::string> FindSystemFontFile(std::string_view fileName) {
    static std::once_flag once;
    static std::map<std::string, std::string, std::less<>> installed;
    // Threads that arrive during the first read wait for it; afterwards the map is only read. If
    // fontconfig failed, the empty map is kept and the read is not tried again.
    std::call_once(once, [] { installed = ReadInstalledFonts(); });
    if (auto it = installed.find(fileName); it != installed.end()) return it->second;
    return std::nullopt;
}

}  // namespace engine
