/*
 * Checks the JSON reader and writer that work from a record's description, mostly through one
 * sample record that mixes the member kinds. Most tests read a text with FromJson and write it
 * back with ToJson, then compare the result or a fragment of it. Bad input must give no record and
 * an error that names the path to the member. The remaining tests cover lists kept as text,
 * finding a type by name and reading a number member by name.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "records/LoginRecords.h"
#include "records/Reflect.h"
#include "records/Registry.h"

namespace scripts {

// A record with one member of every kind the reader and writer know.
struct Sample {
    int i{};
    std::int64_t l{};
    float f{};
    double d{};
    bool b{};
    Text t;
    Ref<Sample> child;
    Refs<Sample> list;
    List<int> ints;
    Dict<int> dict;
    RawJson raw;
    // signed is a C++ keyword, so the member carries an underscore that is absent from the JSON
    // name.
    bool signed_{};
};
// The members are listed in the same order as in the struct, and kNewSample expects them in that
// order.
VELKOR_RECORD(Sample, i, l, f, d, b, t, child, list, ints, dict, raw, signed_)
VELKOR_DEFINE_RECORDS(TestRecords, Sample)

namespace {

// The text of an untouched Sample. It is also what a record read entirely from nulls must write,
// so a new member of Sample has to be added here.
constexpr std::string_view kNewSample =
    R"({"i":0,"l":0,"f":0,"d":0,"b":false,"t":null,"child":null,"list":null,"ints":null,"dict":null,)"
    R"("raw":null,"signed":false})";

TEST(Json, WritesEveryMemberInDeclarationOrderWithNulls) {
    EXPECT_EQ(ToJson(Sample{}), kNewSample);

    DBServerGroup group;
    group.id = 3;
    group.name = "电信一区";
    EXPECT_EQ(ToJson(group), R"({"id":3,"name":"电信一区"})");
}

TEST(Json, LiteralWireTexts) {
    struct Case {
        const char* in;   // read as a Sample
        const char* out;  // what writing it back gives, from "i" up to "signed" exclusive
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: passing through one would give
    // ...992. -9223372036854775808 is the lowest 64-bit value, whose positive counterpart does not
    // fit.
    const Case cases[] = {
        // 64-bit integers stay exact; floats are written in their shortest exact form.
        {R"({"l":9007199254740993,"f":0.1,"d":0.1})", R"("i":0,"l":9007199254740993,"f":0.1,"d":0.1,)"},
        {R"({"l":-9223372036854775808,"f":1e30})", R"("i":0,"l":-9223372036854775808,"f":1e+30,"d":0,)"},
        // A whole number written with a fraction part is still read into an integer member.
        {R"({"i":7.0,"f":3})", R"("i":7,"l":0,"f":3,"d":0,)"},
        // Escapes and Chinese text.
        {R"({"t":"a\"b\\c\n\u4e2d文"})", R"("t":"a\"b\\c\n中文",)"},
        {R"({"t":""})", R"("t":"",)"},
        // Lists, nested records, null elements and dictionaries.
        {R"({"list":[{"i":1},null,{"i":2,"child":{"i":3}}],"ints":[],"dict":{"酒馆":1,"联盟":0}})",
         R"("list":[{"i":1,)"},
        // Unknown members are skipped at any depth.
        {R"({"x":{"y":[1,{"z":[[]]}]},"i":4,"w":"?"})", R"("i":4,"l":0,)"},
        // A raw value is kept as compact text, whatever its shape.
        {R"({"raw": { "a" : [ 1 , "x" , null , true ] } })", R"("raw":{"a":[1,"x",null,true]},)"},
        {R"({"raw":12.5})", R"("raw":12.5,)"},
        // The keyword member travels under its own name.
        {R"({"signed":true})", R"("signed":true})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        JsonError error;
        auto sample = FromJson<Sample>(c.in, &error);
        ASSERT_TRUE(sample) << error.Message();
        // Looks for a fragment, so a case checks the members it is about and not the rest of the
        // record. For the list case that is just the start of the first element.
        EXPECT_NE(ToJson(*sample).find(c.out), std::string::npos) << ToJson(*sample);
    }
}

TEST(Json, FloatingValuesReadExactlyAndWriteTheirShortestText) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Too small a number becomes 0, while too large a one is an error in the bad input test.
    // 16777217 is 2^24 + 1, halfway between two floats, and rounds to 16777216.
    // 0.30000001192092896 is the float nearest to 0.3, so "0.3" is enough to find it again.
    // Negative zero keeps its sign.
    const Case cases[] = {
        {R"({"d":0.9754949210525803})", R"("d":0.9754949210525803,)"},
        {R"({"d":2.2250738585072014e-308})", R"("d":2.2250738585072014e-308,)"},
        {R"({"d":1e-400,"f":1e-50})", R"("f":0,"d":0,)"},
        {R"({"d":-0.0})", R"("d":-0,)"},
        {R"({"d":12345678901234567890})", R"("d":12345678901234567168,)"},
        {R"({"f":16777217})", R"("f":16777216,)"},
        {R"({"f":0.30000001192092896})", R"("f":0.3,)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        auto sample = FromJson<Sample>(c.in);
        ASSERT_TRUE(sample);
        EXPECT_NE(ToJson(*sample).find(c.out), std::string::npos) << ToJson(*sample);
    }

    // Every finite bit pattern comes back bit for bit.
    std::mt19937_64 bits(20240607);
    // Counts just the pairs that were compared, so skipped patterns do not reduce the number of
    // checks. The fixed seed gives the same values on each run.
    int checked = 0;
    while (checked < 20000) {
        Sample sample;
        // Random bits, not random numbers, so very small, very large and subnormal values turn up
        // as well.
        sample.d = std::bit_cast<double>(bits());
        sample.f = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        // JSON has no way to write infinity or NaN. One such value drops the whole pair.
        if (!std::isfinite(sample.d) || !std::isfinite(sample.f)) continue;
        ++checked;
        auto back = FromJson<Sample>(ToJson(sample));
        ASSERT_TRUE(back) << ToJson(sample);
        // Compares bits because 0.0 == -0.0 would hide a lost sign.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(back->d), std::bit_cast<std::uint64_t>(sample.d))
            << ToJson(sample);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back->f), std::bit_cast<std::uint32_t>(sample.f))
            << ToJson(sample);
    }
}

TEST(Json, NullsReadAsEmptyButWriteAsNull) {
    // Even the int accepts null and stays at 0. A null is therefore not a type error, unlike a
    // text given for a number.
    auto sample = FromJson<Sample>(R"({"t":null,"list":null,"child":null,"i":null})");
    ASSERT_TRUE(sample);
    EXPECT_TRUE(sample->t.IsNull());
    EXPECT_EQ(sample->t.str(), "");
    EXPECT_TRUE(sample->list.empty());
    // At gives a null pointer for a position outside the list, here the first one of an empty
    // list.
    EXPECT_EQ(sample->list.At(0), nullptr);
    EXPECT_EQ(ToJson(*sample), kNewSample);
}

TEST(Json, BadInputGivesNoRecordAndAnErrorNamingThePathButNotTheValue) {
    struct Case {
        // A std::string because some inputs are joined from repeated brackets.
        std::string in;
        const char* message;
    };
    // Byte positions count from 0: in {"i":1} x the stray x is at 8, and for the unclosed object
    // the position 6 is the end of the text. A hundred brackets at the top fail as the wrong type,
    // but inside raw, which takes any shape, they reach the depth limit. 2147483648 and
    // -2147483649 are each one step outside a 32-bit int.
    const Case cases[] = {
        {"", "empty text"},
        {"not json", "not valid JSON at byte 0"},
        {R"({"i":1)", "not valid JSON at byte 6"},
        {R"({"i":1} x)", "not valid JSON at byte 8"},
        {R"([1,2])", "expected an object"},
        {R"("secret")", "expected an object"},
        {std::string(100, '[') + std::string(100, ']'), "expected an object"},
        {R"({"raw":)" + std::string(100, '[') + std::string(100, ']') + "}", "nesting too deep"},
        {R"({"t":12345})", "t: expected a text"},
        {R"({"i":"secret"})", "i: expected a number"},
        {R"({"b":1})", "b: expected true or false"},
        {R"({"i":2147483648})", "i: number out of range"},
        {R"({"i":-2147483649})", "i: number out of range"},
        {R"({"l":9223372036854775808})", "l: number out of range"},
        {R"({"i":1.5})", "i: expected a whole number"},
        {R"({"f":1e39})", "f: number out of range"},
        {R"({"d":1e309})", "d: number out of range"},
        {R"({"ints":{"a":1}})", "ints: expected an array"},
        {R"({"child":[1]})", "child: expected an object"},
        {R"({"list":[{"i":1},{"t":"secret","child":{"d":"secret"}}]})", "list[1].child.d: expected a number"},
        // A dropped null entry still counts in the position on the wire.
        {R"({"list":[null,null,{"i":"secret"}]})", "list[2].i: expected a number"},
        {R"({"ints":[1,2,"secret"]})", "ints[2]: expected a number"},
        {R"({"dict":{"酒馆":"secret"}})", "dict.酒馆: expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        JsonError error;
        EXPECT_FALSE(FromJson<Sample>(c.in, &error));
        EXPECT_EQ(error.Message(), c.message);
        // Holds separately from the comparison above, so an expected message edited to include the
        // value would still fail.
        EXPECT_EQ(error.Message().find("secret"), std::string::npos);
    }
}

TEST(Json, ReadsByNameLeavingAbsentMembersAtZeroAndSkippingUnknownOnes) {
    // The unknown member comes first and port comes before id, so neither position nor order can
    // be what matches them. The port is a text, not a number.
    auto server = FromJson<DBServer>(R"({"extra":{"a":[1,2,{"b":null}]},"port":"7001","id":9})");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->id, 9);
    EXPECT_EQ(server->port, "7001");
    EXPECT_TRUE(server->name.IsNull());
    EXPECT_EQ(server->groupId, 0);
}

TEST(Json, AStringSplitAcrossParserBuffersIsReadWhole) {
    // Long texts and keys with escapes arrive from the parser in parts.
    std::string longText(100000, 'x');
    // The \n inside the raw string is two characters, a JSON escape. The reader has to turn it
    // into one line break and join it to the long text before it.
    auto sample = FromJson<Sample>(R"({"t":")" + longText + R"(\n"})");
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->t.str(), longText + "\n");
}

TEST(Json, ReadsAListOfRecordsKeptAsText) {
    Refs<Sample> list = ListFromJson<Sample>(R"([{"i":1},null,{"i":2}])");
    // Dropping the null moves the third entry to index 1. Error paths still count it, as the
    // list[2] case in the bad input test shows.
    ASSERT_EQ(list.size(), 2u) << "the null entry is dropped";
    EXPECT_EQ(list[0]->i, 1);
    EXPECT_EQ(list[1]->i, 2);

    // A failure anywhere gives a null list and not the entries read so far. That covers a wrong
    // outer type, a bad member, an element that is no object and text after the closing bracket.
    for (const char* bad : {"", "{}", R"([{"i":"x"}])", "[1]", "[] []"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(ListFromJson<Sample>(bad).IsNull());
    }
    // An empty array is a valid list without entries, so IsNull tells it from a failed read.
    EXPECT_FALSE(ListFromJson<Sample>("[]").IsNull());
}

TEST(Registry, FindsTypesWithoutRegardToCase) {
    ASSERT_NE(FindType("dbserver"), nullptr);
    // The lookup ignores case, but the name it returns keeps its declared spelling.
    EXPECT_EQ(FindType("dbserver")->name, "DBServer");
    EXPECT_EQ(FindType("NoSuchThing"), nullptr);
}

TEST(Schema, ReadsACounterByName) {
    Sample sample;
    sample.l = 42;
    std::int64_t value = 0;
    // The member is chosen at run time by its name. An int64 output takes the 64-bit member
    // without loss.
    EXPECT_TRUE(ReadNumber(TypeOf<Sample>(), &sample, "l", value));
    EXPECT_EQ(value, 42);
    // A text member and an unknown name both give false, so the result must be checked before the
    // value is used.
    EXPECT_FALSE(ReadNumber(TypeOf<Sample>(), &sample, "t", value));
    EXPECT_FALSE(ReadNumber(TypeOf<Sample>(), &sample, "nothing", value));
}

}  // namespace
}  // namespace scripts
