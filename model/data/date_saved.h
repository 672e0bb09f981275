// The "dateSaved" text of the hero record: the moment in UTC as "yyyy-MM-dd HH:mm" with a 24-hour hour, so
// that 14:05 stays 14:05. Reading takes the same shape; older records that wrote the hour of a 12-hour clock
// read as that hour.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Kestrava::GameData {

std::string FormatDateSaved(std::chrono::system_clock::time_point moment);
// The same moment as the player's clock shows it ("yyyy-MM-dd HH:mm" in the local time zone): what the menus
// show of a save.
std::string FormatLocalDateSaved(std::chrono::system_clock::time_point moment);
// Nothing for text of another shape or a date that does not exist.
std::optional<std::chrono::system_clock::time_point> ParseDateSaved(std::string_view text);

}  // namespace Kestrava::GameData
