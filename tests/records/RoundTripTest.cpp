// Every registered record and message, filled through its description with distinct non-zero
// values, must write, read back and write again to the same text.

#include <gtest/gtest.h>

#include "records/Json.h"
#include "records/Registry.h"

namespace scripts {
namespace {

// Fills an object through its description. Nested records go two levels deep, so that linked
// types are covered without the cycles between records (a user's alliance lists users) running on.
class Filler {
public:
    void Fill(const RecordType& type, void* object, int depth) {
        for (const Member& m : type.members) FillValue(*m.type, m.address(object), depth);
    }

private:
    void FillValue(const FieldType& type, void* at, int depth) {
        ++counter_;
        switch (type.kind) {
            case FieldType::Kind::Int:
                *static_cast<int*>(at) = counter_;
                break;
            case FieldType::Kind::Long:
                *static_cast<std::int64_t*>(at) =
                    (std::int64_t{1} << 53) + counter_;  // beyond a double's exact range
                break;
            case FieldType::Kind::Float:
                *static_cast<float*>(at) = static_cast<float>(counter_) + 0.1f;
                break;
            case FieldType::Kind::Double:
                *static_cast<double*>(at) = counter_ + 0.3;
                break;
            case FieldType::Kind::Bool:
                *static_cast<bool*>(at) = counter_ % 2 == 1;
                break;
            case FieldType::Kind::Text:
                *static_cast<Text*>(at) = Text("文本\"" + std::to_string(counter_) + "\\\n");
                break;
            case FieldType::Kind::Raw:
                static_cast<RawJson*>(at)->str() =
                    R"({"n":)" + std::to_string(counter_) + R"(,"s":[true,null]})";
                break;
            case FieldType::Kind::Record:
                if (depth < 2) Fill(*type.record(), type.makeRecord(at), depth + 1);
                break;
            case FieldType::Kind::List:
                type.setEmpty(at);
                // A list of records is left empty where its records would not be filled: the
                // reader drops null entries, so they would not come back.
                if (depth < 2 && (type.element->kind != FieldType::Kind::Record || depth + 1 < 2))
                    for (int i = 0; i < 2; ++i) FillValue(*type.element, type.append(at), depth + 1);
                break;
            case FieldType::Kind::Dict:
                type.setEmpty(at);
                FillValue(*type.element, type.insert(at, "键" + std::to_string(counter_)), depth + 1);
                break;
        }
    }

    int counter_ = 0;
};

TEST(RoundTrip, EveryRegisteredTypeWritesReadsAndWritesTheSameText) {
    ASSERT_FALSE(AllTypes().empty());
    for (const RecordType* type : AllTypes()) {
        SCOPED_TRACE(std::string(type->name));
        std::shared_ptr<void> object = type->make();
        Filler().Fill(*type, object.get(), 0);
        std::string first;
        WriteJson(*type, object.get(), first);

        JsonError error;
        std::shared_ptr<void> back = ReadJson(*type, first, &error);
        ASSERT_TRUE(back) << error.Message();
        std::string second;
        WriteJson(*type, back.get(), second);
        EXPECT_EQ(first, second);
    }
}

TEST(RoundTrip, EveryTypeIsFoundByItsNameAndEveryMessageByItsAction) {
    for (const RecordType* type : AllTypes()) {
        EXPECT_EQ(FindType(type->name), type);
        if (!type->action.empty()) {
            EXPECT_EQ(FindMessage(type->action), type);
            ASSERT_GE(type->members.size(), 2u) << type->name;
            EXPECT_EQ(type->members[0].name, "controller");
            EXPECT_EQ(type->members[1].name, "action");
        }
    }
}

TEST(RoundTrip, TheCatalogueIsComplete) {
    int records = 0, messages = 0;
    for (const RecordType* type : AllTypes()) {
        records += type->name.starts_with("DB");
        messages += type->name.starts_with("Msg");
    }
    EXPECT_EQ(records, 81);
    EXPECT_EQ(messages, 171);
    EXPECT_NE(FindType("SocketMessage"), nullptr);
    EXPECT_NE(FindType("UpdateInfo"), nullptr);
}

TEST(RoundTrip, ANewObjectWritesZerosAndNulls) {
    for (const RecordType* type : AllTypes()) {
        std::shared_ptr<void> object = type->make();
        std::string text;
        WriteJson(*type, object.get(), text);
        JsonError error;
        ASSERT_TRUE(ReadJson(*type, text, &error)) << type->name << ": " << error.Message();
    }
}

}  // namespace
}  // namespace scripts
