// The fight page on its real template, with the battlefield and seeded line-ups: every fight kind
// sets up, fights to an outcome and leaves, reporting once and leaving no node behind; the quit
// step runs once; the money and experience trials end by their own rules; stars, the tally and
// the merchant's goal follow their reckonings. With VELKOR_SHOTS set to a folder, a campaign
// fight at double speed is drawn there frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <glm/matrix.hpp>

#include "../framework/NetTestSupport.h"
#include "../support/OffscreenPainter.h"
#include "../support/PackedAssets.h"
#include "FightShots.h"
#include "battle/MapFight.h"
#include "battle/PageFight.h"
#include "battle/rules/DamageReport.h"
#include "battle/rules/FighterBars.h"
#include "battle/rules/FigureSpread.h"
#include "battle/rules/FloatingNumbers.h"
#include "battle/rules/SampleFight.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Scene.h"
#include "engine/ui/SkeletonView.h"
#include "framework/UniHelper.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/Owner.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/notice/PageFlyNotify.h"

namespace scripts {
namespace {

using battle::RoleGroup;

using testing_support::PackedAssets;

// A side of `count` sample heroes whose numbers are scaled, so a fight's outcome is certain.
Refs<DBUserHero> Side(std::uint64_t seed, int count, int idBase, float strength) {
    Refs<DBUserHero> side = battle::SampleLineup(seed, count, idBase);
    for (auto& h : side) {
        h->att *= strength;
        h->hp *= strength;
    }
    return side;
}

class FightPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        UniHelper::Seed(1);
        UniPage::Register<PageFight>();
        services.loadTemplate = [](std::string_view path, engine::Node parent) {
            return UniAsset::LoadPrefab(path, parent);
        };
        UniBus::On<BusEventType::EventEndFight>(life, [this](bool win) {
            ++ends;
            lastOutcome = win;
        });
        config.setupFight = std::make_shared<DBSetupFight>();
        config.setupFight->heroBaseSpeed = 1.5f;
        config.setupFight->attAddPower = 20;
        config.setupFight->behitAddPower = 20;
        config.setupFight->roundHeroDie = 1;
        config.setupFight->roundFinishTime = 60;
        config.setupTrial = std::make_shared<DBSetupTrial>();
        config.setupTrial->trialMoneyTime = 8;
        config.setupTrial->trialExpWave = 2;
        config.setupHero = std::make_shared<DBSetupHero>();
        config.me = std::make_shared<DBUser>();
        config.me->id = 7;
        FightResultCalls::Get() = {};
        FightResultCalls::Get().showLose = [this](const DamageReport&) {
            ++losses;
            UniBus::Post<BusEventType::EventQuitFight>();
        };
        baseline = engine.GetWorld().LiveNodes();
        baseTimers = engine.GetTimers().Count();
    }
    void TearDown() override { FightResultCalls::Get() = {}; }

    PageFight* Open() {
        PageFight* page = UniPage::Show<PageFight>(true);
        EXPECT_NE(page, nullptr);
        return page;
    }
    // A round of one hero against one monster, a frame in: both have just begun to run in.
    PageFight* OpenRunningIn() {
        PageFight* page = Open();
        MsgStartRoundFight r;
        r.heros = Side(31, 1, 100, 1);
        r.monsters = Side(32, 1, 200, 1);
        page->InitRound(r);
        engine.Step(1.0 / 60);
        return page;
    }
    // Runs until the page is gone, at most `seconds`.
    bool RunToEnd(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            engine.Step(1.0 / 60);
            if (!UniPage::GetPage<PageFight>() && ends > 0) {
                engine.Run(0.5);
                return true;
            }
        }
        return false;
    }

    net_test::LogLines log;
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node canvas = engine::Canvas::Create();
    UniBus bus;
    Lifetime life;
    PageServices services;
    UniAssetState assets{UniAssetSettings{.dataFolder = PackedAssets()}};
    Config config;
    int ends = 0;
    int losses = 0;
    bool lastOutcome = true;
    std::size_t baseline = 0;
    std::size_t baseTimers = 0;
};

TEST_F(FightPageTest, TheTemplateBindsEverything) {
    PageFight* page = Open();
    ASSERT_NE(page, nullptr);
    const auto faults = AuditPage(*page);
    EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
}

// Without a game server every end message is unsent: the page then quits at once with the outcome
// false, so each kind shows that its whole road ends once and leaves nothing behind.
TEST_F(FightPageTest, EveryKindFightsToAnEndReportsOnceAndLeavesNothing) {
    struct Case {
        const char* name;
        std::function<void(PageFight&, const Refs<DBUserHero>&, const Refs<DBUserHero>&)> init;
        FightKind kind;
    };
    const std::vector<Case> cases = {
        {"round",
         [](PageFight& p, auto& own, auto& foe) {
             MsgStartRoundFight r;
             r.heros = own;
             r.monsters = foe;
             r.round = std::make_shared<DBRound>();
             r.round->id = 11;
             r.round->name = "黄巾之乱";
             r.map = std::make_shared<DBMap>();
             r.map->imgName = "bg";
             p.InitRound(r);
         },
         FightKind::关卡},
        {"tower",
         [](PageFight& p, auto& own, auto& foe) {
             MsgTowerStartFight r;
             r.heros = own;
             r.monsters = foe;
             r.tower = std::make_shared<DBTower>();
             r.tower->level = 3;
             p.InitTower(r);
         },
         FightKind::镇龙塔},
        {"boss trial",
         [](PageFight& p, auto& own, auto& foe) {
             MsgStartTrialBoss r;
             r.heros = own;
             r.boss = foe[0];
             p.InitTrialBoss(r);
         },
         FightKind::boss活动},
        {"alliance boss",
         [](PageFight& p, auto& own, auto& foe) {
             MsgStartGuildBossFight r;
             r.heros = own;
             r.monster = foe[0];
             p.InitGuildBoss(r);
         },
         FightKind::联盟boss},
        {"arena",
         [](PageFight& p, auto& own, auto& foe) {
             MsgStartPVPFight r;
             r.heros = own;
             r.enemys = foe;
             r.targetId = 5;
             p.InitPVP(r);
         },
         FightKind::pvp},
        {"world monster",
         [](PageFight& p, auto& own, auto& foe) {
             MsgWorldStartFight r;
             r.heros = own;
             r.monsters = foe;
             p.InitWorldFight(r, false, 9);
         },
         FightKind::世界怪物},
        {"world boss",
         [](PageFight& p, auto& own, auto& foe) {
             MsgWorldStartFight r;
             r.heros = own;
             r.monsters = foe;
             p.InitWorldFight(r, true, 9);
         },
         FightKind::世界Boss},
        {"world player",
         [](PageFight& p, auto& own, auto& foe) {
             MsgWorldStartPVP r;
             r.heros = own;
             r.targetHeros = foe;
             p.InitWorldPVPFight(r, 4);
         },
         FightKind::世界玩家},
    };
    std::uint64_t seed = 1;
    for (const Case& c : cases) {
        for (bool win : {true, false}) {
            ends = 0;
            losses = 0;
            PageFight* page = Open();
            ASSERT_NE(page, nullptr) << c.name;
            c.init(*page, Side(seed, 3, 100, win ? 20.0f : 0.05f),
                   Side(seed + 50, 3, 200, win ? 0.05f : 20.0f));
            ++seed;
            EXPECT_EQ(page->fightKind, c.kind) << c.name;
            ASSERT_TRUE(RunToEnd(240)) << c.name << (win ? " won" : " lost");
            EXPECT_EQ(ends, 1) << c.name;
            EXPECT_FALSE(lastOutcome) << c.name << ": the end message went nowhere";
            // An arena loss waits for the reply of MsgPVPLose; unsent, it quits at once.
            EXPECT_EQ(losses, win || c.kind == FightKind::pvp ? 0 : 1) << c.name;
            EXPECT_EQ(MapFight::Current(), nullptr) << c.name;
            EXPECT_FLOAT_EQ(engine.TimeScale(), 1.0f) << c.name;
        }
    }
    engine.Run(1.0);
    EXPECT_LE(engine.GetWorld().LiveNodes(), baseline + 2) << "nodes left behind";
    EXPECT_LE(engine.GetTimers().Count(), baseTimers) << "timers left behind";
}

TEST_F(FightPageTest, ASecondInitAndASecondQuitDoNothing) {
    PageFight* page = Open();
    MsgTowerStartFight r;
    r.heros = Side(3, 2, 100, 1);
    r.monsters = Side(4, 2, 200, 1);
    r.tower = std::make_shared<DBTower>();
    r.tower->level = 1;
    page->InitTower(r);
    MapFight* first = MapFight::Current();
    page->InitTower(r);
    EXPECT_EQ(MapFight::Current(), first);
    engine.Run(3);
    UniBus::Post<BusEventType::EventQuitFight>();
    UniBus::Post<BusEventType::EventQuitFight>();
    ASSERT_TRUE(RunToEnd(10));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(lastOutcome);
}

TEST_F(FightPageTest, AnEmptyEnemyLineupReturnsToTheModePage) {
    PageFight* page = Open();
    MsgStartTrialExp r;
    r.heros = Side(3, 2, 100, 1);
    page->InitTrialExp(r);
    EXPECT_EQ(ends, 0) << "the mode page hides itself after Init; it is told later";
    engine.Run(0.5);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(UniPage::GetPage<PageFight>());
    EXPECT_EQ(MapFight::Current(), nullptr);
}

TEST_F(FightPageTest, TheMoneyTrialEndsWhenItsTimeIsUp) {
    PageFight* page = Open();
    MsgStartTrialMoney r;
    r.heros = Side(3, 2, 100, 0.05f);
    for (auto& h : r.heros) h->hp = 1e9f;
    r.monster = Side(4, 1, 200, 1)[0];
    r.monster->hp = 1e9f;
    r.monster->att = 1;
    page->InitTrialMoney(r);
    int decidedAt = -1;
    for (int i = 0; i < 60 * 30 && decidedAt < 0; ++i) {
        engine.Step(1.0 / 60);
        if (page->decided) decidedAt = page->time;
    }
    EXPECT_EQ(decidedAt, 8);
    EXPECT_TRUE(RunToEnd(20));
}

// The pile tells how long the merchant has been robbed when each coin lands, about 2 s after
// it was thrown.
TEST_F(FightPageTest, TheMoneyPileIsChosenWhenACoinLands) {
    config.setupTrial->trialMoneyTime = 12;  // a picture every two seconds
    PageFight* page = Open();
    MsgStartTrialMoney r;
    r.heros = Side(3, 2, 100, 0.05f);
    r.monster = Side(4, 1, 200, 1)[0];
    r.monster->hp = 1e9f;
    r.monster->att = 1;  // the weak line-up must outlive the robbery
    page->InitTrialMoney(r);
    for (int i = 0; i < 60 * 10 && page->time < 1; ++i) engine.Step(1.0 / 60);
    ASSERT_EQ(page->time, 1);
    engine.Run(0.5);  // half way between two ticks
    Role* merchant = nullptr;
    for (Role* role : page->mapFight->Roles())
        if (role->group() == RoleGroup::敌方) merchant = role;
    ASSERT_NE(merchant, nullptr);
    page->time = 6;  // money3 when thrown
    UniBus::Post<BusEventType::EventDropItem>(merchant);
    engine.Run(2.1);  // two ticks later it has landed, as has every coin thrown before it
    ASSERT_EQ(page->time, 8);
    EXPECT_EQ(UniTransform::GetImageName(page->GetNode().Find("_ImgMoney")), "pages/PageFight/res/money4");
}

// The boss panel rounds the boss's HP to the nearest integer, halves to even.
TEST_F(FightPageTest, TheBossPanelRoundsItsHitPoints) {
    PageFight* page = Open();
    MsgStartTrialBoss r;
    r.heros = Side(3, 2, 100, 1);
    r.boss = Side(4, 1, 200, 1)[0];
    r.boss->hp = 1001.5f;
    page->InitTrialBoss(r);
    EXPECT_EQ(UniTransform::GetText(page->GetNode().Find("_groupBoss/_txtHp")), "1002/1002(100%)");
}

// A notice that comes in mid-fight slides along its strip under the timer, clear of the boss's
// health panel.
TEST_F(FightPageTest, TheBossPanelHangsUnderTheNoticeStrip) {
    PageFight* page = Open();
    MsgStartTrialBoss r;
    r.heros = Side(3, 2, 100, 1);
    r.boss = Side(4, 1, 200, 1)[0];
    page->InitTrialBoss(r);
    PageFlyNotify::Notify("镇龙塔每日开放");
    ASSERT_NE(PageFlyNotify::instance, nullptr);
    const engine::Node strip = PageFlyNotify::instance->GetNode().Find("strip");
    const engine::Node panel = page->GetNode().Find("_groupBoss");
    ASSERT_TRUE(strip && panel.ActiveInHierarchy());
    glm::vec2 s[4], p[4];
    strip.WorldCorners(s);
    panel.WorldCorners(p);
    const auto [stripLow, stripHigh] = std::minmax({s[0].y, s[1].y, s[2].y, s[3].y});
    const float panelTop = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    EXPECT_GT(stripHigh, panelTop) << "the strip stands over the panel";
    EXPECT_LE(panelTop, stripLow) << "the panel reaches into the strip";
    PageFlyNotify::instance = nullptr;
}

// Numbers on a boss that many heroes strike stack up toward the top of the canvas, and stop short
// of the boss's health panel hung under its top band rather than rising behind it.
TEST_F(FightPageTest, NumbersOnABossRiseNoHigherThanTheFootOfItsPanel) {
    PageFight* page = Open();
    MsgWorldStartFight r;
    r.heros = Side(5, 5, 100, 1);
    r.monsters = {Side(6, 1, 200, 40)[0]};
    page->InitWorldFight(r, true, 9);
    const engine::Node info = page->GetNode().Find("groupInfo");
    const engine::Node panel = page->GetNode().Find("_groupBoss");
    ASSERT_TRUE(info && panel.ActiveInHierarchy());
    glm::vec2 c[4];
    panel.WorldCorners(c);
    const float foot = (glm::inverse(info.WorldMatrix()) * glm::vec3(c[0], 1)).y;
    float highest = -1000;
    for (int i = 0; i < 60 * 20 && !page->decided; ++i) {
        engine.Step(1.0 / 60);
        for (engine::Node n : info.Children())
            if (n.Name() == "txtDamage" && n.ActiveSelf())
                highest = std::max(highest, n.Position().y + 20 * n.Scale().y / 0.7f);
    }
    EXPECT_GT(highest, foot - 120) << "the numbers reached up toward the panel";
    EXPECT_LE(highest, foot) << "a number rose behind the panel";
}

// A fighter hit as it runs in carries its number along: the number keeps its place over the
// figure, rising, instead of staying where the blow fell while the figure runs on.
TEST_F(FightPageTest, ANumberRidesWithItsFighterAsItRunsOn) {
    PageFight* page = OpenRunningIn();
    MapFight* map = MapFight::Current();
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->Roles().empty());
    Role* runner = map->Roles().front();
    const battle::Fighter* f = runner->F();
    ASSERT_NE(f, nullptr);
    const engine::Node info = page->GetNode().Find("groupInfo");
    ASSERT_TRUE(info);
    map->ShowDamageNumber(*f, false, -123);
    ASSERT_GT(info.ChildCount(), 0u);
    const engine::Node number = info.Child(info.ChildCount() - 1);
    ASSERT_EQ(number.Name(), "txtDamage");
    const auto feet = [&] { return engine::Camera::WorldToCanvas(runner->DrawnPos()); };
    const glm::vec2 fromFeet = glm::vec2(number.Position()) - feet();
    const glm::vec2 startFeet = feet();
    for (int i = 0; i < 24; ++i) {
        engine.Step(1.0 / 60);
        const glm::vec2 off = glm::vec2(number.Position()) - feet();
        EXPECT_NEAR(off.x, fromFeet.x, 0.5f) << "frame " << i;
        // It rises over its fighter, never sinking toward it.
        EXPECT_GE(off.y, fromFeet.y - 0.5f) << "frame " << i;
        EXPECT_LE(off.y, fromFeet.y + battle::kNumberRise + 0.5f) << "frame " << i;
    }
    EXPECT_GT(std::abs(feet().x - startFeet.x), 30) << "the fighter ran in meanwhile";
}

// A number rides with its fighter, so the bodies it keeps off are where the others will stand by
// that fighter: while two foes run in toward each other, the box a number on the one keeps off
// lies, from where it stands now, where the other's will once both have arrived.
TEST_F(FightPageTest, TheBodiesANumberKeepsOffAreWhereTheOthersWillStandByItsFighter) {
    OpenRunningIn();
    MapFight* map = MapFight::Current();
    ASSERT_NE(map, nullptr);
    const std::vector<Role*> roles = map->Roles();
    ASSERT_EQ(roles.size(), 2u);
    Role* foe = roles[0]->group() == RoleGroup::友方 ? roles[1] : roles[0];
    Role* hero = foe == roles[0] ? roles[1] : roles[0];
    ASSERT_TRUE(map->Sim().Heading(foe->uid) && map->Sim().Heading(hero->uid)) << "both run in";
    // The middle of the hero's box, from the foe's feet.
    const auto seen = [&] {
        const std::vector<battle::NumberBox> boxes = map->BodyBoxes(foe->uid);
        EXPECT_EQ(boxes.size(), 1u);
        const float middle = boxes.empty() ? 0 : (boxes[0].min.x + boxes[0].max.x) / 2;
        return middle - engine::Camera::WorldToCanvas(foe->DrawnPos()).x;
    };
    const float running = seen();
    const float apartNow =
        engine::Camera::WorldToCanvas(hero->DrawnPos()).x - engine::Camera::WorldToCanvas(foe->DrawnPos()).x;
    for (int i = 0; i < 600 && (map->Sim().Heading(foe->uid) || map->Sim().Heading(hero->uid)); ++i)
        engine.Step(1.0 / 60);
    ASSERT_FALSE(map->Sim().Heading(foe->uid) || map->Sim().Heading(hero->uid)) << "both arrived";
    const float arrived = seen();
    EXPECT_GT(std::abs(arrived - apartNow), 30) << "they came nearer meanwhile";
    EXPECT_NEAR(running, arrived, 2.0f);
}

// What a buff draws round a figure, such as a block of ice, is part of the body that numbers keep
// off: the box of a frozen figure reaches as wide as its ice.
TEST_F(FightPageTest, NumbersKeepOffTheIceRoundAFrozenFigure) {
    PageFight* page = Open();
    MsgWorldStartFight r;
    r.heros = Side(5, 1, 100, 1);
    r.monsters = {Side(6, 1, 200, 1)[0]};
    page->InitWorldFight(r, false, 9);
    engine.Run(0.1);
    MapFight* map = MapFight::Current();
    ASSERT_NE(map, nullptr);
    const std::vector<Role*> roles = map->Roles();
    ASSERT_EQ(roles.size(), 2u);
    Role* hero = roles[0]->group() == RoleGroup::友方 ? roles[0] : roles[1];
    Role* foe = hero == roles[0] ? roles[1] : roles[0];
    // The widest box the foe's numbers keep off: the hero's.
    const auto widest = [&] {
        float wide = 0;
        for (const battle::NumberBox& b : map->BodyBoxes(foe->uid)) wide = std::max(wide, b.max.x - b.min.x);
        return wide;
    };
    const float bare = widest();
    ASSERT_GT(bare, 0);
    engine::Node ice = engine::Node::Create("buffEffect", hero->GetNode());
    auto* spine = ice.Add<UniSpine>();
    spine->Load(AnimationKind::状态, "freeze", 0.8f, true);
    spine->Play(SpineAction::状态, true);
    engine.Step(1.0 / 60);
    const engine::SkeletonView* look = spine->skeletonAnimation();
    ASSERT_TRUE(look && look->PosedBox());
    const float iceWide = (look->PosedBox()->max.x - look->PosedBox()->min.x) * 0.8f * 100;
    ASSERT_GT(iceWide, bare) << "the ice is wider than the body";
    EXPECT_NEAR(widest(), iceWide, 2.0f);
}

// An experience trial's opening: two heroes and the lord in slot 6, and the monsters its waves
// are made of, each scaled by the strength given for it.
MsgStartTrialExp TrialExp(float heroes, float lord, float monsters) {
    MsgStartTrialExp r;
    r.heros = Side(3, 2, 100, heroes);
    auto placed = Side(9, 1, 300, lord)[0];
    placed->pos = 6;
    r.heros.push_back(placed);
    r.monsters = Side(4, 2, 200, monsters);
    return r;
}

TEST_F(FightPageTest, TheExperienceTrialSendsTenAssassinsAWave) {
    PageFight* page = Open();
    page->InitTrialExp(TrialExp(8, 8, 0.1f));
    engine.Run(0.1);
    std::vector<int> ids, slots;
    for (const battle::Fighter* f : MapFight::Current()->Sim().Fighters())
        if (f->group == RoleGroup::敌方) {
            ids.push_back(f->hero->id);
            slots.push_back(f->hero->pos);
        }
    EXPECT_EQ(ids, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
    const battle::Fighter* placedLord = nullptr;
    for (const battle::Fighter* f : MapFight::Current()->Sim().Fighters())
        if (f->hero->pos == 6) placedLord = f;
    ASSERT_NE(placedLord, nullptr);
    EXPECT_EQ(placedLord->pos, glm::vec2(0, -2));
    int maxWave = 0;
    for (int i = 0; i < 60 * 200 && !page->decided; ++i) {
        engine.Step(1.0 / 60);
        maxWave = std::max(maxWave, page->wave);
    }
    EXPECT_TRUE(page->decided);
    EXPECT_EQ(maxWave, 3);  // two waves fought, then the win
    EXPECT_TRUE(RunToEnd(30));
}

// What one experience trial came to, and how its figures were drawn on the way.
struct TrialRun {
    float heroTotal = 0, enemyTotal = 0;
    std::vector<float> dealt;
    std::vector<std::pair<int, glm::vec2>> last;  // the living fighters' field places at the end
    int wave = 0;
    bool decided = false;
    float farthest = 0;   // the most a figure was drawn from its place
    int covering = 0;     // frames times pairs of one side whose figures were drawn nearly as one
    int barsMeeting = 0;  // frames times pairs of fighters whose shown bars lay on each other
    int listedTwice = 0;  // frames times bars or bodies that numbers keep off listed twice over
    int unlisted = 0;     // frames that listed fewer such boxes than bars were shown
};

// The same fight with a fresh engine each time, so that the clock and the chance run alike.
class TrialRunner : public FightPageTest {
public:
    TrialRunner() { SetUp(); }
    ~TrialRunner() override { TearDown(); }
    void TestBody() override {}

    TrialRun Run(bool spread) {
        TrialRun out;
        PageFight* page = Open();
        page->InitTrialExp(TrialExp(2, 4, 0.6f));
        MapFight* map = MapFight::Current();
        map->SetSpread(spread);
        for (int i = 0; i < 60 * 240 && !page->decided; ++i) {
            engine.Step(1.0 / 60);
            const std::vector<Role*> roles = map->Roles();
            // The middle of a fighter's bars on the field, where they show (not hidden with their
            // figure behind figures in front).
            const auto bar = [](const Role* r) -> std::optional<glm::vec2> {
                if (!r->bar.ActiveSelf() || r->barHidden || !(r->F()->lessHp > 0)) return std::nullopt;
                return glm::vec2(r->GetNode().Position() + r->bar.Position()) +
                       glm::vec2(0, battle::kBarsOverFeet);
            };
            if (i % 10 == 0) {
                const auto twice = [&](const std::vector<battle::NumberBox>& boxes) {
                    for (std::size_t a = 0; a < boxes.size(); ++a)
                        for (std::size_t b = a + 1; b < boxes.size(); ++b)
                            if (glm::length(boxes[a].min - boxes[b].min) < 1e-3f &&
                                glm::length(boxes[a].max - boxes[b].max) < 1e-3f)
                                ++out.listedTwice;
                };
                const std::vector<battle::NumberBox> boxes = map->BarBoxes();
                twice(boxes);
                // Piled on one spot, two figures' bodies may well be one box.
                if (spread && !roles.empty()) twice(map->BodyBoxes(roles.front()->uid));
                const auto shown = std::count_if(roles.begin(), roles.end(),
                                                 [&](const Role* r) { return bar(r).has_value(); });
                if (boxes.size() < static_cast<std::size_t>(shown)) ++out.unlisted;
            }
            for (std::size_t a = 0; a < roles.size(); ++a) {
                const battle::Fighter* f = roles[a]->F();
                const glm::vec2 drawn = roles[a]->GetNode().Position();
                out.farthest = std::max(out.farthest, glm::length(drawn - f->pos));
                for (std::size_t b = a + 1; b < roles.size(); ++b) {
                    const auto ba = bar(roles[a]), bb = bar(roles[b]);
                    if (ba && bb && std::abs(ba->x - bb->x) < 2 * battle::kBarHalfWide &&
                        std::abs(ba->y - bb->y) < 2 * battle::kBarHalfHigh)
                        ++out.barsMeeting;
                    if (roles[b]->F()->group != f->group) continue;
                    const glm::vec2 d = drawn - glm::vec2(roles[b]->GetNode().Position());
                    if (std::abs(d.x) < 0.3f && std::abs(d.y) < 0.2f) ++out.covering;
                }
            }
        }
        out.heroTotal = page->report.heroTotalDamage;
        out.enemyTotal = page->report.EnemyTotalDamage;
        for (const DamageDetail& d : page->report.detail) out.dealt.push_back(d.damage);
        for (const battle::Fighter* f : map->Sim().Fighters()) out.last.emplace_back(f->uid, f->pos);
        out.wave = page->wave;
        out.decided = page->decided;
        return out;
    }
};

// Figures of one side crowding a foe are drawn apart, never far from their places, and the fight
// underneath runs exactly as it would with every figure on its place.
TEST(FightSpread, TheExperienceTrialsCrowdIsDrawnApartAndFightsTheSame) {
    TrialRun apart, piled;
    {
        TrialRunner runner;
        apart = runner.Run(true);
    }
    {
        TrialRunner runner;
        piled = runner.Run(false);
    }
    ASSERT_TRUE(piled.decided);
    EXPECT_EQ(apart.decided, piled.decided);
    EXPECT_EQ(apart.wave, piled.wave);
    EXPECT_EQ(apart.heroTotal, piled.heroTotal);
    EXPECT_EQ(apart.enemyTotal, piled.enemyTotal);
    EXPECT_EQ(apart.dealt, piled.dealt);
    EXPECT_EQ(apart.last, piled.last);
    EXPECT_GT(piled.heroTotal, 0);

    EXPECT_EQ(piled.farthest, 0);
    EXPECT_GT(apart.farthest, 0.1f) << "the crowd was spread";
    EXPECT_LE(apart.farthest, battle::kMostSpread + 1e-4f);
    EXPECT_GT(piled.covering, 0) << "the crowd gathers on one spot";
    EXPECT_LT(apart.covering, piled.covering / 4) << apart.covering << " of " << piled.covering;
    EXPECT_EQ(apart.barsMeeting, 0) << "bars lay on one another in the crowd";
    // A number weighs every bar alike: none is listed twice, whether or not the figures spread.
    for (const TrialRun* run : {&apart, &piled}) {
        EXPECT_EQ(run->listedTwice, 0);
        EXPECT_EQ(run->unlisted, 0);
    }
}

// Under the result's veil only shaded figures show: bars, buff rows and floating numbers go,
// and come back when the veil lifts.
TEST_F(FightPageTest, UnderTheResultsVeilOnlyShadedFiguresShow) {
    PageFight* page = Open();
    MsgStartRoundFight r;
    r.heros = Side(31, 5, 100, 1);
    r.monsters = Side(32, 5, 200, 1);
    page->InitRound(r);
    const engine::Node info = page->GetNode().Find("groupInfo");
    ASSERT_TRUE(info);
    auto numbersSeen = [&] {
        int n = 0;
        for (engine::Node child : info.Children())
            if (child.Name() == "txtDamage" && child.ActiveSelf()) ++n;
        return n;
    };
    for (int i = 0; i < 60 * 10 && numbersSeen() == 0; ++i) engine.Step(1.0 / 60);
    ASSERT_GT(numbersSeen(), 0) << "the fight is under way";
    MapFight* map = MapFight::Current();
    ASSERT_NE(map, nullptr);
    map->DimMap(0.62f);
    EXPECT_EQ(numbersSeen(), 0);
    ASSERT_FALSE(map->Roles().empty());
    for (Role* role : map->Roles()) {
        EXPECT_FALSE(role->bar.ActiveSelf()) << role->uid;
        EXPECT_FALSE(role->buffs.ActiveSelf()) << role->uid;
        ASSERT_NE(role->spine->skeletonAnimation(), nullptr);
        EXPECT_EQ(role->spine->skeletonAnimation()->Tint(), glm::vec4(0.62f, 0.62f, 0.62f, 1)) << role->uid;
    }
    map->DimMap(1);
    for (Role* role : map->Roles()) {
        EXPECT_TRUE(role->bar.ActiveSelf()) << role->uid;
        EXPECT_EQ(role->spine->skeletonAnimation()->Tint(), glm::vec4(1)) << role->uid;
    }
}

TEST_F(FightPageTest, NothingIsLoadedOnceTheFightRuns) {
    PageFight* page = Open();
    MsgStartRoundFight r;
    r.heros = Side(31, 5, 100, 1);
    r.monsters = Side(32, 5, 200, 1);
    r.map = std::make_shared<DBMap>();
    r.map->imgName = "lakes";
    page->InitRound(r);
    while (page->time < 1) engine.Step(1.0 / 60);
    const std::size_t loaded = UniAsset::Cache().Size();
    std::size_t most = loaded;
    for (int i = 0; i < 60 * 120 && !page->decided; ++i) {
        engine.Step(1.0 / 60);
        most = std::max(most, UniAsset::Cache().Size());
    }
    EXPECT_TRUE(page->decided);
    EXPECT_EQ(most, loaded);
}

TEST_F(FightPageTest, SpeedNeedsTheLevelOrVipAndIsKeptPerPlayer) {
    config.setup = std::make_shared<DBSetup>();
    config.setup->fastFightNeedLevel = 10;
    config.setup->fastFightNeedVip = 3;
    PageFight* page = Open();
    config.me->level = 1;
    page->GetClass().FindClick("ClickBtnSpeed")->call(*page, TouchEvent{});
    EXPECT_FLOAT_EQ(engine.TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(PageFight::GetFightSpeed(), 1.0f);
}

TEST(FightReckoning, StarsCountAtMostTheAllowedFallen) {
    struct Case {
        int heroes, alive, heroDie, time, finish, stars;
    } cases[] = {
        {5, 4, 1, 30, 60, 3},  // one fell, in time
        {5, 5, 1, 30, 60, 3},  // a flawless win earns the survival star too
        {5, 3, 1, 90, 60, 1},  // two fell, too slow
        {5, 5, 0, 61, 60, 2}, {5, 4, 0, 60, 60, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(battle::CountStars(c.heroes, c.alive, c.heroDie, c.time, c.finish), c.stars)
            << c.heroes << "/" << c.alive << "/" << c.time;
}

TEST(FightReckoning, TallyLinesAreKeptApartBySide) {
    DamageReport report;
    auto hero = std::make_shared<DBUserHero>();
    hero->id = 10;
    hero->pos = 2;
    auto twin = std::make_shared<DBUserHero>(*hero);  // an enemy with the same id and slot
    report.Add(RoleGroup::友方, hero, -100);
    report.Add(RoleGroup::敌方, twin, -30);
    report.Add(RoleGroup::友方, hero, -50);
    ASSERT_EQ(report.detail.size(), 2u);
    EXPECT_FLOAT_EQ(report.detail[0].damage, 150);
    EXPECT_FLOAT_EQ(report.detail[1].damage, 30);
    EXPECT_FLOAT_EQ(report.heroTotalDamage, 150);
    EXPECT_FLOAT_EQ(report.EnemyTotalDamage, 30);
    EXPECT_EQ(battle::ReportedDamage(2.5f), 2);
    EXPECT_EQ(battle::ReportedDamage(3.5f), 4);
}

TEST(FightReckoning, TheBossTextAndTheMoneyPileRound) {
    struct Text {
        float hp, full;
        const char* text;
    } texts[] = {
        {812.4f, 1000, "812/1000(81.24%)"},
        {2.5f, 4.5f, "2/4(55.56%)"},  // halves to even
        {3.5f, 1000.75f, "4/1001(0.35%)"},
        {5, 0, "5/0(0.00%)"},
    };
    for (const Text& t : texts) EXPECT_EQ(battle::BossHpText(t.hp, t.full), t.text) << t.hp;
    struct Pile {
        int time, limit, picture;
    } piles[] = {{0, 60, 0}, {30, 60, 3}, {59, 60, 5}, {60, 60, 5}, {120, 60, 5}, {-4, 60, 0}, {3, 0, 5}};
    for (const Pile& p : piles)
        EXPECT_EQ(battle::MoneyPile(p.time, p.limit), p.picture) << p.time << "/" << p.limit;
}

namespace {

bool NumbersApart(const battle::ShownNumber& a, const battle::ShownNumber& b) {
    return std::abs(a.at.x - b.at.x) >= a.halfWidth + b.halfWidth || std::abs(a.at.y - b.at.y) >= 36;
}

// The upper body of a figure whose feet stand at `feet` on the field, in the canvas's pixels.
battle::NumberBox UpperBodyBox(glm::vec2 feet) {
    const battle::BodyBox b = battle::UpperBody({feet});
    return {{b.left * 100, b.bottom * 100}, {b.right * 100, b.top * 100}};
}

bool ClearOf(const battle::ShownNumber& n, const battle::NumberBox& box) {
    // The number rises past the box while it is seen.
    return n.at.x + n.halfWidth <= box.min.x || n.at.x - n.halfWidth >= box.max.x ||
           n.at.y + 20 + battle::kNumberRise <= box.min.y || n.at.y - 20 >= box.max.y;
}

}  // namespace

TEST(FightReckoning, NumbersThatComeQuicklyStackInLanesClearOfEachOtherAndOfBars) {
    using K = battle::NumberKind;
    // Bursts as double speed gives them, 0.05 s apart: hits, heals and crits of different sizes on
    // one fighter, on fighters side by side or one behind the other, where the bars of a fighter
    // behind stand just over the first one's head.
    struct Burst {
        const char* name;
        std::vector<glm::vec2> heads;
        std::vector<battle::NumberBox> bars;
    } const bursts[] = {
        {"one fighter", {{300, 400}}, {}},
        {"two side by side", {{300, 400}, {480, 400}}, {}},
        {"three crowded", {{300, 400}, {300, 440}, {330, 420}}, {}},
        {"a bar just over the head", {{300, 400}}, {{{250, 470}, {354, 486}}}},
    };
    const K kinds[] = {K::Hit, K::Heal, K::Crit, K::Miss};
    for (const Burst& b : bursts) {
        std::vector<battle::ShownNumber> live;
        double now = 10;
        for (int i = 0; i < 9; ++i, now += 0.05) {
            const std::size_t who = static_cast<std::size_t>(i) % b.heads.size();
            // Crits and misses never join, so every one of them stays on screen.
            battle::PlaceNumber(
                live, {static_cast<int>(who), kinds[i % 2 ? 2 : 3], i % 2 ? 91234 : 0, b.heads[who]}, b.bars,
                now, i + 1);
        }
        ASSERT_EQ(live.size(), 9u) << b.name;
        for (std::size_t i = 0; i < live.size(); ++i) {
            for (std::size_t j = i + 1; j < live.size(); ++j)
                EXPECT_TRUE(NumbersApart(live[i], live[j])) << b.name << ": numbers " << i << " and " << j;
            for (const battle::NumberBox& box : b.bars)
                EXPECT_TRUE(ClearOf(live[i], box)) << b.name << ": " << i;
            EXPECT_GE(live[i].at.y, b.heads[static_cast<std::size_t>(live[i].target)].y)
                << "never under the head";
        }
    }
    // One fighter's numbers climb its lane, each a step over the last; heals rise beside the hits,
    // clear of them; once the others have faded a number begins over its fighter again.
    std::vector<battle::ShownNumber> live;
    const glm::vec2 head{300, 400};
    const auto at = [&](K kind, std::int64_t amount, double now, int key) {
        return battle::PlaceNumber(live, {1, kind, amount, head}, {}, now, key).at;
    };
    const glm::vec2 first = at(K::Crit, 950, 0, 1), second = at(K::Crit, 950, 0.05, 2);
    EXPECT_EQ(first.x, head.x);
    EXPECT_GT(first.y, head.y);
    EXPECT_EQ(second.x, first.x);
    EXPECT_GE(second.y, first.y + 36);
    const glm::vec2 heal = at(K::Heal, 2015, 0.1, 3);
    ASSERT_EQ(live.size(), 3u);
    EXPECT_GE(heal.x - live[2].halfWidth, first.x + live[0].halfWidth) << "heals keep apart";
    EXPECT_LT(heal.y, second.y) << "at the foot of its own lane, not stacked over the hits";
    EXPECT_EQ(at(K::Crit, 950, 2.0, 4), first);
    EXPECT_EQ(live.size(), 1u);
    // One that comes once the last has risen keeps clear of where that one now stands.
    const glm::vec2 later = at(K::Crit, 950, 2.5, 5);
    EXPECT_TRUE(later.x != first.x || later.y >= first.y + battle::kNumberRise + 50)
        << later.x << "," << later.y;
}

// A bar that reaches only into the air over or under a number's digits, at the top of its rise,
// does not push it off its fighter's head; one that reaches the digits does.
TEST(FightReckoning, ABarGrazingTheAirOverANumbersDigitsLeavesItOverItsHead) {
    using K = battle::NumberKind;
    const glm::vec2 head{0, 0};
    // Settled over the head a hit stands with its middle at 20 and rises 40: its box reaches 80.
    struct Case {
        const char* name;
        K kind;
        float barFoot;
        bool stays;
    } const cases[] = {
        {"a bar clear over the risen number", K::Hit, 82, true},
        {"a bar in the air over the digits", K::Hit, 78, true},
        {"a bar on the digits", K::Hit, 74, false},
        {"in a critical hit's taller air (its box reaches 92)", K::Crit, 89, true},
    };
    for (const Case& c : cases) {
        std::vector<battle::ShownNumber> live, plain;
        const battle::NumberBox bar{{-52, c.barFoot}, {52, c.barFoot + 16}};
        const glm::vec2 alone = battle::PlaceNumber(plain, {1, c.kind, 974, head}, {}, 0, 1).at;
        const glm::vec2 at = battle::PlaceNumber(live, {1, c.kind, 974, head}, {&bar, 1}, 0, 1).at;
        EXPECT_EQ(at == alone, c.stays) << c.name << " at " << at.x << "," << at.y;
    }
}

TEST(FightReckoning, ANumberKeepsOffTheUpperBodyOfAFigureJustBehindItsFighter) {
    // A fighter at (3, -2) is hit, once or twice in a row; another figure stands near it. World
    // units are a hundred canvas pixels here; the number begins just over the fighter's bars.
    using K = battle::NumberKind;
    const glm::vec2 feet{3, -2};
    const glm::vec2 head = feet * 100.0f + glm::vec2(0, 184);
    const battle::NumberBox screen{{-632, -352}, {632, 270}};
    struct Case {
        const char* name;
        std::optional<glm::vec2> other;
        K kind;
        int hits;
        bool moves;
    } const cases[] = {
        {"alone", std::nullopt, K::Hit, 1, false},
        {"another far aside", glm::vec2(5, -1.4f), K::Hit, 1, false},
        {"another in front", glm::vec2(3.2f, -2.6f), K::Hit, 1, false},
        {"just behind, a little to the right", glm::vec2(3.4f, -1.4f), K::Hit, 1, true},
        {"just behind, a little to the left", glm::vec2(2.6f, -1.5f), K::Hit, 1, true},
        {"right behind", glm::vec2(3, -1.4f), K::Hit, 1, true},
        {"right behind, a critical hit", glm::vec2(3, -1.4f), K::Crit, 1, true},
        {"just behind, a second hit stacked over the first", glm::vec2(3.4f, -1.4f), K::Crit, 2, false},
    };
    for (const Case& c : cases) {
        std::vector<battle::NumberBox> bodies;
        if (c.other) bodies.push_back(UpperBodyBox(*c.other));
        std::vector<battle::ShownNumber> live, plain;
        for (int i = 0; i < c.hits; ++i) {
            battle::PlaceNumber(live, {1, c.kind, 974, head}, {}, 0.05 * i, i + 1, screen, bodies);
            battle::PlaceNumber(plain, {1, c.kind, 974, head}, {}, 0.05 * i, i + 1, screen);
        }
        ASSERT_EQ(live.size(), static_cast<std::size_t>(c.hits)) << c.name;
        const battle::ShownNumber& n = live.back();
        EXPECT_EQ(n.at != plain.back().at, c.moves) << c.name;
        // Clear of it from where it comes in to where it has risen.
        for (const battle::NumberBox& body : bodies)
            EXPECT_TRUE(n.at.x + n.halfWidth <= body.min.x || n.at.x - n.halfWidth >= body.max.x ||
                        n.at.y + n.halfHeight + battle::kNumberRise <= body.min.y ||
                        n.at.y - n.halfHeight >= body.max.y)
                << c.name << " at " << n.at.x << "," << n.at.y;
        for (std::size_t i = 0; i + 1 < live.size(); ++i) EXPECT_TRUE(NumbersApart(live[i], n)) << c.name;
        // Still its own fighter's: over its head, not off to a side or high above.
        EXPECT_LE(std::abs(n.at.x - head.x), 1.5f * n.halfWidth) << c.name;
        EXPECT_GE(n.at.y, head.y) << c.name;
        EXPECT_LE(n.at.y, plain.back().at.y + 2 * 2 * n.halfHeight * 1.01f) << c.name;
    }
}

TEST(FightReckoning, WithAFigureRightBehindANumberStartsBesideItsFightersHead) {
    // The fighter's bars hang under its feet, for the figure right behind has its face over the
    // fighter's head: the number begins just over the head, by the other's chest.
    using K = battle::NumberKind;
    const glm::vec2 feet{3, -2};
    const glm::vec2 head = feet * 100.0f + glm::vec2(0, 176);
    const battle::NumberBox screen{{-632, -352}, {632, 270}};
    const float ownHalf = 30;
    for (const glm::vec2 other : {glm::vec2(3, -1.45f), glm::vec2(3.15f, -1.5f), glm::vec2(2.85f, -1.55f)})
        for (const K kind : {K::Hit, K::Crit, K::Miss}) {
            const battle::NumberBox body = UpperBodyBox(other);
            std::vector<battle::ShownNumber> live, plain;
            battle::PlaceNumber(live, {1, kind, 974, head, {}, battle::kNumberSeconds, 1, 1, ownHalf}, {}, 0,
                                1, screen, {&body, 1});
            battle::PlaceNumber(plain, {1, kind, 974, head}, {}, 0, 1, screen);
            const battle::ShownNumber& n = live.back();
            const std::string what =
                fmt::format("behind at {},{} kind {}", other.x, other.y, static_cast<int>(kind));
            // Clear of the other's body and of the room right over it, from where it comes in to
            // where it has risen,
            EXPECT_TRUE(n.at.x + n.halfWidth <= body.min.x || n.at.x - n.halfWidth >= body.max.x ||
                        n.at.y - n.halfHeight >= body.max.y + 60)
                << what << " at " << n.at.x << "," << n.at.y;
            // yet by its own fighter's head: no higher than over it, off its own body, and beside it.
            EXPECT_LE(n.at.y, plain.back().at.y + 1e-3f) << what;
            EXPECT_GE(n.at.y, head.y - 2 * n.halfHeight) << what;
            if (n.at.y - n.halfHeight < head.y - 1e-3f) {
                EXPECT_GE(std::abs(n.at.x - head.x), ownHalf + n.halfWidth - 1e-3f) << what;
            }
            EXPECT_LE(std::abs(n.at.x - head.x), ownHalf + n.halfWidth + 10) << what;
        }
}

// Round a fighter with one figure right behind and others beside, a number never sinks beside
// the head to face level, where it would lie over the neighbours' bodies, and never floats off.
TEST(FightReckoning, ANumberPushedOffTheRoomOverItsHeadStaysLevelWithItsHead) {
    using K = battle::NumberKind;
    const glm::vec2 feet{0, -2};
    const glm::vec2 head = feet * 100.0f + glm::vec2(0, 176);
    const battle::NumberBox screen{{-632, -352}, {632, 270}};
    const float ownHalf = 30;
    struct Case {
        const char* name;
        std::vector<glm::vec2> others;
    } const cases[] = {
        {"one right behind, one a little behind on each side",
         {{0, -1.45f}, {-0.95f, -1.3f}, {0.95f, -1.3f}}},
        {"one right behind, one further behind on each side", {{0, -1.45f}, {-0.8f, -1.0f}, {0.8f, -1.0f}}},
        {"one right behind, one further behind to the right", {{0, -1.45f}, {0.8f, -1.0f}}},
        {"one right behind, one further behind to the left", {{0.1f, -1.5f}, {-0.85f, -1.05f}}},
    };
    // A block of ice round a figure on each side, its foot level with the fighter's head.
    const std::vector<battle::NumberBox> ice = {{{-140, head.y}, {-45, head.y + 110}},
                                                {{45, head.y}, {140, head.y + 110}}};
    for (const Case& c : cases)
        for (const K kind : {K::Hit, K::Crit, K::Miss}) {
            std::vector<battle::NumberBox> bodies(ice);
            for (glm::vec2 o : c.others) bodies.push_back(UpperBodyBox(o));
            std::vector<battle::ShownNumber> live;
            battle::PlaceNumber(live, {1, kind, 983, head, {}, battle::kNumberSeconds, 1, 1, ownHalf}, {}, 0,
                                1, screen, bodies);
            const battle::ShownNumber& n = live.back();
            const std::string what =
                fmt::format("{}, kind {} at {},{}", c.name, static_cast<int>(kind), n.at.x, n.at.y);
            EXPECT_GE(n.at.y - n.halfHeight, head.y - 1e-3f) << what;
            EXPECT_LE(n.at.y - n.halfHeight, head.y + 2 * 2 * n.halfHeight * 1.01f) << what;
            EXPECT_LE(std::abs(n.at.x - head.x), ownHalf + n.halfWidth + 10) << what;
        }
}

// Where its own lane is only grazed, by the end of a bar, a number stays over its fighter's head
// rather than take a lane far aside, where it would read as another's.
TEST(FightReckoning, ANumberWhoseLaneIsOnlyGrazedStaysOverItsFighter) {
    using K = battle::NumberKind;
    const glm::vec2 head{0, 0};
    const battle::NumberBox screen{{-632, -352}, {632, 270}};
    const float ownHalf = 30;
    for (const K kind : {K::Hit, K::Miss}) {
        std::vector<battle::ShownNumber> probe;
        battle::PlaceNumber(probe, {1, kind, 983, head}, {}, 0, 1, screen);
        const float half = probe.back().halfWidth;
        // The end of a tall column of bars reaches two pixels into the lane on its right.
        const battle::NumberBox bars{{half - 2, -100}, {half + 100, 400}};
        std::vector<battle::ShownNumber> live;
        battle::PlaceNumber(live, {1, kind, 983, head, {}, battle::kNumberSeconds, 1 / 0.7f, 1, ownHalf},
                            {&bars, 1}, 0, 1, screen, {});
        const battle::ShownNumber& n = live.back();
        // Over the head, or just beside it.
        EXPECT_LE(std::abs(n.at.x - head.x), ownHalf + half + 10)
            << static_cast<int>(kind) << " at " << n.at.x;
        EXPECT_LE(n.at.y, probe.back().at.y + 1e-3f) << static_cast<int>(kind);
    }
}

// Under a boss's panel, which cuts its lane short, a number on the boss whose lane and level places
// beside its head are taken starts beside its head a little higher, not two lanes aside; never in
// the room over another figure's head, where it would read as that one's (as in a world boss fight,
// canvas pixels).
TEST(FightReckoning, ANumberWithItsLaneCutShortStartsBesideItsFightersHeadNotLanesAside) {
    using K = battle::NumberKind;
    const glm::vec2 head{70, -37};
    const float ownHalf = 45;
    const battle::NumberBox screen{{-632, -352}, {632, 152}};
    const std::vector<battle::NumberBox> bars = {{{-95, -34}, {9, -18}}, {{54, -73}, {86, -41}}};
    // A hero just left of the boss, and one in front of it.
    const std::vector<battle::NumberBox> bodies = {{{-88, -125}, {2, -44}}, {{-107, -217}, {-17, -138}}};
    const auto place = [&](const std::vector<battle::NumberBox>& others) {
        // A heal on the hero, risen, and the boss's last hit, just beside its head.
        std::vector<battle::ShownNumber> live = {{{-1, 15}, 42, 1.0, 1, 1, K::Heal, 511, -0.47, 20, 1.43f},
                                                 {{163, -17}, 54, 1.0, 2, 6, K::Hit, 4818, -0.02, 20, 1.43f}};
        battle::PlaceNumber(live, {6, K::Crit, 2653, head, {}, battle::kNumberSeconds, 1.43f, 1, ownHalf},
                            bars, 0, 3, screen, others);
        return live.back();
    };
    const battle::ShownNumber n = place(bodies);
    EXPECT_LE(std::abs(n.at.x - head.x), ownHalf + n.halfWidth + 10) << "beside the head, at " << n.at.x;
    EXPECT_GE(n.at.y, head.y);
    EXPECT_LE(n.at.y - n.halfHeight, head.y + 100) << "about a head's height over it";
    // A figure standing just right of the boss owns the room over its head: the number keeps out.
    const battle::NumberBox right{{140, -130}, {230, -60}};
    std::vector<battle::NumberBox> crowd = bodies;
    crowd.push_back(right);
    const battle::ShownNumber m = place(crowd);
    EXPECT_FALSE(m.at.x + m.halfWidth > right.min.x && m.at.x - m.halfWidth < right.max.x &&
                 m.at.y - m.halfHeight < right.max.y + 130 && m.at.y + m.halfHeight > right.max.y)
        << "over the head of the figure on the right, at " << m.at.x << "," << m.at.y;
}

TEST(FightReckoning, ANumberWithNoRoomByItsHeadInACrowdStandsOnItsOwnFightersBody) {
    // A soldier knocked down between two glaive-bearers takes a critical hit just after a hit:
    // the hit fills the steps over its head, the bearers' bars and bodies the places beside it.
    using K = battle::NumberKind;
    const glm::vec2 head{60, -97}, feet{60, -265};
    const float ownHalf = 45;
    const battle::NumberBox screen{{-632, -352}, {632, 270}};
    const std::vector<battle::NumberBox> bars = {{{98, -187}, {202, -171}}, {{134, -225}, {166, -193}},
                                                 {{-112, -101}, {-8, -85}}, {{298, -7}, {403, 9}},
                                                 {{334, 15}, {367, 47}},    {{97, 41}, {203, 57}}};
    const std::vector<battle::NumberBox> bodies = {{{172, -77}, {268, 4}},
                                                   {{-105, -189}, {-15, -111}},
                                                   {{302, -87}, {399, -6}},
                                                   {{104, -48}, {196, 31}}};
    const auto place = [&](const std::vector<battle::NumberBox>& others) {
        std::vector<battle::ShownNumber> live = {{{252, 92}, 42, 1.0, 1, 1, K::Heal, 511, -0.42, 20, 1.43f},
                                                 {{150, 92}, 15.3f, 1.0, 2, 1, K::Hit, 1, -0.23, 20, 1.43f},
                                                 {{60, -77}, 42, 1.0, 3, 7, K::Hit, 983, -0.13, 20, 1.43f}};
        battle::PlaceNumber(live,
                            {7, K::Crit, 4806, head, {}, battle::kNumberSeconds, 1.43f, 1, ownHalf, feet},
                            bars, 0, 4, screen, others);
        return live;
    };
    const std::vector<battle::ShownNumber> live = place(bodies);
    const battle::ShownNumber& n = live.back();
    EXPECT_LE(std::abs(n.at.x - head.x), ownHalf) << "over its own figure, at " << n.at.x;
    EXPECT_GE(n.at.y - n.halfHeight, feet.y);
    EXPECT_LE(n.at.y + n.halfHeight, head.y) << "by its body, not far over its head, at " << n.at.y;
    for (std::size_t i = 0; i + 1 < live.size(); ++i)
        EXPECT_FALSE(std::abs(live[i].at.x - n.at.x) < live[i].halfWidth + n.halfWidth &&
                     std::abs(live[i].at.y - n.at.y) < live[i].halfHeight + n.halfHeight)
            << "over the number " << live[i].amount;
    // With a figure standing right in front of it, the body is that one's more than its own: the
    // number does not stand there.
    std::vector<battle::NumberBox> crowd = bodies;
    crowd.push_back({{-40, -250}, {160, -110}});
    const battle::ShownNumber hidden = place(crowd).back();
    EXPECT_GT(hidden.at.y, head.y) << "on the body of the one in front, at " << hidden.at.y;
}

TEST(FightReckoning, NumbersOfACrowdUnderTheTopOfTheScreenSpreadSidewaysApart) {
    // Three fighters of the back row, their lanes cut short by the band along the top.
    using K = battle::NumberKind;
    const battle::NumberBox screen{{-632, -352}, {632, 270}};
    const glm::vec2 heads[] = {{0, 100}, {40, 110}, {-30, 105}};
    std::vector<battle::ShownNumber> live;
    double now = 10;
    for (int i = 0; i < 12; ++i, now += 0.05) {
        const std::size_t who = static_cast<std::size_t>(i) % std::size(heads);
        battle::PlaceNumber(live,
                            {static_cast<int>(who), i % 2 ? K::Crit : K::Miss, i % 2 ? 4144 : 0, heads[who]},
                            {}, now, i + 1, screen);
    }
    ASSERT_EQ(live.size(), 12u);
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_LE(live[i].at.y + live[i].halfHeight + battle::kNumberRise, screen.max.y + 1e-3f) << i;
        for (std::size_t j = i + 1; j < live.size(); ++j)
            EXPECT_TRUE(NumbersApart(live[i], live[j])) << "numbers " << i << " and " << j;
    }
}

// A number rides with its fighter while it is seen, and a fighter's move carries only its own
// numbers; it rises from wherever it has been carried, and a move never takes it past the top
// of the screen, nor pulls back one placed past an edge it moves away from.
TEST(FightReckoning, NumbersRideWithTheirOwnFightersAndRiseFromWhereTheyAreCarried) {
    using K = battle::NumberKind;
    std::vector<battle::ShownNumber> live;
    battle::NewNumber first{1, K::Hit, 120, {0, 100}};
    first.feet = {0, -70};
    battle::NewNumber other{2, K::Crit, 950, {400, 100}};
    other.feet = {400, -70};
    const glm::vec2 a = battle::PlaceNumber(live, first, {}, 0, 1).at;
    const glm::vec2 b = battle::PlaceNumber(live, other, {}, 0, 2).at;
    ASSERT_EQ(live.size(), 2u);
    // Fighter 1 runs 90 to the right and a little up; fighter 3 has no numbers; fighter 2 is not
    // given this frame and stays.
    const battle::FighterAt moved[] = {{1, {90, -60}}, {3, {-500, 0}}};
    battle::RideWithFighters(live, moved);
    EXPECT_EQ(live[0].at, a + glm::vec2(90, 10));
    EXPECT_EQ(live[1].at, b);
    // Standing still from then on, it stays where it was carried.
    battle::RideWithFighters(live, moved);
    EXPECT_EQ(live[0].at, a + glm::vec2(90, 10));
    // It rises only once it has come in, steadily, up to its full rise, from where it stands now.
    const battle::ShownNumber& n = live[0];
    EXPECT_EQ(battle::NumberAt(n, battle::kComeInSeconds), n.at);
    EXPECT_NEAR(battle::NumberAt(n, battle::kComeInSeconds + battle::kRiseSeconds / 2).y,
                n.at.y + battle::kNumberRise / 2, 1e-3f);
    EXPECT_EQ(battle::NumberAt(n, 5), n.at + glm::vec2(0, battle::kNumberRise));
    EXPECT_EQ(battle::NumberAt(n, 0.3, 0.3), n.at) << "a longer coming in, as a skill's name has";

    // Under the top of the screen: a fighter walking up the field carries its number up only so
    // far that it stays whole there once risen.
    const battle::NumberBox screen{{-640, -360}, {640, 270}};
    const float top = screen.max.y - live[1].halfHeight - battle::kNumberRise;
    const battle::FighterAt up[] = {{2, {400, 200}}};
    battle::RideWithFighters(live, up, screen);
    EXPECT_NEAR(live[1].at.y, top, 1e-3f);
    EXPECT_EQ(live[1].at.x, b.x);
    // Near the right edge, one already past it (placed while the screen was narrower) is carried
    // back with its fighter's move away but never pushed further out by a move toward it.
    live[1].at.x = 640;
    const battle::FighterAt right[] = {{2, {460, 200}}};
    battle::RideWithFighters(live, right, screen);
    EXPECT_EQ(live[1].at.x, 640);
    const battle::FighterAt back[] = {{2, {400, 200}}};
    battle::RideWithFighters(live, back, screen);
    EXPECT_EQ(live[1].at.x, 580);
}

// A number its fighter carried on from the blow and that now stands on another figure, or right
// over it, nearer that one's middle than its own fighter's reads as that one's once its fighter
// is at rest; not while it still runs, not one placed there, not one still by its own fighter.
TEST(FightReckoning, ANumberCarriedOntoAnotherFigureReadsAsThatOnesOnceAtRest) {
    using K = battle::NumberKind;
    // The number, risen, spans 90 to 130 upward; its fighter's body reaches from 40 to 120, the
    // other's 80 up to its top.
    struct Case {
        const char* name;
        float carried;  // how far its fighter has carried it since it came in
        float numberX, ownX, otherX, otherTop;
        bool running, reads;
    } const cases[] = {
        {"carried onto the other's face", 200, 185, 130, 200, 120, false, true},
        {"carried right over the other's head", 200, 200, 130, 200, 80, false, true},
        {"carried onto it, its fighter still running", 200, 185, 130, 200, 120, true, false},
        {"placed there, its fighter barely moved", 40, 185, 130, 200, 120, false, false},
        {"carried far, still nearer its own fighter", 200, 150, 130, 200, 120, false, false},
        {"carried far, high over the other's head", 200, 200, 130, 200, 20, false, false},
        {"carried far, off every figure", 200, -150, 130, 200, 120, false, false},
    };
    for (const Case& c : cases) {
        battle::ShownNumber n{
            {c.numberX, 110 - battle::kNumberRise}, 20, 1.0, 7, 1, K::Hit, 120, 0, 20, 1.43f};
        n.rider = {c.carried, 0};
        const battle::FigureBody bodies[] = {
            {1, {{c.ownX - 40, 40}, {c.ownX + 40, 120}}},
            {2, {{c.otherX - 40, c.otherTop - 80}, {c.otherX + 40, c.otherTop}}}};
        const std::vector<int> moving = c.running ? std::vector<int>{1} : std::vector<int>{};
        const std::vector<int> reading = battle::NumbersReadingAsOthers({n}, bodies, moving, 5);
        EXPECT_EQ(reading, c.reads ? std::vector<int>{7} : std::vector<int>{}) << c.name;
    }
    // A fighter whose body is not known keeps its numbers.
    battle::ShownNumber n{{185, 70}, 20, 1.0, 7, 1, K::Hit, 120, 0, 20, 1.43f};
    n.rider = {200, 0};
    const battle::FigureBody only[] = {{2, {{160, 40}, {240, 120}}}};
    EXPECT_TRUE(battle::NumbersReadingAsOthers({n}, only, {}, 5).empty());
}

// The room right over a fighter's head is its own: a heal carried into it on a hero running up
// to that fighter gives it up to the fighter's next number, which comes over it (and it fades);
// one placed there from where its fighter stands holds it.
TEST(FightReckoning, ANumberCarriedOverAnothersHeadGivesUpThatOnesRoom) {
    using K = battle::NumberKind;
    for (const bool carried : {true, false}) {
        SCOPED_TRACE(carried ? "carried in" : "placed there");
        std::vector<battle::ShownNumber> live;
        // The hero starts 300 to the left of where it will heal, or stands there already.
        const float start = carried ? -300 : 0;
        battle::NewNumber heal{1, K::Heal, 511, {start, 100}};
        heal.feet = {start, -70};
        battle::PlaceNumber(live, heal, {}, 0, 1);
        if (carried) {
            const battle::FighterAt ran[] = {{1, {0, -70}}};
            battle::RideWithFighters(live, ran);
        }
        ASSERT_EQ(live.size(), 1u);
        const glm::vec2 healAt = live[0].at;
        // The foe the hero ran up to: its head right under the heal.
        battle::NewNumber hit{2, K::Hit, 213, {healAt.x, 100}};
        hit.feet = {healAt.x, -70};
        const glm::vec2 at = battle::PlaceNumber(live, hit, {}, 0.3, 2).at;
        const bool overHead = at.x == healAt.x && at.y - 100 <= battle::kNumberRise;
        EXPECT_EQ(overHead, carried) << at.x << "," << at.y << " by the heal at " << healAt.x << ","
                                     << healAt.y;
        const std::vector<int> dimmed = battle::NumbersUnder(live, live.back(), 3);
        EXPECT_EQ(dimmed == std::vector<int>{1}, carried);
        // Carried there, under the foe's number it reads as neither's: it goes, where a number
        // that stands where it was placed is only dimmed.
        EXPECT_EQ(battle::StrayNumbersUnder(live, live.back(), 3) == std::vector<int>{1}, carried);
        // The hero's own next number coming over it only dims it.
        battle::ShownNumber own = live.back();
        own.key = 3;
        own.target = 1;
        EXPECT_TRUE(battle::StrayNumbersUnder(live, own, 3).empty());
    }
}

TEST(FightReckoning, AtDoubleSpeedANumberIsSeenLongerInGameTimeYetNotAsLongInRealTime) {
    EXPECT_DOUBLE_EQ(battle::NumberSeconds(1), battle::kNumberSeconds);
    EXPECT_DOUBLE_EQ(battle::NumberSeconds(0), battle::kNumberSeconds) << "paused";
    const double twice = battle::NumberSeconds(2);
    EXPECT_GT(twice, battle::kNumberSeconds * 1.3);
    EXPECT_LT(twice / 2, battle::kNumberSeconds);
    // It keeps its place for that long: a later number on the same fighter stacks over it.
    using K = battle::NumberKind;
    std::vector<battle::ShownNumber> live;
    const glm::vec2 first = battle::PlaceNumber(live, {1, K::Crit, 950, {300, 400}, {}, twice}, {}, 0, 1).at;
    const glm::vec2 later = battle::PlaceNumber(live, {1, K::Crit, 950, {300, 400}, {}, twice}, {},
                                                battle::kNumberSeconds + 0.1, 2)
                                .at;
    EXPECT_EQ(live.size(), 2u);
    EXPECT_NE(later, first);
}

TEST(FightReckoning, RepeatedNumbersOfOneKindJoinWhileFreshAndSmallOnesAreDrawnSmaller) {
    using K = battle::NumberKind;
    struct Row {
        const char* what;
        int target;
        K kind;
        std::int64_t amount;
        double now;
        int joined;            // the key it replaces, 0 for none
        std::int64_t showing;  // the amount it shows
    } const rows[] = {
        {"a first small hit", 1, K::Hit, 1, 0.00, 0, 1},
        {"another hit at once joins it", 1, K::Hit, 1, 0.10, 1, 2},
        {"and the next joins the sum", 1, K::Hit, 1, 0.20, 2, 3},
        {"a heal on it stays apart", 1, K::Heal, 2015, 0.25, 0, 2015},
        {"a hit on another fighter stays apart", 2, K::Hit, 1, 0.30, 0, 1},
        {"a crit never joins", 1, K::Crit, 5, 0.35, 0, 5},
        {"a hit once the last is no longer fresh", 1, K::Hit, 7, 0.70, 0, 7},
    };
    std::vector<battle::ShownNumber> live;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const std::size_t before = live.size();
        const battle::NumberPlace p = battle::PlaceNumber(live, {r.target, r.kind, r.amount, {300, 400}}, {},
                                                          r.now, static_cast<int>(i + 1));
        EXPECT_EQ(p.joined, r.joined) << r.what;
        EXPECT_EQ(p.amount, r.showing) << r.what;
        if (r.joined != 0) {
            EXPECT_EQ(live.size(), before) << r.what << ": the joined one is dropped";
        }
        EXPECT_EQ(p.scale < 1, r.showing < 10 && r.kind != K::Crit) << r.what;
    }
    // A joined number keeps the older one's place, and a sum never wraps.
    std::vector<battle::ShownNumber> big;
    const glm::vec2 was = battle::PlaceNumber(big, {1, K::Hit, INT64_MAX - 1, {0, 0}}, {}, 0, 1).at;
    const battle::NumberPlace sum = battle::PlaceNumber(big, {1, K::Hit, 5, {0, 0}}, {}, 0.1, 2);
    EXPECT_EQ(sum.at, was);
    EXPECT_EQ(sum.amount, INT64_MAX);
}

TEST(FightReckoning, ANumberComingInLargerThanItSettlesCoversNoOtherNumberEvenAtItsLargest) {
    // Two fighters side by side take four-digit hits in quick turns at double speed; each number
    // comes in at 1.4 times its settled size. At its largest it must stay clear of every number
    // still seen (of those still coming in at their largest too), or two read as one long number.
    using K = battle::NumberKind;
    constexpr float kPop = 1.4f;
    const glm::vec2 heads[] = {{300, 400}, {345, 400}, {260, 390}};
    const double seconds = battle::NumberSeconds(2);
    std::vector<battle::ShownNumber> live;
    double now = 10;
    for (int i = 0; i < 14; ++i, now += 0.07) {
        const std::size_t who = static_cast<std::size_t>(i) % std::size(heads);
        battle::PlaceNumber(
            live, {static_cast<int>(who), i % 3 ? K::Crit : K::Hit, 3793 + i, heads[who], {}, seconds, kPop},
            {}, now, i + 1);
        const battle::ShownNumber& fresh = live.back();
        for (const battle::ShownNumber& n : live) {
            if (n.key == fresh.key) continue;
            const float grown = now - n.born < battle::kComeInSeconds ? kPop : 1.0f;
            const float risen = battle::kNumberRise * static_cast<float>(std::clamp(
                                                          (now - n.born) / battle::kRiseSeconds, 0.0, 1.0));
            const bool apartX = std::abs(n.at.x - fresh.at.x) >= n.halfWidth * grown + fresh.halfWidth * kPop;
            const bool apartY =
                fresh.at.y - fresh.halfHeight * kPop >= n.at.y + n.halfHeight * grown + risen ||
                fresh.at.y + fresh.halfHeight * kPop <= n.at.y - n.halfHeight * grown;
            EXPECT_TRUE(apartX || apartY) << "number " << fresh.key << " comes in over number " << n.key;
        }
    }
    // Without a pop, a number still stacks a plain step over the last on its fighter.
    std::vector<battle::ShownNumber> plain;
    const glm::vec2 first = battle::PlaceNumber(plain, {1, K::Crit, 950, {0, 0}}, {}, 0, 1).at;
    const glm::vec2 second = battle::PlaceNumber(plain, {1, K::Crit, 950, {0, 0}}, {}, 0, 2).at;
    EXPECT_FLOAT_EQ(second.y - first.y, 2 * plain[0].halfHeight);
}

TEST(FightReckoning, ANumberComingInDimsTheNumbersItCoversAndNoOthers) {
    // Settled numbers 40 high; the newcomer, four digits, comes in at twice its size over (300, 400).
    struct Row {
        const char* what;
        glm::vec2 at;
        int digits;
        bool under;
    } const rows[] = {
        {"on the same spot", {300, 400}, 4, true},
        {"one step up and aside", {230, 440}, 3, true},
        {"just beside its doubled width",
         {300 + 2 * battle::NumberHalfWidth(4) + battle::NumberHalfWidth(2) - 1, 400},
         2,
         true},
        {"clear beside it",
         {300 + 2 * battle::NumberHalfWidth(4) + battle::NumberHalfWidth(2) + 1, 400},
         2,
         false},
        {"clear above it", {300, 461}, 4, false},
        {"on another fighter far off", {700, 300}, 5, false},
    };
    std::vector<battle::ShownNumber> live;
    for (std::size_t i = 0; i < std::size(rows); ++i)
        live.push_back({rows[i].at, battle::NumberHalfWidth(rows[i].digits), 1.0, static_cast<int>(i + 1)});
    const battle::ShownNumber fresh{{300, 400}, battle::NumberHalfWidth(4), 1.5, 99};
    live.push_back(fresh);
    const std::vector<int> under = battle::NumbersUnder(live, fresh, 2);
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(std::count(under.begin(), under.end(), static_cast<int>(i + 1)) == 1, rows[i].under)
            << rows[i].what;
    EXPECT_EQ(std::count(under.begin(), under.end(), 99), 0) << "never itself";
}

// Fighters of usual size standing at `feet`, for the bars' placing.
std::vector<battle::BarFigure> Usual(const std::vector<glm::vec2>& feet) {
    std::vector<battle::BarFigure> out;
    out.reserve(feet.size());
    for (const glm::vec2& f : feet) out.push_back({f});
    return out;
}

TEST(FightReckoning, BarsHangUnderTheFeetOnlyWhereNoPlaceOverTheHeadIsClearOfABodyBehind) {
    // World positions; y grows up the field, away from the viewer. The front slots stand 1.1
    // apart in one column, the back column 1.8 to the side.
    struct Case {
        const char* name;
        std::vector<glm::vec2> feet;
        std::vector<bool> under;
    } const cases[] = {
        {"a line-up in its slots",
         {{-3.5f, -1.55f}, {-3.5f, -2.65f}, {-5.3f, -1}, {-5.3f, -2.1f}, {-5.3f, -3.2f}},
         {false, false, false, false, false}},
        {"two closed on one target", {{3, -2.0f}, {3.1f, -2.4f}}, {false, true}},
        {"three closed, the middle one hidden in front",
         {{3, -2.0f}, {3, -2.4f}, {3, -2.8f}},
         {false, false, true}},
        {"one just behind but aside enough for the bars to slide clear",
         {{3, -2.0f}, {3.75f, -2.4f}},
         {false, false}},
        {"side by side a step apart", {{0, -2}, {1.0f, -2.4f}}, {false, false}},
        {"alone", {{0, -2}}, {false}},
    };
    for (const Case& c : cases) {
        const std::vector<battle::BarPlace> places = battle::PlaceBars(Usual(c.feet));
        ASSERT_EQ(places.size(), c.feet.size()) << c.name;
        for (std::size_t i = 0; i < places.size(); ++i)
            EXPECT_EQ(places[i].under, c.under[i]) << c.name << " " << i;
    }
    EXPECT_TRUE(battle::PlaceBars({}).empty());
    // At the canvas's bottom edge a bar does not hang under the feet, off the canvas.
    const std::vector<glm::vec2> low = {{3, -3.2f}, {3.1f, -3.6f}};
    EXPECT_TRUE(battle::PlaceBars(Usual(low))[1].under);
    EXPECT_FALSE(battle::PlaceBars(Usual(low), {.floor = -3.9f})[1].under);
}

TEST(FightReckoning, BarsOfFightersCrowdedLevelSlideAlongTheirHeadsBeforeTheyStepUp) {
    struct Case {
        const char* name;
        std::vector<battle::BarFigure> figures;
        std::vector<int> steps;  // how many bar heights each rises over its head (-1: under the feet)
        std::vector<int> slide;  // which way each slides along its head
    } const cases[] = {
        {"a line-up in its slots",
         Usual({{-3.5f, -1.55f}, {-3.5f, -2.65f}, {-5.3f, -1}, {-5.3f, -2.1f}, {-5.3f, -3.2f}}),
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0}},
        {"two level, too close to slide clear: the farther steps up",
         Usual({{3, -2.0f}, {3.3f, -2.05f}}),
         {1, 0},
         {0, 0}},
        {"two level, drawn apart: the farther slides away",
         Usual({{3, -2.0f}, {3.85f, -2.05f}}),
         {0, 0},
         {-1, 0}},
        {"three level, too close to slide clear: they step up",
         Usual({{3, -2.0f}, {3.2f, -2.02f}, {2.8f, -2.04f}}),
         {2, 1, 0},
         {0, 0, 0}},
        {"a bar apart sideways stays", Usual({{3, -2.0f}, {4.1f, -2.0f}}), {0, 0}, {0, 0}},
        {"bars end to end, which would read as one, slide apart",
         Usual({{3, -2.0f}, {4.06f, -2.02f}}),
         {0, 0},
         {-1, 0}},
        // A buff row over one fighter's bars counts as part of them: a neighbour's bars farther
        // up the field, clear of the bars but level with the row, slide off it.
        {"beside a buff row", {{{3, -2.0f}, 0.4f, 1.7f, {1, -0.7f}}, {{1.8f, -1.7f}}}, {0, 0}, {0, -1}},
        // A wolf's bars hang just over its own low head, so a hero level beside it keeps its
        // bars in place; the wolf's slide off the hero's body just behind.
        {"a wolf and a hero", {{{3, -2.0f}, 0.7f, 1.0f}, {{3.3f, -1.95f}}}, {0, 0}, {-1, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<battle::BarPlace> places = battle::PlaceBars(c.figures);
        ASSERT_EQ(places.size(), c.figures.size()) << c.name;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const battle::BarPlace& p = places[i];
            const float over = battle::BarsOver(c.figures[i].top);
            const int steps = p.under ? -1 : static_cast<int>(std::lround((p.at.y - over) / 0.2f));
            EXPECT_EQ(steps, c.steps[i]) << c.name << " " << i;
            const int slide = std::abs(p.at.x) < 1e-4f ? 0 : p.at.x > 0 ? 1 : -1;
            EXPECT_EQ(slide, c.slide[i]) << c.name << " " << i << " slides " << p.at.x;
        }
    }
    EXPECT_LT(battle::BarsOver(1.0f), 1.2f);
    EXPECT_GE(battle::BarsOver(0.2f), 0.8f);
    EXPECT_NEAR(battle::BarsOver(2.5f), battle::kBarsOverFeet, 1e-5f);
}

// Under the feet, where a fighter hidden behind another hangs its bars, a bar never sits right
// under or right over another's, where the two would read as one figure's pair.
TEST(FightReckoning, ABarUnderTheFeetStandsNoCloserThanABarsHeightToAnother) {
    struct Case {
        const char* name;
        std::vector<battle::BarFigure> figures;
    } const cases[] = {
        // A hero with a figure right behind hangs its bars under its feet; a wolf hidden between
        // the two, its head under the hero's body, must hang its own elsewhere.
        {"a wolf hidden behind a hero", {{{3, -2.4f}}, {{3, -2.0f}}, {{3.1f, -2.25f}, 0.7f, 1.0f}}},
        {"two wolves hidden behind a hero",
         {{{3, -2.4f}}, {{3, -2.0f}}, {{3.1f, -2.25f}, 0.7f, 1.0f}, {{2.9f, -2.15f}, 0.7f, 1.0f}}},
        {"two heroes in a column, a third right behind", {{{-1, -2.6f}}, {{-1.05f, -2.45f}}, {{-1, -2.0f}}}},
    };
    for (const Case& c : cases) {
        const std::vector<battle::BarPlace> places = battle::PlaceBars(c.figures);
        ASSERT_EQ(places.size(), c.figures.size()) << c.name;
        const auto mid = [&](std::size_t i) { return c.figures[i].feet + places[i].at; };
        for (std::size_t i = 0; i < places.size(); ++i)
            for (std::size_t j = 0; j < places.size(); ++j) {
                if (i == j || !places[i].under) continue;
                const glm::vec2 a = mid(i), b = mid(j);
                const bool besides = std::abs(a.x - b.x) >= 2 * battle::kBarHalfWide;
                // Middles two bar heights and one of air apart leave a bar's height between.
                const bool apart = std::abs(a.y - b.y) >= 4 * battle::kBarHalfHigh + 0.04f - 1e-4f;
                EXPECT_TRUE(besides || apart) << c.name << ": " << i << " at " << a.x << "," << a.y << " by "
                                              << j << " at " << b.x << "," << b.y;
            }
    }
}

// A fighter almost wholly behind figures in front, whose bars find no free place near it, hides
// them at its own place, as its figure is hidden, and the others' bars need not keep off them; one
// that shows, or that has a free place near, keeps its bars close by.
TEST(FightReckoning, AFighterHiddenBehindOthersWithNoPlaceNearHidesItsBars) {
    struct Case {
        const char* name;
        std::vector<battle::BarFigure> figures;
        std::vector<bool> hidden;
    } const cases[] = {
        // Over its head lie the bodies of both heroes, under its feet the front one's body and
        // bars: any free place lies far off.
        {"a wolf hidden between two heroes",
         {{{-2.02f, -1.59f}, 0.54f, 1.71f},
          {{-1.95f, -2.62f}, 0.54f, 1.77f},
          {{-1.95f, -2.07f}, 0.7f, 1.04f}},
         {false, false, true}},
        {"the same wolf stepped out from behind the hero in front",
         {{{-2.02f, -1.59f}, 0.54f, 1.71f}, {{-1.95f, -2.62f}, 0.54f, 1.77f}, {{-1.1f, -2.07f}, 0.7f, 1.04f}},
         {false, false, false}},
        {"a wolf hidden behind one hero, with room under its feet",
         {{{3, -2.4f}}, {{3.05f, -2.3f}, 0.7f, 1.0f}},
         {false, false}},
    };
    for (const Case& c : cases) {
        const std::vector<battle::BarPlace> places = battle::PlaceBars(c.figures);
        ASSERT_EQ(places.size(), c.figures.size()) << c.name;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const battle::BarPlace& p = places[i];
            EXPECT_EQ(p.hidden, c.hidden[i])
                << c.name << " " << i << " at " << p.at.x << "," << p.at.y << (p.under ? " under" : "");
            if (p.hidden) {
                EXPECT_FALSE(p.under) << c.name << " " << i;
                EXPECT_NEAR(p.at.y, battle::BarsOver(c.figures[i].top), 1e-4f) << c.name << " " << i;
            } else {
                // Over its head, at most two steps up, or at most a step under its feet.
                if (p.under)
                    EXPECT_GE(p.at.y, battle::kBarsUnderFeet - 0.2f - 1e-4f) << c.name << " " << i;
                else
                    EXPECT_LE(p.at.y, battle::BarsOver(c.figures[i].top) + 0.4f + 1e-4f)
                        << c.name << " " << i;
            }
        }
    }
    const std::vector<battle::BarFigure> crowd = cases[0].figures;
    EXPECT_GE(battle::HiddenShare(crowd, 2), 0.6f);
    EXPECT_EQ(battle::HiddenShare(crowd, 1), 0) << "nothing stands in front of the nearest";
    EXPECT_EQ(battle::HiddenShare(crowd, 9), 0) << "no such figure";
}

// Knots of three or four fighters of one side closing on one foe, drawn apart as the field draws
// them: every bar stands over its own fighter's head or under its feet, apart from every other
// bar, across no other figure's body, and low enough to read as its own.
TEST(FightReckoning, TheBarsOfAKnotOnOneFoeStandApartEachOverItsOwnFigure) {
    struct Fighter {
        int side;
        glm::vec2 pos;
        float halfWidth = 0.45f, top = 1.7f;
    };
    struct Case {
        const char* name;
        std::vector<Fighter> fighters;  // the foe last
    } const cases[] = {
        {"three swordsmen level on a foe",
         {{0, {-0.9f, -2.0f}}, {0, {-0.9f, -2.05f}}, {0, {-0.95f, -1.95f}}, {1, {0, -2.0f}}}},
        {"four from both sides of a foe",
         {{0, {-0.9f, -2.0f}},
          {0, {-0.85f, -2.1f}},
          {0, {0.9f, -1.9f}},
          {0, {0.95f, -2.0f}},
          {1, {0, -2.0f}}}},
        {"four on a foe, in two rows",
         {{0, {-0.9f, -1.8f}},
          {0, {-0.9f, -2.2f}},
          {0, {-1.0f, -1.6f}},
          {0, {-1.0f, -2.4f}},
          {1, {0, -2.0f}}}},
        {"three wolves and a hero on a foe",
         {{1, {1.0f, -2.0f}, 0.7f, 1.0f},
          {1, {1.0f, -1.8f}, 0.7f, 1.0f},
          {1, {1.1f, -2.2f}, 0.7f, 1.0f},
          {1, {1.0f, -1.9f}},
          {0, {0, -2.0f}}}},
    };
    for (const Case& c : cases) {
        std::vector<battle::SpreadFigure> spread;
        for (std::size_t i = 0; i < c.fighters.size(); ++i)
            spread.push_back(
                {static_cast<int>(i), c.fighters[i].side, c.fighters[i].pos, true, c.fighters[i].halfWidth});
        const auto offsets = battle::SpreadTargets(spread);
        std::vector<battle::BarFigure> figures;
        for (std::size_t i = 0; i < c.fighters.size(); ++i)
            figures.push_back({c.fighters[i].pos + offsets.at(static_cast<int>(i)), c.fighters[i].halfWidth,
                               c.fighters[i].top});
        const std::vector<battle::BarPlace> places = battle::PlaceBars(figures);
        ASSERT_EQ(places.size(), figures.size()) << c.name;
        const auto bar = [&](std::size_t i) {
            const glm::vec2 mid = figures[i].feet + places[i].at;
            return std::pair{mid - glm::vec2(battle::kBarHalfWide, battle::kBarHalfHigh),
                             mid + glm::vec2(battle::kBarHalfWide, battle::kBarHalfHigh)};
        };
        for (std::size_t i = 0; i < figures.size(); ++i) {
            const battle::BarFigure& f = figures[i];
            const battle::BarPlace& p = places[i];
            const std::string what = std::string(c.name) + " " + std::to_string(i);
            EXPECT_LE(std::abs(p.at.x), battle::kBarHalfWide + 1e-4f) << what << ": the bar left its head";
            if (p.under) {
                EXPECT_LT(p.at.y, 0) << what;
            } else {
                EXPECT_GE(p.at.y, battle::BarsOver(f.top) - 1e-4f) << what;
                EXPECT_LE(p.at.y, battle::BarsOver(f.top) + 0.4f + 1e-4f)
                    << what << ": stacked high over its head";
            }
            const auto [lo, hi] = bar(i);
            for (std::size_t j = 0; j < figures.size(); ++j) {
                if (j == i) continue;
                const auto [olo, ohi] = bar(j);
                EXPECT_FALSE(lo.x < ohi.x && olo.x < hi.x && lo.y < ohi.y && olo.y < hi.y)
                    << what << ": on the bar of " << j;
                // The other's body from its waist to its face, narrower than its drawn reach.
                const glm::vec2 feet = figures[j].feet;
                const float half = 0.3f, top = figures[j].top;
                EXPECT_FALSE(lo.x < feet.x + half && feet.x - half < hi.x && lo.y < feet.y + top - 0.15f &&
                             feet.y + 0.55f * top < hi.y)
                    << what << ": across the body of " << j;
            }
        }
    }
}

// A knot from the experience trial: a wolf stands just in front of a short healer, its head at
// the healer's hips, with another wolf at its side and an archer in front; the side wolf's bars
// take the place under the first wolf's feet. Its bars slide along its head until they only graze
// the bodies at either side, rather than lie across the healer's hips or hang far under its feet.
TEST(FightReckoning, ABarKeepsOffTheHipsOfAShortFigureJustBehindAndMayGrazeABodysEdge) {
    const std::vector<battle::BarFigure> crowd = {
        {{-3.004f, -2.101f}, 0.318f, 1.376f},  // the healer
        {{-2.750f, -3.233f}, 0.509f, 1.664f},  // the archer
        {{-3.166f, -2.688f}, 0.700f, 1.039f},  // the wolf in front of the healer
        {{-4.573f, -2.046f}, 0.700f, 1.039f}, {{-4.107f, -2.702f}, 0.700f, 1.039f},
    };
    const battle::BarBounds bounds{-3.56f, 6.4f};
    const std::vector<battle::BarPlace> places = battle::PlaceBars(crowd, bounds);
    ASSERT_EQ(places.size(), crowd.size());
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        const battle::BarFigure& f = crowd[i];
        const battle::BarPlace& p = places[i];
        const std::string what = std::to_string(i) + " at " + std::to_string(p.at.x) + "," +
                                 std::to_string(p.at.y) + (p.under ? " under" : "");
        if (p.hidden) continue;
        // Near its own figure: at most two steps over its head or one under its feet.
        if (p.under)
            EXPECT_GE(p.at.y, battle::kBarsUnderFeet - 0.2f - 1e-4f) << what;
        else
            EXPECT_LE(p.at.y, battle::BarsOver(f.top) + 0.4f + 1e-4f)
                << what << ": stacked far over its head";
        const glm::vec2 mid = f.feet + p.at;
        for (std::size_t j = 0; j < crowd.size(); ++j) {
            if (j == i) continue;
            // The other's body, from its hips up where it stands just behind; a bar's end may
            // graze its edge.
            const battle::BodyBox body = battle::WholeBody(crowd[j]);
            const float dy = crowd[j].feet.y - f.feet.y;
            const float bottom = dy > 0 && dy < 1 ? crowd[j].feet.y + 0.3f * crowd[j].top : body.bottom;
            if (dy >= 1) continue;
            const float across = std::min(mid.x + battle::kBarHalfWide, body.right) -
                                 std::max(mid.x - battle::kBarHalfWide, body.left);
            EXPECT_FALSE(across >= 0.1f && mid.y - battle::kBarHalfHigh < body.top &&
                         bottom < mid.y + battle::kBarHalfHigh)
                << what << ": across the body of " << j;
        }
    }
    EXPECT_FALSE(places[2].hidden) << "the wolf stands in the open";
}

TEST(FightReckoning, BarsOfAFighterAtTheCanvasEdgeStayWholeOnIt) {
    // Bars 0.52 to each side on a canvas 6.4 to each side, 0.06 clear of its edge.
    struct Case {
        const char* name;
        float x, shift;
    } const cases[] = {
        {"in the middle", 0, 0},
        {"just clear of the left edge", -5.8f, 0},
        {"at the left edge", -6.2f, 0.38f},
        {"at the right edge", 6.0f, -0.18f},
        {"still running in from beyond the edge", -8.0f, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(battle::BarShift(c.x, 0.52f, 6.4f), c.shift, 1e-4f) << c.name;
}

TEST(FightReckoning, TheMerchantStaysOnScreen) {
    for (int r1 : {0, 1280 - 102})
        for (int r2 : {0, 249}) {
            const glm::vec2 at = battle::MerchantTarget(1280, r1, r2);
            EXPECT_GE(at.x, -6.4f);
            EXPECT_LE(at.x, 6.4f);
            EXPECT_LE(at.y, -1.0f);
            EXPECT_GE(at.y, -3.5f);
        }
}

TEST_F(FightPageTest, DrawsAFightWhenAskedFor) {
    const char* folder = std::getenv("VELKOR_SHOTS");
    if (folder == nullptr) GTEST_SKIP() << "VELKOR_SHOTS names no folder";
    testing_support::OffscreenPainter painter(engine);
    ASSERT_TRUE(painter);
    const char* map = std::getenv("VELKOR_SHOT_MAP");
    PageFight* page = Open();
    MsgStartRoundFight r;
    r.heros = Side(21, 5, 100, 1.0f);
    r.monsters = Side(22, 5, 200, 1.0f);
    r.round = std::make_shared<DBRound>();
    r.round->id = 3;
    r.round->name = "虎牢关";
    r.map = std::make_shared<DBMap>();
    r.map->imgName = map ? map : "bg";
    page->InitRound(r);
    battle_test::ShootFight(engine, painter, folder, "fight",
                            {0.5, 1.5, 2.2, 3.0, 4.0, 5.5, 7.0, 9.0, 12.0, 16.0, 22.0, 30.0}, 2.1);
}

}  // namespace
}  // namespace scripts
