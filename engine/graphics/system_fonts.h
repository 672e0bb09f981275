// The fonts installed on the system, as fontconfig knows them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The full path of an installed font file with this file name (for example "DejaVuSans.ttf"), wherever the
// system keeps it; nothing when no installed font has that name. The list is read once and kept.
std::optional<std::string> FindSystemFontFile(std::string_view fileName);

}  // namespace engine
