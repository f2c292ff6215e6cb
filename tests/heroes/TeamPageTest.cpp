// The line-up page against a scripted server.
#include <gtest/gtest.h>

#include "../support/ScriptedPages.h"
#include "heroes/team/PageTeam.h"

namespace scripts {
namespace {

class TeamPageTest : public page_test::ScriptedPageFixture {};

// A roster with empty entries places and lists the heroes that are there.
TEST_F(TeamPageTest, EmptyEntriesOfTheRosterAreSkipped) {
    PageTeam* page = Open<PageTeam>();
    ASSERT_TRUE(NextAs<MsgGetHeros>());
    MsgGetHeros roster;
    auto role = std::make_shared<DBRole>();
    role->id = 1;
    role->fileName = "zhoutai";
    auto hero = std::make_shared<DBUserHero>();
    hero->id = 1;
    hero->roleId = 1;
    hero->roleData = role;
    hero->pos = 1;
    hero->state = 1;
    roster.heros = {nullptr, hero, nullptr};
    Answer(roster);
    engine.Run(0.5);
    EXPECT_EQ(page->GetNode().Find("groupHeros/Viewport/_listHeros").ChildCount(), 1u);
    EXPECT_EQ(page->GetNode().Find("_groupGround/pos1/holder").ChildCount(), 1u);
    EXPECT_NE(UniTransform::GetText(page->GetNode().Find("_groupGround/infoBox/_txtInfo")).find(">1<"),
              std::string::npos);
}

}  // namespace
}  // namespace scripts
