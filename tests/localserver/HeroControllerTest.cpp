// The "hero" and "call" controllers: the line-up, training, dismissal and summoning, with the
// balances they leave and the refusals that leave everything as it was.

#include <algorithm>

#include "TestClient.h"
#include "localserver/Heroes.h"
#include "localserver/Tables.h"
#include "records/Enums.h"
#include "records/UserMessages.h"

namespace localserver::test {
namespace {

using namespace scripts;

// Only the stem of each role name: Player appends its counter, so the first player of a test is
// "赵子龙1" and the next "赵子龙2".
constexpr const char* kName = "赵子龙";

// Loads the tables on the first call and hands the same const copy to each later caller, so a test
// that needs changed tables must copy them first.
const Tables& Shipped() {
    static const Tables tables = Tables::Load(VELKOR_LOCALSERVER_DATA);
    return tables;
}
// Expected prices are computed from this record with the cost functions, not written as literals,
// so new tuning numbers do not break the tests. The pointer is dereferenced unchecked: the tables
// must hold the record.
const DBSetupHero& Tuning() {
    return *Shipped().setup.setupHero;
}

// Adds a hero of `roleId` to the saved player; gives it the id `id`.
DBUserHero& Put(SavedPlayer& me, int id, int roleId, int level = 1, int star = 1, int pos = 0) {
    // Level and star go through the factory so that the values match them; a later write to level
    // or star leaves attack and power as they were. The role must exist, because the factory
    // returns null for an unknown one.
    auto hero = MakeHero(Shipped(), roleId, level, star);
    hero->id = id;
    hero->userId = me.user->id;
    hero->pos = pos;
    // The list holds a pointer to the hero, so the returned reference stays good when later calls
    // grow the list. Neither a repeated id nor an occupied slot is checked here.
    me.heroes.push_back(hero);
    return *hero;
}

// Sets the count and does not add to it, so whatever stock a new role starts with cannot disturb
// the expected balances.
void PutProp(SavedPlayer& me, int propId, int count) {
    for (auto& p : me.props)
        if (p->propId == propId) {
            p->count = count;
            return;
        }
    auto prop = std::make_shared<DBUserProp>();
    // One row per item gives one id per item, for example 907 for item 7.
    prop->id = 900 + propId;
    prop->userId = me.user->id;
    prop->propId = propId;
    // The kind comes from the tables, so the item must be listed there.
    prop->kind = Shipped().Prop(propId)->kind;
    prop->count = count;
    me.props.push_back(prop);
}

// A missing row and a row with count 0 both give 0, so a check for "none left" holds whether the
// spent row is kept or removed.
int Count(const SavedPlayer& me, int propId) {
    for (const auto& p : me.props)
        if (p->propId == propId) return p->count;
    return 0;
}

// Player comes first in each test: it starts the server and sets the name that Saved looks up.
// After a second call to Player, Saved reads the newer player.
class HeroControllerTest : public ServerTest {
protected:
    // A player with a role whose save `edit` has prepared, entered again.
    // Each call makes another player, so that a table of cases can share one server.
    std::unique_ptr<RawClient> Player(const std::function<void(SavedPlayer&)>& edit) {
        // The counter is raised in the test itself, so the first player is number 1 and only that
        // call starts the server.
        if (players_++ == 0) Start();
        std::string account = "player" + std::to_string(players_);
        name_ = kName + std::to_string(players_);
        WithRole(account, name_);
        // The role must exist before its save can be edited, and the edit must come before the
        // player enters, so that the session begins with the prepared values.
        EditSave([&](SaveFile& save) {
            SavedPlayer& me = PlayerIn(save, name_);
            // Tests write summon fields through this pointer, so it is filled before their edit
            // runs.
            if (!me.hero) me.hero = std::make_shared<SavedHeroes>();
            edit(me);
        });
        return Entered(account);
    }
    // Parses the save text afresh on each call. The player is returned by value because the parsed
    // save ends with this function; an earlier result does not follow later requests.
    SavedPlayer Saved() {
        auto save = FromJson<SaveFile>(SaveText());
        return PlayerIn(*save, name_);
    }
    // The test framework builds a new fixture for each test, so the count starts from 0 every
    // time.
    int players_ = 0;
    // Role name of the latest player, the key to his entry in the save.
    std::string name_;
    // Sends a request that must be refused, and checks that the save did not change.
    template <class T>
    void ExpectRefused(RawClient& client, const T& message, const std::string& why) {
        // The whole text is compared, so a changed field in any player's record fails the check,
        // not just one that the request is about.
        std::string before = SaveText();
        SocketMessage reply = client.Ask(message);
        // These checks do not stop the test, so a table of cases runs to its end and `why` tells
        // which case failed.
        EXPECT_EQ(reply.code, 1) << why;
        EXPECT_FALSE(reply.msg.empty()) << why;
        EXPECT_EQ(SaveText(), before) << why;
    }
};

// Index 0 is the hero that the new role was given, and Put appends behind it. Call this inside the
// edit, while the list still has that hero.
int StartId(const SavedPlayer& me) {
    return me.heroes[0]->id;
}

// The start is one placed hero in slot 1, with 11 and 12 on the bench at position 0.
TEST_F(HeroControllerTest, TheLineUpTogglesFillsTheLowestSlotSwapsAndKeepsOneHero) {
    int first = 0;
    auto client = Player([&](SavedPlayer& me) {
        first = StartId(me);
        Put(me, 11, 2);
        Put(me, 12, 3);
    });
    // The last hero in the line-up cannot leave it.
    ExpectRefused(*client, MsgChangeHeroTeam{.heroId = first}, "last hero");
    ExpectRefused(*client, MsgChangeHeroTeam{.heroId = 999}, "unknown hero");
    ExpectRefused(*client, MsgChangeHeroTeam{.heroId = 11, .pos = 6}, "no such slot");

    // Without a slot the request is a toggle. Slot 1 is taken, so hero 12 lands in slot 2.
    auto in = AskOk(*client, MsgChangeHeroTeam{.heroId = 12});
    ASSERT_TRUE(in);
    auto pos = [&](const Refs<DBUserHero>& heroes, int id) {
        for (const auto& h : heroes)
            if (h->id == id) return h->pos;
        // A hero missing from the reply gives -1, which cannot be mistaken for 0, the bench.
        return -1;
    };
    EXPECT_EQ(pos(in->heros, 12), 2);
    EXPECT_EQ(in->heros.size(), 3u);
    int power = 0;
    // The reply lists benched heroes too, so only those with a position above 0 count towards the
    // power.
    for (const auto& h : in->heros)
        if (h->pos > 0) power += h->fightPower;
    EXPECT_EQ(in->power, power);

    // A drop onto an occupied slot swaps; a bench hero dropped there sends the occupant out.
    auto swap = AskOk(*client, MsgChangeHeroTeam{.heroId = 12, .pos = 1});
    ASSERT_TRUE(swap);
    // Before the drop the start hero held 1 and hero 12 held 2; both stay placed and trade slots.
    EXPECT_EQ(pos(swap->heros, 12), 1);
    EXPECT_EQ(pos(swap->heros, first), 2);
    auto bench = AskOk(*client, MsgChangeHeroTeam{.heroId = 11, .pos = 2});
    ASSERT_TRUE(bench);
    EXPECT_EQ(pos(bench->heros, 11), 2);
    // Hero 11 came from the bench and had no slot to give in exchange, so the start hero ends at
    // 0.
    EXPECT_EQ(pos(bench->heros, first), 0);
    // A tap on a placed hero takes it out.
    auto out = AskOk(*client, MsgChangeHeroTeam{.heroId = 12});
    ASSERT_TRUE(out);
    EXPECT_EQ(pos(out->heros, 12), 0);
    EXPECT_EQ(Saved().user->fightPower, out->power);
}

TEST_F(HeroControllerTest, AFullLineUpRefusesAnotherHero) {
    auto client = Player([](SavedPlayer& me) {
        // Hero 20 gets position 0 and heroes 21 to 24 get 2 to 5. With the start hero in slot 1
        // all five slots are taken.
        for (int i = 0; i < 5; ++i) Put(me, 20 + i, 2 + i, 1, 1, i == 0 ? 0 : i + 1);
    });
    ExpectRefused(*client, MsgChangeHeroTeam{.heroId = 20}, "full line-up");
}

TEST_F(HeroControllerTest, LevelUpChargesTheQuotedCostsAndStopsAtThePlayersLevel) {
    int id = 0;
    auto client = Player([&](SavedPlayer& me) {
        id = StartId(me);
        me.user->level = 5;
        me.user->money = 100000;
        me.user->heroExp = 100000;
    });
    // Here `level` is the number of levels to gain, not the target: 1 takes the hero from 1 to 2,
    // at the price quoted for level 1.
    auto one = AskOk(*client, MsgHeroLevelUp{.userHeroId = id, .level = 1});
    ASSERT_TRUE(one && one->hero && one->user);
    EXPECT_EQ(one->hero->level, 2);
    EXPECT_EQ(one->user->money, 100000 - LevelUpMoney(Tuning(), 1));
    EXPECT_EQ(one->user->heroExp, 100000 - LevelUpExp(Tuning(), 1));
    EXPECT_GT(one->hero->att, MakeHero(Shipped(), kStartingRole, 1, 1)->att);

    // A count of 0 means as many as possible. Both balances are ample, so the player's level 5 is
    // what stops it.
    auto most = AskOk(*client, MsgHeroLevelUp{.userHeroId = id, .level = 0});
    ASSERT_TRUE(most);
    EXPECT_EQ(most->hero->level, 5);
    std::int64_t spent = 0;
    // The sum starts at level 1 because the balance is compared with the 100000 from before the
    // first request: four steps, priced at levels 1 to 4.
    for (int level = 1; level < 5; ++level) spent += LevelUpMoney(Tuning(), level);
    EXPECT_EQ(most->user->money, 100000 - spent);
    ExpectRefused(*client, MsgHeroLevelUp{.userHeroId = id, .level = 1}, "at the player's level");
}

TEST_F(HeroControllerTest, LevelUpRefusalsChangeNothing) {
    struct Case {
        const char* why;
        std::int64_t money, exp;
        int level;
    } cases[] = {
        {"no silver", 0, 100000, 1}, {"no experience", 100000, 0, 1}, {"bad count", 100000, 100000, 2}};
    // Each case breaks one condition and meets the others; in the last one both balances suffice
    // and only the count 2 is wrong, since 0 and 1 are the counts taken elsewhere.
    for (const Case& c : cases) {
        int id = 0;
        auto client = Player([&](SavedPlayer& me) {
            id = StartId(me);
            me.user->level = 5;
            me.user->money = c.money;
            me.user->heroExp = c.exp;
        });
        ExpectRefused(*client, MsgHeroLevelUp{.userHeroId = id, .level = c.level}, c.why);
    }
}

TEST_F(HeroControllerTest, SkillsRiseToTheHerosLevelForSilverAndOneStoneEach) {
    int id = 0;
    auto client = Player([&](SavedPlayer& me) {
        id = StartId(me);
        // The hero's level caps his skills, so 3 leaves two steps for each skill that can rise.
        me.heroes[0]->level = 3;
        me.user->money = 100000;
        PutProp(me, 7, 3);
    });
    ExpectRefused(*client, MsgHeroUpdrageSkill{.heroId = id, .skillIndex = 2}, "a passive");
    // The hero has three skills with indexes 0 to 2, so 3 is just past the end.
    ExpectRefused(*client, MsgHeroUpdrageSkill{.heroId = id, .skillIndex = 3}, "no such skill");
    auto one = AskOk(*client, MsgHeroUpdrageSkill{.heroId = id, .skillIndex = 1});
    ASSERT_TRUE(one && one->hero);
    // The list goes from "1,1,1" to "1,2,1": the index counts from 0, and one step costs one stone
    // and the silver quoted for level 1.
    EXPECT_EQ(one->hero->skillLevels, "1,2,1");
    EXPECT_EQ(one->stoneCount, 2);
    EXPECT_EQ(one->user->money, 100000 - SkillMoney(Tuning(), 1));

    // The quick upgrade spends the two stones left: skill 0 to 2, then one of them to 3.
    auto quick = AskOk(*client, MsgQuickHeroSkillUpdrage{.heroId = id});
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->updrageCount, 2);
    // From "1,2,1" the first stone gives "2,2,1". Skills 0 and 1 are then level, and the second
    // stone goes to skill 0. The passive stays at 1.
    EXPECT_EQ(quick->hero->skillLevels, "3,2,1");
    EXPECT_EQ(quick->stoneCount, 0);
    // Nothing left to pay with: an answer with nothing gained, not a refusal.
    std::string before = SaveText();
    auto none = AskOk(*client, MsgQuickHeroSkillUpdrage{.heroId = id});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->updrageCount, 0);
    EXPECT_EQ(none->hero->skillLevels, "3,2,1");
    EXPECT_EQ(SaveText(), before);
    // Skill 1 stands at 2, below the hero's level 3, so the cap is not the cause. The single
    // request refuses where the quick one answers with 0.
    ExpectRefused(*client, MsgHeroUpdrageSkill{.heroId = id, .skillIndex = 1}, "no stones");
}

TEST_F(HeroControllerTest, StarUpTakesExactlyTheRightMaterials) {
    int id = 0;
    auto client = Player([&](SavedPlayer& me) {
        id = StartId(me);
        me.heroes[0]->star = 3;  // needs two copies (1,1,2,2,3)
        Put(me, 31, kStartingRole, 1, 1);
        // This copy has the same star as the hero being raised, the highest that is still
        // accepted; hero 33 with star 4 is one too high.
        Put(me, 32, kStartingRole, 1, 3);
        Put(me, 33, kStartingRole, 1, 4);
        Put(me, 34, 2, 1, 1);
        // Role and star would do; only its place in slot 2 rules this copy out.
        Put(me, 35, kStartingRole, 1, 1, 2);
        auto piece = std::make_shared<DBUserEquip>();
        piece->id = 77;
        piece->heroId = 31;
        // Index 1 is hero 31, the first one added after the start hero, so one of the accepted
        // materials wears a piece.
        me.heroes[1]->equipList.push_back(piece);
    });
    struct Case {
        const char* why;
        const char* ids;
    } refused[] = {{"too few", "31"},           {"repeated", "31,31"},     {"unknown", "31,99"},
                   {"the hero itself", "31,x"}, {"another role", "31,34"}, {"a higher star", "31,33"},
                   {"in the line-up", "31,35"}, {"too many", "31,32,33"}};
    for (const Case& c : refused) ExpectRefused(*client, MsgHeroStarUp{.heroId = id, .ids = c.ids}, c.why);
    // The start hero's id is known only at run time, so this list cannot stand in the table above.
    ExpectRefused(*client, MsgHeroStarUp{.heroId = id, .ids = std::to_string(id) + ",31"}, "itself");

    auto up = AskOk(*client, MsgHeroStarUp{.heroId = id, .ids = "31,32"});
    ASSERT_TRUE(up && up->hero);
    EXPECT_EQ(up->hero->star, 4);
    SavedPlayer me = Saved();
    // Six heroes before, the start hero and five added, less the two that were used.
    EXPECT_EQ(me.heroes.size(), 4u);
    EXPECT_FALSE(FindHero(me, 31));
    EXPECT_FALSE(FindHero(me, 32));
}

TEST_F(HeroControllerTest, RebirthRefundsTheTrainingAndKeepsTheStar) {
    int id = 0;
    auto client = Player([&](SavedPlayer& me) {
        id = StartId(me);
        DBUserHero& h = *me.heroes[0];
        h.level = 4;
        h.star = 3;
        h.skillLevels = "3,2,1";
        me.user->money = 0;
        me.user->heroExp = 0;
        me.user->diamond = 100;
        // Set to 0 so that the stones counted after the rebirth are the refund alone.
        PutProp(me, 7, 0);
    });
    SavedPlayer was = Saved();
    auto back = AskOk(*client, MsgHeroRebron{.userHeroId = id});
    ASSERT_TRUE(back && back->hero);
    EXPECT_EQ(back->hero->level, 1);
    EXPECT_EQ(back->hero->star, 3);
    EXPECT_EQ(back->hero->skillLevels, "1,1,1");
    std::int64_t money = 0, exp = 0;
    // A hero at level 4 has paid for the steps from levels 1, 2 and 3, so the loop ends before 4.
    for (int l = 1; l < 4; ++l) money += LevelUpMoney(Tuning(), l), exp += LevelUpExp(Tuning(), l);
    // Skills "3,2,1" took two steps from level 1 and one step from level 2. Those three steps are
    // also the three stones expected below.
    money += SkillMoney(Tuning(), 1) * 2 + SkillMoney(Tuning(), 2);
    EXPECT_EQ(back->user->money, money);
    EXPECT_EQ(back->user->heroExp, exp);
    // The player had exactly 100 ingots, so the rebirth must cost all of them.
    EXPECT_EQ(back->user->diamond, 0);
    EXPECT_EQ(back->stoneCount, 3);
    EXPECT_EQ(back->items.size(), 3u);
    // Nothing left to give back, and no ingots: refused.
    ExpectRefused(*client, MsgHeroRebron{.userHeroId = id}, "nothing to reset");
}

TEST_F(HeroControllerTest, DismissalGivesSoulsAndKeepsTheObtainedRoles) {
    int id = 0;
    auto client = Player([&](SavedPlayer& me) {
        id = StartId(me);
        Put(me, 41, 3, 2, 2);  // quality 2, two stars: 40 × 2 souls
        Put(me, 42, 1, 1, 1);  // quality 0: 10 souls
        // Put bypasses the server, so the record that role 3 was obtained is added by hand.
        auto action = std::make_shared<DBUserAction>();
        action->action = static_cast<int>(UserAction::获得武将);
        action->value = 3;
        me.actions.push_back(action);
    });
    // In turn: an empty list, a repeated id, an unknown id and text that is no number. Hero 41
    // could be dismissed, so one bad entry must refuse the whole list.
    for (const char* bad : {"", "41,41", "41,99", "41,y"})
        ExpectRefused(*client, MsgBackHero{.ids = bad}, std::string("ids ") + bad);
    ExpectRefused(*client, MsgBackHero{.ids = std::to_string(id)}, "in the line-up");

    auto gone = AskOk(*client, MsgBackHero{.ids = "41,42"});
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->soulCount, 90);
    EXPECT_EQ(gone->user->money, Saved().user->money);
    SavedPlayer me = Saved();
    EXPECT_EQ(me.heroes.size(), 1u);
    // The souls are stored as item 12: 80 for hero 41 and 10 for hero 42.
    EXPECT_EQ(Count(me, 12), 90);
    auto heros = AskOk(*client, MsgGetHeros{});
    ASSERT_TRUE(heros);
    std::vector<int> owned;
    for (const auto& a : heros->userActions) owned.push_back(a->value);
    // Hero 41 is gone, yet his role 3 must still be listed as obtained, as bonds are judged by
    // this list.
    EXPECT_NE(std::find(owned.begin(), owned.end(), 3), owned.end());
    EXPECT_EQ(heros->yokes.size(), Shipped().yokes.yokes.size());
    for (const auto& bond : heros->yokes) EXPECT_FALSE(bond->roleList.empty());
}

TEST_F(HeroControllerTest, TheFirstPremiumSummonIsFreeAndGivesANewHero) {
    // With no ingots, only the free draw can pay for the first summon.
    auto client = Player([](SavedPlayer& me) { me.user->diamond = 0; });
    auto info = AskOk(*client, MsgGetCallInfo{});
    ASSERT_TRUE(info && info->userCall);
    EXPECT_EQ(info->richLessTime, 0);
    EXPECT_EQ(info->normalLessTime, 0);
    EXPECT_EQ(info->calls.size(), 2u);

    auto call = AskOk(*client, MsgCallHero{.kind = 1, .count = 1});
    ASSERT_TRUE(call);
    ASSERT_EQ(call->items.size(), 1u);
    const DropItem& drop = *call->items[0];
    EXPECT_EQ(drop.kind, 2);
    ASSERT_TRUE(drop.hero);
    EXPECT_EQ(drop.hero->isNew, 1);
    EXPECT_EQ(drop.hero->pos, 0);
    EXPECT_NE(drop.hero->roleId, kStartingRole);
    EXPECT_EQ(call->user->diamond, 0);
    // The free summon now waits a day, and with no tickets and no ingots the next is refused.
    auto later = AskOk(*client, MsgGetCallInfo{});
    // The bound is loose on purpose of the check: time passes between the two requests, so an
    // exact remainder could not be compared.
    EXPECT_GT(later->richLessTime, 3600);
    ExpectRefused(*client, MsgCallHero{.kind = 1, .count = 1}, "no tickets, no ingots");
    // The tap-to-join road of the tutorial: the new hero enters the second slot.
    auto team = AskOk(*client, MsgChangeHeroTeam{.heroId = drop.hero->id});
    ASSERT_TRUE(team);
    EXPECT_GT(team->power, 0);
}

TEST_F(HeroControllerTest, SummonsSpendTheFreeDrawThenTicketsThenIngots) {
    struct Case {
        int kind, count, tickets;
        std::int64_t diamond;
        int ticketsLeft;
        std::int64_t diamondLeft;
    } cases[] = {
        {0, 1, 0, 0, 0, 0},        // the free normal draw
        {0, 10, 9, 0, 0, 0},       // free + nine tickets
        {1, 10, 5, 1000, 0, 200},  // free + five tickets + four at 200
    };
    for (const Case& c : cases) {
        auto client = Player([&](SavedPlayer& me) {
            me.hero->firstRichCall = 1;  // past the tutorial's free hero
            me.user->diamond = c.diamond;
            // Item 13 is the ticket of pool 0 and item 14 that of pool 1.
            PutProp(me, c.kind == 0 ? 13 : 14, c.tickets);
        });
        auto call = AskOk(*client, MsgCallHero{.kind = c.kind, .count = c.count});
        ASSERT_TRUE(call) << c.kind << "/" << c.count;
        EXPECT_EQ(call->items.size(), static_cast<std::size_t>(c.count));
        for (const auto& d : call->items) EXPECT_TRUE(d->kind == 0 || d->kind == 2);
        // In the third case one free draw and five tickets cover six of ten; the other four cost
        // 800 of the 1000 ingots.
        EXPECT_EQ(call->user->diamond, c.diamondLeft);
        EXPECT_EQ(Count(Saved(), c.kind == 0 ? 13 : 14), c.ticketsLeft);
    }
}

TEST_F(HeroControllerTest, SummonRefusalsChangeNothing) {
    auto client = Player([](SavedPlayer& me) {
        me.hero->firstRichCall = 1;
        // A time far in the future, so the premium pool has no free draw to offer.
        me.hero->richFreeAt = 1LL << 50;
        // One ingot short: eight tickets leave two premium draws to pay at 200 each. The normal
        // pool does not take ingots for its missing ticket.
        me.user->diamond = 399;
        PutProp(me, 13, 8);
        PutProp(me, 14, 8);
    });
    ExpectRefused(*client, MsgCallHero{.kind = 0, .count = 10},
                  "one normal ticket short after the free draw");
    ExpectRefused(*client, MsgCallHero{.kind = 1, .count = 10}, "two premium tickets short, 400 ingots");
    ExpectRefused(*client, MsgCallHero{.kind = 2, .count = 1}, "no such pool");
    // The free draw and eight tickets would cover three, so it is the count that is refused; 1 and
    // 10 are the ones accepted above.
    ExpectRefused(*client, MsgCallHero{.kind = 0, .count = 3}, "no such count");
}

}  // namespace
}  // namespace localserver::test
