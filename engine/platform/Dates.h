#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A calendar date and time of day, without a time zone: the servers write their dates this way,
// and the client reads them as written.
struct DateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to the length of the month
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    auto operator<=>(const DateTime&) const = default;
};

// Reads a date text: "yyyy-MM-dd HH:mm:ss" as the servers write it, and the usual variants of it:
// "/" for "-", one-digit month, day and hour, "T" for the blank, no seconds ("HH:mm"), a fraction
// of a second ("ss.fff"), or no time at all (midnight). Blanks around the text are ignored. Null
// for anything else, and for a date or time that does not exist (2023-02-29, 24:00).
std::optional<DateTime> ParseDateTime(std::string_view text);

// Writes a date with a pattern of the usual letters: yyyy, yy, y (year); MM, M (month); dd, d
// (day); HH, H (hour 0-23); hh, h (hour 1-12); mm, m; ss, s; f to fffffff (fractions of a second);
// tt, t (AM/PM). A doubled letter pads to two digits. Text inside '…' or "…", or after a
// backslash, is copied as it stands, and so is every other character.
std::string FormatDateTime(const DateTime& date, std::string_view pattern = "yyyy-MM-dd HH:mm:ss");

// Milliseconds since 1970-01-01 00:00:00 of the date taken as UTC, and the way back.
std::int64_t ToUnixMillis(const DateTime& date);
DateTime FromUnixMillis(std::int64_t millis);

// Whether the date exists in the calendar and the time of day is in range.
bool IsValidDateTime(const DateTime& date);

// Now: UTC milliseconds since 1970; the date and time in UTC; the date and time on the local clock.
std::int64_t UtcNowMillis();
DateTime UtcNow();
DateTime LocalNow();

}  // namespace engine
