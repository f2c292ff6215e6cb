/*
 * Exercises the conversions between date text, DateTime fields and Unix milliseconds. Parsing
 * gives an empty optional for text it refuses, and formatting without a pattern gives the form the
 * server uses. The millisecond functions take the fields as UTC, with no shift for the local zone.
 */
#include "engine/platform/Dates.h"

#include <gtest/gtest.h>

namespace {

using engine::DateTime;

TEST(Dates, ServerTextRoundTrips) {
    // The samples include a leap day, the epoch itself and both ends of the four-digit years;
    // those before 1970 pass through negative milliseconds.
    for (const char* text : {"2024-02-29 23:59:59", "1970-01-01 00:00:00", "1999-12-31 08:05:09",
                             "0001-01-01 00:00:00", "9999-12-31 23:59:59"}) {
        auto date = engine::ParseDateTime(text);
        ASSERT_TRUE(date) << text;
        EXPECT_EQ(engine::FormatDateTime(*date), text);
        EXPECT_EQ(engine::FromUnixMillis(engine::ToUnixMillis(*date)), *date) << text;
    }
}

TEST(Dates, ReadsTheUsualVariants) {
    const DateTime eight{2023, 3, 7, 8, 5, 0, 0};
    struct Case {
        const char* text;
        DateTime date;
    };
    // The last case reads .25 as a fraction of a second, so it gives 250 milliseconds, not 25.
    const Case cases[] = {
        {"2023-03-07 08:05:00", eight},           {"2023/3/7 8:05:00", eight},
        {"  2023-03-07 08:05  ", eight},          {"2023-03-07T08:05:00", eight},
        {"2023-03-07", {2023, 3, 7, 0, 0, 0, 0}}, {"2023-03-07 08:05:00.25", {2023, 3, 7, 8, 5, 0, 250}},
    };
    for (const Case& c : cases) {
        auto date = engine::ParseDateTime(c.text);
        ASSERT_TRUE(date) << c.text;
        EXPECT_EQ(*date, c.date) << c.text;
    }
}

TEST(Dates, RefusesWhatIsNoDate) {
    // Among the refusals are 29 February in a common year, hour 24, an hour without minutes, mixed
    // separators, trailing text and a two-digit year.
    for (const char* text :
         {"", "2023", "2023-03", "2023-02-29", "2023-13-01", "2023-00-10", "2023-04-31",
          "2023-03-07 24:00:00", "2023-03-07 10:60:00", "2023-03-07 10:00:61", "2023-03-07 10", "2023-03/07",
          "2023-03-07 10:00:00 junk", "23-03-07", "yesterday"}) {
        EXPECT_FALSE(engine::ParseDateTime(text)) << text;
    }
}

TEST(Dates, CountsMillisecondsAsIfTheTextWereUtc) {
    EXPECT_EQ(engine::ToUnixMillis(*engine::ParseDateTime("1970-01-01 00:00:00")), 0);
    // One day and eight hours after the epoch is 24 + 8 = 32 hours.
    EXPECT_EQ(engine::ToUnixMillis(*engine::ParseDateTime("1970-01-02 08:00:00")), 32LL * 3600 * 1000);
    // This is 11017 days of 86400 seconds, which comes out only if 29 February 2000 is counted.
    EXPECT_EQ(engine::ToUnixMillis(*engine::ParseDateTime("2000-03-01 00:00:00")), 951868800000LL);
    // Negative values must round down to the previous day; rounding toward zero would land on 1
    // January 1970.
    EXPECT_EQ(engine::FromUnixMillis(-1), (DateTime{1969, 12, 31, 23, 59, 59, 999}));
}

TEST(Dates, FormatsWithPatterns) {
    const DateTime d{2024, 7, 3, 14, 5, 9, 45};
    struct Case {
        const char* pattern;
        const char* text;
    };
    // In the last case the quoted MM and the escaped d are copied as they stand, while the bare MM
    // and d become 07 and 3.
    const Case cases[] = {
        {"MM-dd", "07-03"},
        {"M/d", "7/3"},
        {"yyyy年MM月dd日", "2024年07月03日"},
        {"yy.MM.dd H:mm", "24.07.03 14:05"},
        {"hh:mm tt", "02:05 PM"},
        {"HH:mm:ss.fff", "14:05:09.045"},
        {"'MM' MM \\d d", "MM 07 d 3"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::FormatDateTime(d, c.pattern), c.text) << c.pattern;
}

TEST(Dates, NowIsConsistent) {
    std::int64_t before = engine::UtcNowMillis();
    DateTime utc = engine::UtcNow();
    std::int64_t after = engine::UtcNowMillis();
    // The two readings bracket UtcNow, which holds only if it keeps its milliseconds.
    EXPECT_GE(engine::ToUnixMillis(utc), before);
    EXPECT_LE(engine::ToUnixMillis(utc), after);
    EXPECT_TRUE(engine::IsValidDateTime(engine::LocalNow()));
}

}  // namespace
