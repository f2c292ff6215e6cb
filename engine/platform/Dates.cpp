/*
 * Parses, formats and converts calendar times held as separate fields. ParseDateTime passes what
 * it read through IsValidDateTime before returning it, while FormatDateTime and ToUnixMillis use
 * their fields unchecked. ToUnixMillis and FromUnixMillis work through a day count from 1970-01-01
 * without any time zone conversion; LocalNow is the one function that applies the local zone.
 */
#include "engine/platform/Dates.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace engine {
namespace {

namespace chr = std::chrono;

constexpr std::int64_t kMillisPerDay = 86'400'000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads between `minDigits` and `maxDigits` digits at `pos`.
bool ReadNumber(std::string_view text, size_t& pos, int minDigits, int maxDigits, int& out) {
    // On failure out keeps its value but pos stays past the digits read, so a caller must give up
    // rather than retry. Digits beyond maxDigits stay unread: in "2024-123-01" the month takes 12
    // and the separator check then fails on the 3.
    int value = 0;
    int digits = 0;
    while (pos < text.size() && digits < maxDigits && IsDigit(text[pos])) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits < minDigits) return false;
    out = value;
    return true;
}

// Counts days from 1970-01-01, which is 0; 1969-12-31 gives -1.
std::int64_t DaysFromCivil(int y, int m, int d) {
    return chr::sys_days(chr::year(y) / chr::month(static_cast<unsigned>(m)) /
                         chr::day(static_cast<unsigned>(d)))
        .time_since_epoch()
        .count();
}

DateTime FromTm(const std::tm& tm, int millisecond) {
    // std::tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                    tm.tm_min,         tm.tm_sec,     millisecond};
}

}  // namespace

bool IsValidDateTime(const DateTime& d) {
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    auto ymd = chr::year(d.year) / chr::month(static_cast<unsigned>(d.month)) /
               chr::day(static_cast<unsigned>(d.day));
    // Catches days the month lacks, such as 30 February, or the 29th outside a leap year.
    if (!ymd.ok()) return false;
    return d.hour >= 0 && d.hour < 24 && d.minute >= 0 && d.minute < 60 && d.second >= 0 && d.second < 60 &&
           d.millisecond >= 0 && d.millisecond < 1000;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    DateTime d;
    size_t pos = 0;
    if (!ReadNumber(text, pos, 4, 4, d.year)) return std::nullopt;
    if (pos >= text.size() || (text[pos] != '-' && text[pos] != '/')) return std::nullopt;
    char separator = text[pos++];
    if (!ReadNumber(text, pos, 1, 2, d.month)) return std::nullopt;
    // The second separator must match the first, so "2024-01/05" is refused.
    if (pos >= text.size() || text[pos++] != separator) return std::nullopt;
    if (!ReadNumber(text, pos, 1, 2, d.day)) return std::nullopt;
    // A date alone is accepted; the time fields then keep the defaults of DateTime.
    if (pos < text.size()) {
        if (text[pos] == 'T') {
            ++pos;
        } else if (text[pos] == ' ') {
            while (pos < text.size() && text[pos] == ' ') ++pos;
        } else {
            return std::nullopt;
        }
        if (!ReadNumber(text, pos, 1, 2, d.hour)) return std::nullopt;
        if (pos >= text.size() || text[pos++] != ':') return std::nullopt;
        if (!ReadNumber(text, pos, 2, 2, d.minute)) return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadNumber(text, pos, 2, 2, d.second)) return std::nullopt;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                int scale = 100;
                size_t start = pos;
                while (pos < text.size() && IsDigit(text[pos])) {
                    // Each digit weighs a tenth of the one before, and scale reaches 0 after
                    // three, so later digits are read but dropped: ".1239" gives 100 + 20 + 3 =
                    // 123, and ".5" gives 500.
                    d.millisecond += (text[pos] - '0') * scale;
                    scale /= 10;
                    ++pos;
                }
                if (pos == start) return std::nullopt;
            }
        }
        if (pos != text.size()) return std::nullopt;
    }
    if (!IsValidDateTime(d)) return std::nullopt;
    return d;
}

std::string FormatDateTime(const DateTime& d, std::string_view pattern) {
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '\'' || c == '"') {
            size_t end = pattern.find(c, i + 1);
            // Without a closing quote the rest of the pattern is literal; i then lands past the
            // end, which stops the loop.
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < pattern.size()) out += pattern[i + 1];
            i += 2;
            continue;
        }
        // The length of a run of the same letter selects the width, and the whole run is consumed
        // at the bottom of the loop.
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        auto padded = [&](int value, size_t width) { return fmt::format("{:0{}d}", value, width); };
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        int hour12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
        switch (c) {
            case 'y':
                if (run == 1) {
                    out += std::to_string(d.year % 100);
                } else if (run == 2) {
                    out += padded(d.year % 100, 2);
                } else {
                    out += padded(d.year, run);
                }
                break;
            case 'M':
                out += padded(d.month, run >= 2 ? 2 : 1);
                break;
            case 'd':
                out += padded(d.day, run >= 2 ? 2 : 1);
                break;
            case 'H':
                out += padded(d.hour, run >= 2 ? 2 : 1);
                break;
            case 'h':
                out += padded(hour12, run >= 2 ? 2 : 1);
                break;
            case 'm':
                out += padded(d.minute, run >= 2 ? 2 : 1);
                break;
            case 's':
                out += padded(d.second, run >= 2 ? 2 : 1);
                break;
            case 'f': {
                // Builds seven digits and cuts them without rounding: 45 milliseconds become
                // "0450000", so fff gives 045 and f gives 0. A run longer than seven still yields
                // seven.
                std::string fraction = padded(d.millisecond, 3) + "0000";
                out += fraction.substr(0, run > 7 ? 7 : run);
                break;
            }
            case 't': {
                std::string_view half = d.hour < 12 ? "AM" : "PM";
                out += run == 1 ? half.substr(0, 1) : half;
                break;
            }
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

std::int64_t ToUnixMillis(const DateTime& d) {
    // The fields are taken as UTC, so passing in the result of LocalNow gives a count shifted by
    // the local offset.
    std::int64_t days = DaysFromCivil(d.year, d.month, d.day);
    return days * kMillisPerDay + ((d.hour * 60 + d.minute) * 60 + d.second) * std::int64_t{1000} +
           d.millisecond;
}

DateTime FromUnixMillis(std::int64_t millis) {
    std::int64_t days = millis / kMillisPerDay;
    std::int64_t rest = millis % kMillisPerDay;
    // Integer division rounds toward zero, so times before 1970 can leave a negative rest, which
    // borrows a day: -1 becomes day -1 with 86399999 left, that is 1969-12-31 23:59:59.999.
    if (rest < 0) {
        rest += kMillisPerDay;
        --days;
    }
    chr::year_month_day ymd{chr::sys_days(chr::days(days))};
    DateTime d;
    d.year = static_cast<int>(ymd.year());
    d.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    d.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    d.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    d.second = static_cast<int>(rest % 60);
    rest /= 60;
    d.minute = static_cast<int>(rest % 60);
    d.hour = static_cast<int>(rest / 60);
    return d;
}

std::int64_t UtcNowMillis() {
    return chr::duration_cast<chr::milliseconds>(chr::system_clock::now().time_since_epoch()).count();
}

DateTime UtcNow() {
    return FromUnixMillis(UtcNowMillis());
}

DateTime LocalNow() {
    std::int64_t millis = UtcNowMillis();
    std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    // std::tm has nothing finer than seconds, so the milliseconds come from the same clock
    // reading; a second reading could fall in another second.
    return FromTm(tm, static_cast<int>(millis % 1000));
}

}  // namespace engine
