// The splash screens' configuration: "Splash/config.json" in the read-only data folder.
//
//   {"delay": 3, "allowTap": true, "color": "#101828", "images": ["studio.png"]}
//
// "delay": seconds each picture stays fully shown; "allowTap": a tap ends the whole sequence; "color": the
// camera's background (6 or 8 hex digits, optional "#"); "images": picture files in the "Splash" folder, in
// order. A missing, unreadable or malformed file gives the defaults (no pictures); a member of the wrong type
// gives its default.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrava {

struct SplashConfiguration {
    static constexpr std::string_view Folder = "Splash";
    static constexpr std::string_view FileName = "config.json";

    float delay = 3;
    bool allowTap = true;
    std::optional<std::string> color;
    std::vector<std::string> images;

    // The file in the data folder, read and parsed; the defaults when there is none or it cannot be read.
    static SplashConfiguration Read();
    static SplashConfiguration Parse(std::string_view text);

    // The pictures' full paths under the data folder's "Splash" folder. A name that is empty, absolute or
    // climbs out of the folder ("..") is refused with a logged warning.
    std::vector<std::filesystem::path> ImagePaths() const;
};

}  // namespace Kestrava
