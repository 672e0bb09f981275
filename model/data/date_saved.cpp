// "yyyy-MM-dd HH:mm" in UTC, over the civil calendar of <chrono>.
#include "model/data/date_saved.h"

#include <cstdio>
#include <ctime>

namespace Kestrava::GameData {
namespace {

using namespace std::chrono;

// A clock that counts nanoseconds from 1970 in 64 bits reaches from September 1677 to April 2262,
// so these are the outermost years it holds from January to December.
constexpr int kFirstYear = 1678;
constexpr int kLastYear = 2261;

// Reads no sign or space, so "+5" fails. It does not check the length of the text: ParseDateSaved
// does that before the first call.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::string FormatDateSaved(system_clock::time_point moment) {
    // Rounding down, not towards zero, keeps moments before 1970 in the minute and day they belong
    // to; 23:59:59 gives 23:59.
    const auto minutes = floor<std::chrono::minutes>(moment);
    const auto dayStart = floor<days>(minutes);
    const year_month_day date{dayStart};
    const hh_mm_ss time{minutes - dayStart};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
    return text;
}

std::string FormatLocalDateSaved(system_clock::time_point moment) {
    const std::time_t t = system_clock::to_time_t(moment);
    std::tm local{};
    // Without a local time the text falls back to UTC. Otherwise 12:05 UTC at an offset of 7200
    // seconds is written as 14:05.
    if (!localtime_r(&t, &local)) return FormatDateSaved(moment);
    // The zone's offset at that moment (summer time included), added to the UTC moment.
    return FormatDateSaved(moment + seconds{local.tm_gmtoff});
}

std::optional<system_clock::time_point> ParseDateSaved(std::string_view text) {
    // yyyy-MM-dd HH:mm
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':')
        return std::nullopt;
    int y, mo, d, h, mi;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) || !Digits(text, 11, 2, h) ||
        !Digits(text, 14, 2, mi))
        return std::nullopt;
    if (h > 23 || mi > 59) return std::nullopt;
    // The years the clock's time points can hold, whole.
    if (y < kFirstYear || y > kLastYear) return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Turns away month 13, 30 February and 29 February outside leap years, which the digit checks
    // let through.
    if (!date.ok()) return std::nullopt;
    return sys_days{date} + hours{h} + minutes{mi};
}

}  // namespace Kestrava::GameData
