#include <gtest/gtest.h>

#include "records/LoginRecords.h"
#include "records/Registry.h"

namespace scripts {
namespace {

TEST(Json, WritesEveryMemberInDeclarationOrderWithNulls) {
    DBServerGroup group;
    group.id = 3;
    EXPECT_EQ(ToJson(group), R"({"id":3,"name":null})");
    group.name = "电信一区";
    EXPECT_EQ(ToJson(group), R"({"id":3,"name":"电信一区"})");
}

TEST(Json, ReadsByNameLeavingAbsentMembersAtZeroAndSkippingUnknownOnes) {
    auto server = FromJson<DBServer>(R"({"extra":{"a":[1,2,{"b":null}]},"port":"7001","id":9})");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->id, 9);
    EXPECT_EQ(server->port, "7001");
    EXPECT_TRUE(server->name.IsNull());
    EXPECT_EQ(server->groupId, 0);
}

TEST(Json, BadInputNamesThePathButNotTheValue) {
    JsonError error;
    EXPECT_FALSE(FromJson<DBServer>(R"({"id":9,"port":7001})", &error));
    EXPECT_EQ(error.Message(), "port: expected a text");
}

TEST(Registry, FindsTypesWithoutRegardToCase) {
    ASSERT_NE(FindType("dbserver"), nullptr);
    EXPECT_EQ(FindType("dbserver")->name, "DBServer");
    EXPECT_EQ(FindType("NoSuchThing"), nullptr);
}

}  // namespace
}  // namespace scripts
