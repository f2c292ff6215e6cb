/*
 * Checks UniHelper's time texts and clock readings against a wall clock that the test holds in a
 * field. The helper state is given two functions, one for the UTC time and one for the zone
 * offset, so a test moves time by changing utc_ and moves the zone with SetOffsetHours. Some
 * functions work on plain seconds, some on UTC and some on the local clock, and the tables pin
 * down which is which. The last test leaves the hooks out and follows the machine's clock.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Dates.h"
#include "framework/UniHelper.h"

namespace scripts {
namespace {

// A wall clock that stands still until moved, on a machine eight hours east of UTC.
class TimeTest : public testing::Test {
protected:
    TimeTest() { SetOffsetHours(8); }

    // The offset is the same for any instant asked about, so no daylight saving enters the
    // results. The time function reads utc_ at each call, so a later change to the field is seen
    // without setting the clock again.
    void SetOffsetHours(int hours) {
        state_.SetWallClock({.utcMillis = [this] { return utc_; },
                             .localOffsetMillis = [hours](std::int64_t) { return hours * 3600000LL; }});
    }
    // The parse result is dereferenced unchecked, so the text must be a valid date.
    void SetUtc(std::string_view text) { utc_ = engine::ToUnixMillis(*engine::ParseDateTime(text)); }

    UniHelperState state_{0};
    std::int64_t utc_ = 1700000000123;  // 2023-11-14 22:13:20.123 UTC
};

// Without hours the minutes simply run on past 59: 3661 s is 61:01, or 01:01:01 with hours. Fields
// are padded to two digits but may grow, as 100:00:00 does.
TEST_F(TimeTest, CountdownTexts) {
    struct Case {
        std::int64_t seconds;
        bool showHour;
        const char* text;
    };
    const Case cases[] = {
        {0, true, "00:00:00"},
        {5, false, "00:05"},
        {59, true, "00:00:59"},
        {59, false, "00:59"},
        {60, false, "01:00"},
        {3599, true, "00:59:59"},
        {3599, false, "59:59"},
        {3600, true, "01:00:00"},
        {3600, false, "60:00"},
        {3661, true, "01:01:01"},
        {3661, false, "61:01"},
        {360000, true, "100:00:00"},
        {360000, false, "6000:00"},
        {86399, true, "23:59:59"},
        // A countdown carried past zero by a late tick reads as zero.
        {-5, false, "00:00"},
        {-5, true, "00:00:00"},
        {-3700, true, "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(UniHelper::FormatTime(c.seconds, c.showHour), c.text) << c.seconds;
}

// A larger unit starts only above its limit, so 60 stays 60秒 and 61 becomes 1分1秒; the same holds
// at 3600 and 86400. Once a unit appears, the smaller ones follow even when zero. Negative values
// lie below the first limit and stay in seconds.
TEST_F(TimeTest, RemainingTimeTextsWithStrictThresholds) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "0秒"},
        {59, "59秒"},
        {60, "60秒"},
        {61, "1分1秒"},
        {3599, "59分59秒"},
        {3600, "60分0秒"},
        {3601, "1小时0分1秒"},
        {86400, "24小时0分0秒"},
        {86401, "1天0小时0分1秒"},
        {86400 + 3600 + 60 + 1, "1天1小时1分1秒"},
        {10 * 86400 + 23 * 3600, "10天23小时0分0秒"},
        {-5, "-5秒"},
        {-3700, "-3700秒"},
    };
    for (const Case& c : cases) EXPECT_EQ(UniHelper::FormatTimeAfter(c.seconds), c.text) << c.seconds;
    // Only the seconds given count, never the clock.
    utc_ += 12345678;
    EXPECT_EQ(UniHelper::FormatTimeAfter(61), "1分1秒");
}

// Only the largest unit is shown, cut down to a whole number: 2592000 s is 4.28 weeks and reads
// 4周前, and 31536000 s is 12.17 months of 30 days and reads 12月前.
TEST_F(TimeTest, TimeAgoOfATimestamp) {
    struct Case {
        std::int64_t secondsAgo;
        const char* text;
    };
    const Case cases[] = {
        {30, "30秒前"},      {60, "60秒前"},
        {61, "1分钟前"},     {3600, "60分钟前"},
        {3601, "1小时前"},   {86400, "24小时前"},
        {86401, "1天前"},    {604800, "7天前"},
        {604801, "1周前"},   {2592000, "4周前"},
        {2592001, "1月前"},  {31536000, "12月前"},
        {31536001, "1年前"}, {std::int64_t{31536000} * 3, "3年前"},
        {-5, "-5秒前"},      {0, "0秒前"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UniHelper::FormatTimeAgo(UniHelper::TimeStamp() - c.secondsAgo * 1000), c.text)
            << c.secondsAgo;
    // Each side is cut to whole seconds before the difference: 0.2 s ago across a second's edge is 1 s.
    utc_ = 1700000001100;
    EXPECT_EQ(UniHelper::FormatTimeAgo(std::int64_t{1700000000900}), "1秒前");
}

TEST_F(TimeTest, TimeAgoOfAServerDateOnTheLocalClock) {
    utc_ = 1700000000000;  // the local clock reads 2023-11-15 06:13:20 (UTC+8)
    struct Case {
        const char* date;
        const char* text;
    };
    // Fourteen days stay in days here, while the timestamp form goes over to weeks after 604800 s.
    // A date ahead of the clock gives negative seconds, and a text that is no date gives an empty
    // one.
    const Case cases[] = {
        {"2023-11-15 06:12:50", "30秒前"},  {"2023-11-15 06:12:20", "60秒前"},
        {"2023-11-15 06:12:19", "1分钟前"}, {"2023-11-15 05:13:20", "60分钟前"},
        {"2023-11-15 05:13:19", "1小时前"}, {"2023-11-14 06:13:20", "24小时前"},
        {"2023-11-14 06:13:19", "1天前"},   {"2023-11-01 06:13:20", "14天前"},
        {"2023-11-15 06:13:25", "-5秒前"},  {"not a date", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UniHelper::FormatTimeAgo(std::string_view(c.date)), c.text) << c.date;
}

TEST_F(TimeTest, TimeStampReadsDateTextsAsUtcInEveryZone) {
    for (int hours : {-10, 0, 8, 14}) {
        SetOffsetHours(hours);
        EXPECT_EQ(UniHelper::TimeStamp("1970-01-01 00:00:00"), 0) << hours;
        // One day and eight hours make 32 hours, or 115200000 ms, whatever offset is set.
        EXPECT_EQ(UniHelper::TimeStamp("1970-01-02 08:00:00"), 32LL * 3600 * 1000) << hours;
        // No text: the UTC time now, whatever the zone.
        EXPECT_EQ(UniHelper::TimeStamp(), utc_) << hours;
        EXPECT_EQ(UniHelper::TimeStamp(""), utc_) << hours;
        EXPECT_EQ(UniHelper::TimeStamp(Text()), utc_) << hours;
    }
    // A text that cannot be read gives 0, unlike an empty one, which gives the present time.
    EXPECT_EQ(UniHelper::TimeStamp("someday"), 0);
}

TEST_F(TimeTest, LocalClockReadings) {
    EXPECT_EQ(UniHelper::Now(), "2023-11-15 06:13:20");
    SetOffsetHours(-5);
    EXPECT_EQ(UniHelper::Now(), "2023-11-14 17:13:20");

    // At offset zero this date lies 2000 years after 0001-01-01, which is five cycles of 146097
    // days: 730485 days of 86400000 ms give the number below.
    SetUtc("2001-01-01 00:00:00");
    SetOffsetHours(0);
    const std::int64_t ms = UniHelper::TickCount(false);
    EXPECT_EQ(UniHelper::TickCount(true), ms / 1000);
    // Milliseconds since 0001-01-01 on the local clock.
    EXPECT_EQ(ms, 63113904000000LL);
    // TickCount follows the local clock, so eight hours of offset add 28800000 ms with utc_
    // unchanged.
    SetOffsetHours(8);
    EXPECT_EQ(UniHelper::TickCount(false) - ms, 8 * 3600000LL);
    utc_ += 1500;
    EXPECT_EQ(UniHelper::TickCount(false) - ms, 8 * 3600000LL + 1500);
}

// A doubled letter pads and a single one does not: July is 07 under MM and 7 under M. An
// unreadable date comes back as it was given.
TEST_F(TimeTest, RewritesServerDatesWithAPattern) {
    EXPECT_EQ(UniHelper::FormatTimeStr("2024-07-03 14:05:09", "MM-dd"), "07-03");
    EXPECT_EQ(UniHelper::FormatTimeStr("2024-07-03 14:05:09", "yyyy年M月d日 HH:mm"), "2024年7月3日 14:05");
    EXPECT_EQ(UniHelper::FormatTimeStr("soon", "MM-dd"), "soon");
}

TEST(TimeMachineClock, FollowsTheMachineByDefault) {
    UniHelperState state(0);
    const std::int64_t before = engine::UtcNowMillis();
    const std::int64_t stamp = UniHelper::TimeStamp();
    // The machine's clock runs on during the test, so the stamp can only be held between a reading
    // before it and one after.
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, engine::UtcNowMillis());
    EXPECT_EQ(UniHelper::Now().size(), 19u);
}

}  // namespace
}  // namespace scripts
