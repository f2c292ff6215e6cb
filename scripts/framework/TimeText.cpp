// The clocks of UniHelper and the time texts of countdowns and elapsed times.

#include <cmath>
#include <string>

#include "engine/platform/Dates.h"
#include "framework/UniHelper.h"

namespace scripts {
namespace {

// Milliseconds from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochFromYearOne = 62135596800000LL;

std::int64_t UtcNow() {
    return UniHelperState::Current().GetWallClock().utcMillis();
}

// The local wall clock now, as milliseconds since 1970 on that clock.
std::int64_t LocalNow() {
    const auto& clock = UniHelperState::Current().GetWallClock();
    // One reading serves both the sum and the offset lookup, so the offset belongs to the very
    // instant it is added to, even when the local clock is just changing its offset.
    const std::int64_t utc = clock.utcMillis();
    return utc + clock.localOffsetMillis(utc);
}

// At least two digits.
std::string TwoDigits(std::int64_t n) {
    return n >= 0 && n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// Rounds toward minus infinity, where the cast alone would cut toward zero: -0.5 gives "-1", not
// "0". FormatTimeAgo meets such values for dates in the future.
std::string Floor(double value) {
    return std::to_string(static_cast<std::int64_t>(std::floor(value)));
}

}  // namespace

std::int64_t UniHelper::TimeStamp(std::string_view time) {
    if (time.empty()) return UtcNow();
    std::optional<engine::DateTime> date = engine::ParseDateTime(time);
    return date ? engine::ToUnixMillis(*date) : 0;
}

std::int64_t UniHelper::TickCount(bool secend) {
    const std::int64_t millis = LocalNow() + kEpochFromYearOne;
    return secend ? millis / 1000 : millis;
}

std::string UniHelper::Now() {
    return engine::FormatDateTime(engine::FromUnixMillis(LocalNow()));
}

std::string UniHelper::FormatTime(std::int64_t secend, bool showHour) {
    // A countdown that a late tick has carried past zero shows zero, not "00:0-5".
    if (secend < 0) secend = 0;
    const std::int64_t hours = secend / 3600;
    // The total minutes wrap at 60 because the full hours are counted separately: 3661 / 60 is 61,
    // which leaves 1 beside 1 hour.
    const std::int64_t minutes = secend / 60 % 60;
    const std::int64_t seconds = secend % 60;
    if (showHour) return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
    return TwoDigits(hours * 60 + minutes) + ":" + TwoDigits(seconds);
}

std::string UniHelper::FormatTimeAfter(std::int64_t seconds) {
    // Only a time above a minute is cut into parts, so the parts are never negative.
    const auto total = static_cast<double>(seconds);
    // Wraps at 24 for the text with days only; the text with hours takes its count from the total.
    // 90061 s are 25 hours, 1501 minutes and 1 second over, so the parts are 1, 1 and 1 beside 1
    // day.
    const std::string hourPart = std::to_string(seconds / 3600 % 24);
    const std::string minutePart = std::to_string(seconds / 60 % 60);
    const std::string secondPart = std::to_string(seconds % 60);
    // The quotient must stay fractional: 86401 s are a little over 24 hours and count as a day
    // here, while an integer division would give 24 and fail the strict test.
    if (total / 3600 > 24)
        return Floor(total / 86400) + "天" + hourPart + "小时" + minutePart + "分" + secondPart + "秒";
    if (total / 3600 > 1) return Floor(total / 3600) + "小时" + minutePart + "分" + secondPart + "秒";
    if (total / 60 > 1) return Floor(total / 60) + "分" + secondPart + "秒";
    return std::to_string(seconds) + "秒";
}

std::string UniHelper::FormatTimeAgo(std::string_view time) {
    std::optional<engine::DateTime> date = engine::ParseDateTime(time);
    if (!date) return "";
    // The text carries local time but is converted as if it were UTC, so it has to be compared
    // with LocalNow; UtcNow would shift the result by the zone's offset.
    const double seconds = static_cast<double>(LocalNow() - engine::ToUnixMillis(*date)) / 1000;
    if (seconds / 3600 > 24) return Floor(seconds / 86400) + "天前";
    if (seconds / 3600 > 1) return Floor(seconds / 3600) + "小时前";
    if (seconds / 60 > 1) return Floor(seconds / 60) + "分钟前";
    return Floor(seconds) + "秒前";
}

std::string UniHelper::FormatTimeAgo(std::int64_t time) {
    // Both sides are UTC based, unlike the overload for texts. Each is cut to whole seconds before
    // the subtraction, so times of 1999 and 2000 ms lie one second apart.
    const std::int64_t s = TimeStamp() / 1000 - time / 1000;
    struct Step {
        std::int64_t seconds;
        const char* suffix;
    };
    // Ordered from the largest unit down, since the loop returns at the first step that fits; a
    // smaller unit placed earlier would hide the larger ones.
    static constexpr Step kSteps[] = {{31536000, "年前"}, {2592000, "月前"}, {604800, "周前"},
                                      {86400, "天前"},    {3600, "小时前"},  {60, "分钟前"}};
    for (const Step& step : kSteps) {
        // 700000 s pass the week step and give 700000 / 604800 = 1 week. Exactly 604800 s fail it
        // and read as 7 days.
        if (s > step.seconds) return std::to_string(s / step.seconds) + step.suffix;
    }
    return std::to_string(s) + "秒前";
}

std::string UniHelper::FormatTimeStr(std::string_view time, std::string_view format) {
    std::optional<engine::DateTime> date = engine::ParseDateTime(time);
    return date ? engine::FormatDateTime(*date, format) : std::string(time);
}

}  // namespace scripts
