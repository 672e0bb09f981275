// The document-name rule shared by every storage.
#include "framework/storage/save_storage.h"

#include <string>

#include "engine/core/log.h"

namespace VoTech {

// Decides which document names are accepted: IsValidName is the silent test and CheckName adds the
// log entry.
bool SaveStorage::IsValidName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        // The ranges are spelled out, so the locale has no say; dots, slashes, spaces and
        // non-ASCII bytes are all refused.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool SaveStorage::CheckName(std::string_view name) {
    if (IsValidName(name)) return true;
    engine::Log::Error("refused the save document name \"" + std::string(name) +
                       "\": names are letters, digits, \"-\" and \"_\"");
    return false;
}

}  // namespace VoTech
