// The equipment and prop controllers: the pieces a player starts with, wearing, strengthening,
// star-up, smelting and using the bag, with the balances after each and refusals that change
// nothing.

#include <algorithm>

#include "TestClient.h"
#include "localserver/Equips.h"
#include "localserver/Players.h"
#include "records/CommerceMessages.h"
#include "records/UserMessages.h"

namespace localserver::test {
namespace {

using namespace scripts;

// Sends equipment and bag requests as a client and checks both the reply and what stays in the
// save. After Start, Ready builds the player by editing the save, enters again and keeps two
// snapshots: the pieces owned and the entry reply with the cost settings. Tests look ids up in
// these and use them as the values from before, while later requests leave them as they are. Steps
// within a test build on one another, so what one request leaves worn or spent is the precondition
// of the next. The cost test at the end calls the cost functions directly, without a server.
class EquipTest : public ServerTest {
protected:
    // A player with a role, its starting pieces and two heroes more (ids 1 and 2), entered again;
    // stones and silver set.
    std::unique_ptr<RawClient> Ready(int stones = 100, std::int64_t money = 100000, int level = 10) {
        // Asking for the equipment comes before the edit, so that the starting pieces are part of
        // the save being edited. The client is a temporary and is gone when the statement ends,
        // before EditSave runs.
        AskOk(*WithRole("player01", "甘兴霸"), MsgGetUserEquip{});
        EditSave([&](SaveFile& save) {
            SavedPlayer& me = PlayerIn(save, "甘兴霸");
            // Stones already in the bag are dropped first, so the one stack added below makes the
            // total exactly the number asked for.
            std::erase_if(me.props.vector(), [](const auto& p) { return p->propId == kStrongStonePropId; });
            for (int id : {1, 2}) {
                // No role is set on these heroes. Tests that need a hero with values of its own
                // must take the starting hero instead.
                auto hero = std::make_shared<DBUserHero>();
                hero->id = id;
                hero->pos = id;
                hero->level = 1;
                hero->star = 1;
                hero->state = 1;
                me.heroes.push_back(hero);
            }
            me.user->money = money;
            me.user->level = level;
            auto stone = std::make_shared<DBUserProp>();
            stone->id = 900;
            stone->propId = kStrongStonePropId;
            stone->kind = 9;
            stone->count = stones;
            me.props.push_back(stone);
        });
        // The entry reply is kept in entered because the strengthening test computes its expected
        // costs from the settings in it.
        auto client = Entered("player01", &entered);
        auto list = AskOk(*client, MsgGetUserEquip{});
        if (list) pieces = list->equips;
        return client;
    }
    // The id of the first listed piece of a template and quality.
    int Piece(int equipId, int quality = -1, int skip = 0) const {
        // The order of the conditions matters: skip goes down only for a piece whose template and
        // quality already fit. Piece(101, 0, 1) sees the first such sword with skip at 1, lowers
        // it to 0, and returns the second. With no match the result is 0, so a test that asks for
        // a piece the player lacks sends the id 0.
        for (const auto& p : pieces)
            if (p->equipId == equipId && (quality < 0 || p->quality == quality) && skip-- == 0) return p->id;
        return 0;
    }
    // Returns null when the id is not in the list, which the star-up and smelting tests use to
    // check that a piece is gone.
    static Ref<DBUserEquip> ById(const Refs<DBUserEquip>& list, int id) {
        for (const auto& p : list)
            if (p->id == id) return p;
        return nullptr;
    }
    // Sends a request that must be refused, and checks that the save stays as it was.
    template <class T>
    void ExpectRefused(RawClient& client, const T& message) {
        // The whole save is compared as text, so a partial charge or a piece changed before the
        // refusal would show, whatever field it touched. A refusal also has to carry a message for
        // the player.
        std::string before = SaveText();
        SocketMessage reply = client.Ask(message);
        EXPECT_EQ(reply.code, 1) << T::kAction << " " << ToJson(message);
        EXPECT_FALSE(reply.msg.empty());
        EXPECT_EQ(SaveText(), before) << T::kAction;
    }
    Refs<DBUserEquip> pieces;
    MsgEnter entered;
};

TEST_F(EquipTest, TheStartingPiecesAreGivenOnceWithTheirTemplates) {
    Start();
    auto client = Ready(37);
    ASSERT_EQ(pieces.size(), 8u);
    for (const auto& p : pieces) {
        ASSERT_TRUE(p->equipData) << p->id;
        EXPECT_EQ(p->pos, p->equipData->pos);
        EXPECT_EQ(p->heroId, 0);
        EXPECT_GT(p->fightPower, 0);
        // The two values part only once a piece is strengthened, so equality here means that the
        // pieces start without any strengthening.
        EXPECT_EQ(p->fightPower, p->oriFightPower);
    }
    auto again = AskOk(*client, MsgGetUserEquip{});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->stoneCount, 37);
    ASSERT_EQ(again->heros.size(), 3u) << "the starting hero and the two given here";
    // After a restart the pieces come from the save. The same ids in the same order show that they
    // were kept and not handed out a second time.
    Restart();
    auto after = AskOk(*Entered("player01"), MsgGetUserEquip{});
    ASSERT_TRUE(after);
    ASSERT_EQ(after->equips.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(after->equips[i]->id, pieces[i]->id);
}

TEST_F(EquipTest, WearingTogglesEachPieceAndFreesTheDisplacedOne) {
    Start();
    auto client = Ready();
    // Two swords of one template but different quality, so both fit the same slot; the helmet
    // belongs to another.
    int swordA = Piece(101, 1), swordB = Piece(101, 0), helm = Piece(102);
    MsgSetEquip wear;
    wear.userHeroId = 1;
    wear.equipIds = std::to_string(swordA) + "," + std::to_string(helm);
    auto worn = AskOk(*client, wear);
    ASSERT_TRUE(worn && worn->hero && worn->user);
    // The reply lists all the player's pieces, worn or not, so the freed ones can be checked in it
    // too.
    EXPECT_EQ(worn->equips.size(), pieces.size());
    EXPECT_EQ(ById(worn->equips, swordA)->heroId, 1);
    EXPECT_EQ(ById(worn->equips, helm)->heroId, 1);
    ASSERT_EQ(worn->hero->equipList.size(), 2u);
    ASSERT_TRUE(worn->hero->equipList[0]->equipData);

    // The other sword goes into the weapon slot and frees the first; the helmet comes off.
    wear.equipIds = std::to_string(swordB) + "," + std::to_string(helm);
    auto swapped = AskOk(*client, wear);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(ById(swapped->equips, swordA)->heroId, 0);
    EXPECT_EQ(ById(swapped->equips, swordB)->heroId, 1);
    EXPECT_EQ(ById(swapped->equips, helm)->heroId, 0);
    ASSERT_EQ(swapped->hero->equipList.size(), 1u);
    EXPECT_EQ(swapped->hero->equipIds.str(), std::to_string(swordB));

    // Refused, changing nothing: an unknown id, a repeated one, another hero's piece, no hero.
    for (const std::string& ids : {std::string("99999"), std::to_string(helm) + "," + std::to_string(helm),
                                   std::string("x"), std::string("")}) {
        wear.equipIds = ids;
        ExpectRefused(*client, wear);
    }
    wear.userHeroId = 2;
    // Hero 1 still wears this sword from the swap above, and a piece is not taken from one hero by
    // dressing another.
    wear.equipIds = std::to_string(swordB);
    ExpectRefused(*client, wear);
    wear.userHeroId = 77;
    // A free piece, so that the unknown hero is the only thing wrong with the request.
    wear.equipIds = std::to_string(helm);
    ExpectRefused(*client, wear);
}

TEST_F(EquipTest, WornPiecesAndTheirStrengtheningRaiseTheHerosFightValues) {
    Start();
    auto client = Ready();
    auto list = AskOk(*client, MsgGetUserEquip{});
    ASSERT_TRUE(list);
    Ref<DBUserHero> starter;
    // Ready's two heroes have no role, so the one that comes with role data is the starting hero.
    // The starter object keeps the values from before anything is worn.
    for (const auto& h : list->heros)
        if (h->roleData) starter = h;
    ASSERT_TRUE(starter) << "the role's starting hero";
    int sword = Piece(101, 1);
    MsgSetEquip wear;
    wear.userHeroId = starter->id;
    wear.equipIds = std::to_string(sword);
    auto worn = AskOk(*client, wear);
    ASSERT_TRUE(worn && worn->hero && worn->user);
    // The wide tolerance accepts a sum rounded to a whole number, which is off by at most 0.5. The
    // check after taking the sword off wants the old value to within 0.01.
    EXPECT_NEAR(worn->hero->att, starter->att + ById(pieces, sword)->att, 0.51);
    EXPECT_GT(worn->hero->fightPower, starter->fightPower);
    EXPECT_GT(worn->user->fightPower, 0);
    MsgStrongEquip strong;
    strong.userEquipId = sword;
    // The reply carries the hero because the strengthened piece is worn; for a free piece it is
    // null, as the cost test below checks.
    auto stronger = AskOk(*client, strong);
    ASSERT_TRUE(stronger && stronger->hero);
    EXPECT_GT(stronger->hero->att, worn->hero->att);
    EXPECT_EQ(stronger->hero->id, starter->id);
    // Taken off again, the hero is back to its own values.
    auto off = AskOk(*client, wear);
    ASSERT_TRUE(off && off->hero);
    EXPECT_NEAR(off->hero->att, starter->att, 0.01);
}

TEST_F(EquipTest, TheEquipmentDotLightsForAnEmptySlotThatAFreePieceFits) {
    Start();
    auto client = Ready();
    // An absent entry counts as unlit.
    auto lit = [&] {
        MsgCheckHint check;
        check.type = static_cast<int>(HintType::装备);
        auto reply = AskOk(*client, check);
        const bool* value = reply ? reply->hintInfo.Find("装备") : nullptr;
        return value && *value;
    };
    EXPECT_TRUE(lit()) << "the starting pieces fit the line-up's empty slots";
    // Every line-up hero gets the best of each slot: nothing left to gain.
    auto roster = AskOk(*client, MsgGetUserEquip{});
    ASSERT_TRUE(roster);
    for (const auto& hero : roster->heros) {
        // Heroes outside the line-up are passed over, since their empty slots do not light the
        // dot.
        if (hero->pos <= 0) continue;
        MsgSetEquip wear;
        wear.userHeroId = hero->id;
        std::string ids;
        for (int pos = 0; pos < 6; ++pos) {
            Ref<DBUserEquip> best;
            // Fetched again for each slot, because the previous request has put a piece on. From
            // an old list that piece would still look free and could be sent for the next hero,
            // which is refused.
            auto now = AskOk(*client, MsgGetUserEquip{});
            for (const auto& p : now->equips)
                if (p->heroId == 0 && p->pos == pos && (!best || p->oriFightPower > best->oriFightPower))
                    best = p;
            // Eight pieces cannot fill the slots of three heroes. Slots without a free piece stay
            // empty, and the dot must go out all the same.
            if (!best) continue;
            wear.equipIds = std::to_string(best->id);
            AskOk(*client, wear);
        }
    }
    EXPECT_FALSE(lit());
}

TEST_F(EquipTest, APieceWhoseWearerIsGoneIsFreeAgain) {
    Start();
    auto client = Ready();
    int helm = Piece(102);
    MsgSetEquip wear;
    wear.userHeroId = 2;
    wear.equipIds = std::to_string(helm);
    ASSERT_TRUE(AskOk(*client, wear));
    // Removes only the hero, so the helmet in the save still names hero 2 as its wearer. Entering
    // again has to notice that and clear it.
    EditSave([](SaveFile& save) {
        auto& heroes = PlayerIn(save, "甘兴霸").heroes;
        std::erase_if(heroes.vector(), [](const auto& h) { return h->id == 2; });
    });
    auto after = AskOk(*Entered("player01"), MsgGetUserEquip{});
    ASSERT_TRUE(after);
    EXPECT_EQ(ById(after->equips, helm)->heroId, 0);
}

TEST_F(EquipTest, StrengtheningChargesTheClientsCostsAndStopsAtTheLordsLevel) {
    Start();
    auto client = Ready(100, 100000, 2);
    // A reference into entered, so the costs expected below come from the same settings the client
    // was given. It must not be used after entered is filled again.
    const auto& setup = *entered.setupEquip;
    int sword = Piece(101, 1);
    MsgStrongEquip strong;
    strong.userEquipId = sword;
    auto once = AskOk(*client, strong);
    ASSERT_TRUE(once && once->user);
    ASSERT_EQ(once->equips.size(), 1u);
    EXPECT_EQ(once->equips[0]->strong, 1);
    EXPECT_GT(once->equips[0]->fightPower, once->equips[0]->oriFightPower);
    // The cost is that of the level the piece has before the request, so going from 0 to 1 is
    // charged as level 0.
    EXPECT_EQ(once->user->money, 100000 - StrongMoney(setup, 0));
    EXPECT_EQ(once->stoneCount, 100 - StrongStone(setup, 0));
    // Nobody wears the sword, so there is no hero whose values could have changed.
    EXPECT_EQ(once->hero, nullptr);
    // Takes the piece from 1 to 2. Silver and stones are plentiful, which leaves the lord's level
    // of 2 as the reason for the next refusal.
    ASSERT_TRUE(AskOk(*client, strong));
    // Level 2 reached, as high as the lord: refused.
    ExpectRefused(*client, strong);
    strong.userEquipId = 99999;
    ExpectRefused(*client, strong);
}

// Each level strengthened and each piece smelted counts for the tasks, the main task among them.
TEST_F(EquipTest, StrengtheningAndSmeltingCountForTheTasks) {
    Start();
    auto client = Ready();
    MsgStrongEquip strong;
    strong.userEquipId = Piece(101, 1);
    ASSERT_TRUE(AskOk(*client, strong));
    // The sword stays off the hero, so quick strengthening works on the helmet and the third piece
    // only and does not raise the sword again.
    MsgSetEquip wear;
    wear.userHeroId = 1;
    wear.equipIds = std::to_string(Piece(102)) + "," + std::to_string(Piece(103));
    ASSERT_TRUE(AskOk(*client, wear));
    MsgQuickStrongEquip quick;
    quick.userHeroId = 1;
    auto raised = AskOk(*client, quick);
    ASSERT_TRUE(raised);
    // These pieces all started at level 0, so the level each has now is the number of levels it
    // gained.
    int levels = 0;
    for (const auto& p : raised->equips) levels += p->strong;
    MsgSplitEquip split;
    split.ids = std::to_string(Piece(105)) + "," + std::to_string(Piece(106));
    ASSERT_TRUE(AskOk(*client, split));

    // The progress is worked out from the saved player and not from a reply, so the counts must
    // have reached the save.
    auto save = FromJson<SaveFile>(SaveText());
    ASSERT_TRUE(save);
    const SavedPlayer& me = PlayerIn(*save, "甘兴霸");
    // One level from the single strengthening of the sword, plus those of the quick one.
    EXPECT_EQ(TaskProgress(me, static_cast<int>(TaskType::强化装备)), 1 + levels);
    EXPECT_EQ(TaskProgress(me, static_cast<int>(TaskType::熔炼装备)), 2);
}

TEST_F(EquipTest, StrengtheningCountsForTheMainTaskOfStrengthening) {
    // The sixth main task asks for one strengthening: once done, it can be claimed.
    Start();
    auto client = Ready();
    // The index counts from 0, so 5 is the sixth task.
    EditSave([](SaveFile& save) { PlayerIn(save, "甘兴霸").user->mainTaskIndex = 5; });
    client = Entered("player01", &entered);
    // A hint request without a type also brings the current main task and its progress. Checking
    // the task's type guards against reading the progress of another task, and -1 stands for a
    // missing reply.
    auto progress = [&] {
        auto bar = AskOk(*client, MsgCheckHint{});
        EXPECT_TRUE(bar && bar->mainTask && bar->mainTask->type == static_cast<int>(TaskType::强化装备));
        return bar ? bar->progress : -1;
    };
    EXPECT_EQ(progress(), 0);
    MsgStrongEquip strong;
    strong.userEquipId = Piece(101, 1);
    ASSERT_TRUE(AskOk(*client, strong));
    EXPECT_EQ(progress(), 1);
    // Accepted only because the progress has reached the one strengthening asked for.
    ASSERT_TRUE(AskOk(*client, MsgFinishMainTask{}));
}

TEST_F(EquipTest, QuickStrengtheningRaisesTheLowestPiecesAndReturnsOnlyThose) {
    Start();
    // Stones for three levels at level 0 (2 each) and not a fourth.
    auto client = Ready(7);
    MsgSetEquip wear;
    wear.userHeroId = 1;
    // Four pieces at level 0, one more than the stones can pay for, so one has to be left out of
    // the reply.
    wear.equipIds = std::to_string(Piece(101, 1)) + "," + std::to_string(Piece(102)) + "," +
                    std::to_string(Piece(103)) + "," + std::to_string(Piece(104));
    ASSERT_TRUE(AskOk(*client, wear));
    MsgQuickStrongEquip quick;
    quick.userHeroId = 1;
    auto reply = AskOk(*client, quick);
    ASSERT_TRUE(reply && reply->hero);
    ASSERT_EQ(reply->equips.size(), 3u);
    // Level 1 on three pieces, and not level 3 on one: the stones are spread over the lowest
    // pieces. Three levels at 2 stones take 6 of the 7.
    for (const auto& p : reply->equips) EXPECT_EQ(p->strong, 1);
    EXPECT_EQ(reply->stoneCount, 1);
    // Nothing more can be paid: refused; a hero with nothing worn likewise.
    ExpectRefused(*client, quick);
    quick.userHeroId = 2;
    ExpectRefused(*client, quick);
}

TEST_F(EquipTest, StarUpConsumesMatchingFreePiecesOnly) {
    Start();
    auto client = Ready();
    // Two swords of the same template and quality, the first to be raised and the second to be
    // used up, and a third that differs in quality.
    int target = Piece(101, 0), material = Piece(101, 0, 1), spare = Piece(101, 1), helm = Piece(102);
    MsgEquipStarUp star;
    star.equipId = target;
    // Refused: another quality, another template, the piece itself, too many, none, unknown.
    for (const std::string& ids :
         {std::to_string(spare), std::to_string(helm), std::to_string(target),
          std::to_string(material) + "," + std::to_string(spare), std::string(""), std::string("99999")}) {
        star.ids = ids;
        ExpectRefused(*client, star);
    }
    // A worn material is refused too.
    MsgSetEquip wear;
    wear.userHeroId = 2;
    wear.equipIds = std::to_string(material);
    ASSERT_TRUE(AskOk(*client, wear));
    star.ids = std::to_string(material);
    ExpectRefused(*client, star);
    // Takes the material off again. star.ids still holds it, so the request accepted next is the
    // very one that was refused while it was worn.
    ASSERT_TRUE(AskOk(*client, wear));

    auto raised = AskOk(*client, star);
    ASSERT_TRUE(raised && raised->equip && raised->user);
    EXPECT_EQ(raised->equip->id, target);
    EXPECT_EQ(raised->equip->star, 2);
    // The pieces snapshot still has the target as it was at one star.
    EXPECT_GT(raised->equip->oriFightPower, ById(pieces, target)->oriFightPower);
    auto after = AskOk(*client, MsgGetUserEquip{});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->equips.size(), pieces.size() - 1);
    EXPECT_EQ(ById(after->equips, material), nullptr);
}

TEST_F(EquipTest, SmeltingPaysSilverAndStonesAndRefusesWornRepeatedOrUnknownPieces) {
    Start();
    auto client = Ready(10, 1000);
    int a = Piece(105), b = Piece(106), worn = Piece(104);
    MsgSetEquip wear;
    wear.userHeroId = 1;
    wear.equipIds = std::to_string(worn);
    ASSERT_TRUE(AskOk(*client, wear));
    MsgSplitEquip split;
    // The first three lists begin with a piece that could be smelted alone. The unchanged save
    // shows that one bad id turns down the whole request and the good piece is not smelted on the
    // way.
    for (const std::string& ids :
         {std::to_string(a) + "," + std::to_string(worn), std::to_string(a) + "," + std::to_string(a),
          std::to_string(a) + ",99999", std::string("")}) {
        split.ids = ids;
        ExpectRefused(*client, split);
    }
    split.ids = std::to_string(a) + "," + std::to_string(b);
    auto reply = AskOk(*client, split);
    ASSERT_TRUE(reply);
    // Quality 2 and 0 at star 1: 200 × 3 + 200 × 1 silver, and 3 + 1 stones.
    EXPECT_EQ(reply->money, 1000 + 800);
    EXPECT_EQ(reply->stoneCount, 10 + 4);
    // One entry for silver and one for stones, in that order, each summed over both pieces.
    ASSERT_EQ(reply->items.size(), 2u);
    EXPECT_EQ(reply->items[0]->count, 800);
    EXPECT_EQ(reply->items[1]->count, 4);
    auto after = AskOk(*client, MsgGetUserEquip{});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->equips.size(), pieces.size() - 2);
    EXPECT_EQ(ById(after->equips, a), nullptr);
}

TEST_F(EquipTest, UsingAPackOpensTheWholeStackOrOne) {
    Start();
    auto client = Ready(0, 0);
    // The pack gets the id 901 because Ready has given 900 to the stones. The player starts with
    // no silver, so the balances below are just what the packs paid.
    EditSave([](SaveFile& save) {
        auto pack = std::make_shared<DBUserProp>();
        pack->id = 901;
        pack->propId = 20;
        pack->kind = 12;
        pack->count = 3;
        PlayerIn(save, "甘兴霸").props.push_back(pack);
    });
    client = Entered("player01");
    MsgUseProp use;
    use.propId = 20;
    auto one = AskOk(*client, use);
    ASSERT_TRUE(one && one->user);
    // One pack of the three is opened and two stay in the bag.
    EXPECT_EQ(one->user->money, 50000);
    EXPECT_EQ(one->items.size(), 4u);
    use.useAll = true;
    auto rest = AskOk(*client, use);
    ASSERT_TRUE(rest && rest->user);
    EXPECT_EQ(rest->user->money, 150000);
    ASSERT_EQ(rest->items.size(), 4u);
    // Two packs at 50000 each, added up in one entry; the list is as long as for a single pack.
    // With the first pack that makes 150000.
    EXPECT_EQ(rest->items[1]->count, 100000);
    auto bag = AskOk(*client, MsgGetBagProp{});
    ASSERT_TRUE(bag);
    for (const auto& entry : bag->props) {
        // A used-up stack leaves the bag altogether and does not stay with a count of 0.
        EXPECT_NE(entry->propId, 20);
        ASSERT_TRUE(entry->propData);
    }
    // Gone from the bag, and a prop that cannot be used: refused.
    ExpectRefused(*client, use);
    use.propId = kStrongStonePropId;
    ExpectRefused(*client, use);
}

TEST_F(EquipTest, PiecesMakeHeroesAtTheCountOfTheirQuality) {
    Start();
    auto client = Ready();
    // 周泰 pieces are quality 0, ten a hero; 马超's quality 3, fifty.
    EditSave([](SaveFile& save) {
        // Prop 40 is held 25 times, enough for two heroes at ten each. Prop 43 is held 12 times,
        // short of the fifty its quality asks for although ten would do for the other, so the
        // count must depend on quality.
        for (auto [id, propId, count] : {std::tuple{901, 40, 25}, std::tuple{902, 43, 12}}) {
            auto entry = std::make_shared<DBUserProp>();
            entry->id = id;
            entry->propId = propId;
            entry->kind = 7;
            entry->count = count;
            PlayerIn(save, "甘兴霸").props.push_back(entry);
        }
    });
    client = Entered("player01");
    MsgUseProp use;
    use.propId = 43;
    ExpectRefused(*client, use);
    // One use without useAll takes ten of the 25 and makes a single hero, even though the stack
    // would do for two.
    use.propId = 40;
    auto one = AskOk(*client, use);
    ASSERT_TRUE(one);
    ASSERT_EQ(one->items.size(), 1u);
    EXPECT_EQ(one->items[0]->kind, 2);
    ASSERT_TRUE(one->items[0]->hero && one->items[0]->hero->roleData);
    EXPECT_EQ(one->items[0]->hero->roleData->name, "周泰");
    // Fifteen left: the whole stack makes one more and leaves five, too few for another.
    use.useAll = true;
    auto all = AskOk(*client, use);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->items.size(), 1u);
    // useAll is still set, and five pieces make no hero, so the request is refused and the pieces
    // stay.
    ExpectRefused(*client, use);
    auto bag = AskOk(*client, MsgGetBagProp{});
    ASSERT_TRUE(bag);
    // Starts at 0, so a stack that had vanished would fail the check below.
    int left = 0;
    for (const auto& entry : bag->props)
        if (entry->propId == 40) left = entry->count;
    EXPECT_EQ(left, 5);
    auto list = AskOk(*client, MsgGetUserEquip{});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->heros.size(), 5u) << "the starting hero, the two given here and the two made";
}

TEST(EquipCost, GrowsLikeTheClientsCost) {
    // The expected costs fit growth that compounds per level, rounded to the nearest whole number
    // with halves going to the even one: 3 × 1.5 = 4.5 gives 4, and 2 × 1.06^10, about 3.58, gives
    // 4 as well. Plain truncation would make that last one 3.
    struct Case {
        int base;
        float rate;
        int level;
        int cost;
    } cases[] = {{500, 8, 0, 500}, {3, 50, 1, 4}, {100, 5, 45, 898}, {2, 6, 10, 4}};
    // The case at level 45 is sensitive to precision. Exactly, 100 × 1.05^45 is about 898.501 and
    // would round to 899; a float holds 1.05 slightly too low, which brings the product just under
    // 898.5 and fits the 898 expected. Computing in double could change this result.
    for (const auto& c : cases) {
        DBSetupEquip setup;
        setup.equipStrongMoney = c.base;
        setup.equipStrongMoneyAddRate = c.rate;
        setup.equipStrongStone = c.base;
        setup.equipStrongStoneAddRate = c.rate;
        EXPECT_EQ(StrongMoney(setup, c.level), c.cost) << c.base;
        EXPECT_EQ(StrongStone(setup, c.level), c.cost) << c.base;
    }
}

}  // namespace
}  // namespace localserver::test
