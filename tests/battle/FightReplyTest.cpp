// The fight page's end messages against a scripted game server: a won fight reports once and hands
// the reply to the result page with the player record from before it; a refused end message, or
// one left unanswered for 10 s, ends the fight as lost instead of waiting for ever.

#include "BattlePages.h"
#include "battle/PageFight.h"
#include "battle/rules/SampleFight.h"
#include "framework/UniHelper.h"

namespace scripts::battle_test {
namespace {

// Builds three heroes from a seed and multiplies each one's attack and health in place. Round
// gives its own side 6 and the foes 1/6, so both values are scaled 36 times further apart than the
// samples start, which leaves the outcome of the fight in no doubt.
Refs<DBUserHero> Side(std::uint64_t seed, int idBase, float strength) {
    Refs<DBUserHero> side = battle::SampleLineup(seed, 3, idBase);
    for (auto& h : side) {
        h->att *= strength;
        h->hp *= strength;
    }
    return side;
}

class FightReplyTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        UniHelper::Seed(2);
        UniPage::Register<PageFight>();
        config.setupFight->heroBaseSpeed = 1.5f;
        config.setupFight->roundHeroDie = 1;
        config.setupFight->roundFinishTime = 60;
        UniBus::On<BusEventType::EventEndFight>(life, [this](bool win) { ends.push_back(win); });
        UniBus::On<BusEventType::EventUpdateMyInfo>(life, [this] { ++updates; });
        // The hooks are reached through a global accessor, so leftovers from another test are
        // cleared before showWin is set. TearDown clears them again because the lambda captures
        // this fixture, which is about to be destroyed.
        FightResultCalls::Get() = {};
        FightResultCalls::Get().showWin = [this](const Refs<DropItem>& items, const DamageReport& report,
                                                 int star, const Ref<DBUser>& old) {
            // The fight's own clock and buttons, still drawn under the result or not.
            engine::Node fight = UniPage::GetPage<PageFight>();
            const bool hud = fight && (fight.FindChild("timePlate").ActiveSelf() ||
                                       fight.FindChild("_btnPaush@").ActiveSelf());
            // A missing old record is stored as level -1, which no expected level can match by
            // accident.
            shown.push_back(
                {static_cast<int>(items.size()), star, old ? old->level : -1, report.heroTotalDamage, hud});
            // Quits at once in place of a player who closes the result. The win test waits for the
            // end event that follows, so without this post it would run out its wait.
            UniBus::Post<BusEventType::EventQuitFight>();
        };
    }
    void TearDown() override {
        FightResultCalls::Get() = {};
        PageFixture::TearDown();
    }
    PageFight* Round(float strength) {
        PageFight* page = Open<PageFight>();
        MsgStartRoundFight r;
        r.roundId = 12;
        r.heros = Side(1, 100, strength);
        r.monsters = Side(2, 200, 1 / strength);
        r.round = std::make_shared<DBRound>();
        r.round->id = 12;
        r.map = std::make_shared<DBMap>();
        r.map->imgName = "bg";
        page->InitRound(r);
        return page;
    }

    struct Shown {
        int items, star, oldLevel;
        float damage;
        bool hud;
    };
    Lifetime life;
    std::vector<bool> ends;
    std::vector<Shown> shown;
    int updates = 0;
};

TEST_F(FightReplyTest, AWonRoundReportsOnceAndHandsTheReplyOn) {
    PageFight* page = Round(6);
    Ref<MsgEndRoundFight> sent = Next<MsgEndRoundFight>();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->roundId, 12);
    EXPECT_EQ(sent->star, 3);  // nobody fell, well within the time
    EXPECT_EQ(sent->time, page->time);
    EXPECT_EQ(sent->totalDamage, battle::ReportedDamage(page->report.heroTotalDamage));
    EXPECT_EQ(page->endMessages, 1);
    MsgEndRoundFight reply;
    // A copy, not the shared record: raising the level on config.me itself would make the old
    // level read 21 as well, and the check for 20 below would prove nothing.
    reply.user = std::make_shared<DBUser>(*config.me);
    reply.user->level = 21;
    reply.items.push_back(std::make_shared<DropItem>(MakeDrop(DBProp{}, 3)));
    Answer(reply);
    engine.Run(2.0);
    EXPECT_TRUE(RunUntil([this] { return !ends.empty(); }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].items, 1);
    EXPECT_EQ(shown[0].star, 3);
    EXPECT_EQ(shown[0].oldLevel, 20) << "the record from before the reply";
    EXPECT_GT(shown[0].damage, 0);
    EXPECT_FALSE(shown[0].hud) << "the result stands alone over the battlefield";
    EXPECT_EQ(config.me->level, 21);
    EXPECT_EQ(updates, 1);
    // Another second gives a repeated end event time to arrive. The whole list is compared, so a
    // second entry would fail as surely as a wrong one.
    engine.Run(1.0);
    EXPECT_EQ(ends, std::vector<bool>{true});
}

TEST_F(FightReplyTest, ARefusedEndMessageEndsTheFightAsLost) {
    Round(6);
    ASSERT_NE(Next<MsgEndRoundFight>(), nullptr);
    Refuse<MsgEndRoundFight>();
    // The win hook must stay silent here, although the fight itself was won: only the reply
    // decides whether there is a result to show.
    engine.Run(1.5);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ends, std::vector<bool>{false});
}

TEST_F(FightReplyTest, AnUnansweredEndMessageEndsTheFightAfterTenSeconds) {
    PageFight* page = Round(6);
    while (page->endMessages == 0) engine.Step(1.0 / 60);
    // The loop above advances one frame at a time, so this reading lies within a sixtieth of a
    // second of the sending and the ten seconds can be measured from it.
    const double sentAt = engine.Time().time;
    // Takes the message and leaves it unanswered; the loop that follows gives up after 30 s, so a
    // fight that never ends fails the test rather than hanging it.
    ASSERT_NE(Next<MsgEndRoundFight>(), nullptr);
    while (ends.empty() && engine.Time().time - sentAt < 30) engine.Step(1.0 / 60);
    ASSERT_EQ(ends, std::vector<bool>{false});
    // Ten seconds of waiting, then the curtain closes.
    const double waited = engine.Time().time - sentAt;
    EXPECT_GE(waited, 10.0);
    // The second and a half above ten leaves room for the curtain, as in the refused case, which
    // also gets 1.5 s to end.
    EXPECT_LE(waited, 11.5);
}

}  // namespace
}  // namespace scripts::battle_test
