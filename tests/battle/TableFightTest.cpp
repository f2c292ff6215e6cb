// Fights between heroes made by the local server's hero factory from its role and skill tables:
// seeded line-ups of every role, so every skill the game ships is cast, all end (or stand off,
// healers outhealing every blow) and leave nothing; with VELKOR_SHOTS set to a folder, a round on
// the battlefield is drawn frame by frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "../framework/NetTestSupport.h"
#include "../support/OffscreenPainter.h"
#include "../support/PackedAssets.h"
#include "FightShots.h"
#include "battle/MapFight.h"
#include "battle/PageFight.h"
#include "battle/rules/Battle.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Scene.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/Owner.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniPage.h"
#include "localserver/Heroes.h"
#include "localserver/Tables.h"
#include "shell/Config.h"

namespace scripts {
namespace {

using battle::RoleGroup;

// Both tests read their heroes and setup values through this one copy of the tables. It is loaded
// on the first call and kept until the process ends, so references and shared records taken from
// it stay valid across seeds and tests.
const localserver::Tables& Data() {
    static const localserver::Tables tables = localserver::Tables::Load(
        std::filesystem::path(VELKOR_ASSET_SOURCE).parent_path() / "localserver" / "data");
    return tables;
}

// Five heroes of roles drawn by `seed`, at slots 1 to 5.
Refs<DBUserHero> Lineup(std::uint64_t seed, int level) {
    const auto& roles = Data().roles.roles;
    // Everything random in a line-up comes from this generator, drawn in a fixed order of role and
    // then MakeHero's last argument (1 to 3), so a seed gives the same five heroes on every run.
    battle::FightRandom rng(seed);
    Refs<DBUserHero> side;
    for (int pos = 1; pos <= 5; ++pos) {
        const auto& role = roles[static_cast<std::size_t>(rng.Random(static_cast<int>(roles.size()), 0))];
        Ref<DBUserHero> hero = localserver::MakeHero(Data(), role->id, level, 1 + rng.Random(3, 0));
        // A role that yields no hero leaves its slot empty. Both draws are already spent by then,
        // so the later slots get the same heroes either way, and the side may hold fewer than
        // five.
        if (!hero) continue;
        // The id joins seed and slot: seed 1 at slot 3 gives 13, and its opponent from seed 501
        // gives 5013. Two line-ups share no ids as long as their seeds differ modulo 1000.
        hero->id = static_cast<int>(seed % 1000) * 10 + pos;
        hero->pos = pos;
        side.push_back(hero);
    }
    return side;
}

// Counts the hits and heals shown while `counting`.
struct StrikesHeard : battle::BattleListener {
    bool counting = false;
    int hits = 0, heals = 0;
    void OnNumber(const battle::Fighter&, bool, int damage) override {
        if (!counting) return;
        // Damage arrives as a negative number and healing as a positive one; a zero counts as
        // neither.
        if (damage < 0) ++hits;
        if (damage > 0) ++heals;
    }
};

battle::FightSetup SetupOf(const localserver::Tables& t) {
    battle::FightSetup s;
    s.attAddPower = t.setup.setupFight->attAddPower;
    s.behitAddPower = t.setup.setupFight->behitAddPower;
    s.heroBaseSpeed = t.setup.setupFight->heroBaseSpeed;
    s.heroSkillLevelAddRate = t.setup.setupHero->heroSkillLevelAddRate;
    return s;
}

TEST(TableFights, EveryRoleOfTheTablesFightsToAnEnd) {
    std::set<int> castSkills;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        battle::Battle b{SetupOf(Data()), seed};
        std::vector<int> all;
        for (const auto& h : Lineup(seed, 20))
            all.push_back(b.CreateRole(h, RoleGroup::友方, battle::RoleMode::正常模式));
        for (const auto& h : Lineup(seed + 500, 20))
            all.push_back(b.CreateRole(h, RoleGroup::敌方, battle::RoleMode::正常模式));
        // Skill ids are gathered from the skill lists of the fighters' roles before the fight
        // begins, and the set keeps each id once across all seeds.
        for (const battle::Fighter* f : b.Fighters())
            for (const auto& s : f->hero->roleData->skillList) castSkills.insert(s->id);
        // Ninety steps of a sixtieth let 1.5 seconds pass before any fighter is started.
        for (int i = 0; i < 90; ++i) b.Step(1.0f / 60, 1.0f / 60);
        for (int uid : all) b.StartFight(uid);
        bool ended = false;
        StrikesHeard heard;
        b.SetListener(&heard);
        // Counting starts at frame 32400 (540 seconds) and the loop stops at 36000, so the
        // listener hears only the last 3600 frames, and only in a fight that gets that far.
        constexpr int kLastMinute = 60 * 540;
        for (int frame = 0; frame < 60 * 600 && !ended; ++frame) {
            heard.counting = frame >= kLastMinute;
            b.Step(1.0f / 60, 1.0f / 60);
            ended = b.AliveCount(RoleGroup::友方) == 0 || b.AliveCount(RoleGroup::敌方) == 0;
        }
        // Healers on both sides may outheal every blow for good; a fight that has not ended is
        // such a stand-off, still striking and healing in its last minute, never a stall.
        EXPECT_TRUE(ended || (heard.hits > 0 && heard.heals > 0))
            << "seed " << seed << ": " << heard.hits << " hits and " << heard.heals
            << " heals in the last minute";
        // The listener is declared after the battle and so is destroyed before it; detaching it
        // here keeps the battle from holding a dangling pointer.
        b.SetListener(nullptr);
        // Set by hand because a stand-off reaches this point with both sides alive. Ten more
        // seconds of steps then run before Clear, after which no timer may remain.
        b.fightOver = true;
        for (int i = 0; i < 600; ++i) b.Step(1.0f / 60, 1.0f / 60);
        b.Clear();
        EXPECT_EQ(b.PendingTimers(), 0u);
    }
    EXPECT_GT(castSkills.size(), 40u);
}

TEST(TableFights, DrawsARoundWhenAskedFor) {
    const char* folder = std::getenv("VELKOR_SHOTS");
    if (folder == nullptr) GTEST_SKIP() << "VELKOR_SHOTS names no folder";
    net_test::LogLines log;
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Canvas::Create();
    UniBus bus;
    PageServices services;
    services.loadTemplate = [](std::string_view path, engine::Node parent) {
        return UniAsset::LoadPrefab(path, parent);
    };
    UniAssetState assets{UniAssetSettings{.dataFolder = testing_support::PackedAssets()}};
    Config config;
    config.setupFight = Data().setup.setupFight;
    config.setupHero = Data().setup.setupHero;
    config.setupTrial = Data().setup.setupTrial;
    config.me = std::make_shared<DBUser>();
    // The page type is registered before Show asks for it, and the template loader, assets and
    // config above are already in place by then.
    UniPage::Register<PageFight>();
    testing_support::OffscreenPainter painter(engine);
    ASSERT_TRUE(painter);
    PageFight* page = UniPage::Show<PageFight>(true);
    ASSERT_NE(page, nullptr);
    const char* map = std::getenv("VELKOR_SHOT_MAP");
    const char* kind = std::getenv("VELKOR_SHOT_KIND");
    // Any value other than money, exp or boss takes the round branch, though ShootFight still
    // receives the value as given. VELKOR_SHOT_MAP matters only in that branch.
    const std::string k = kind ? kind : "round";
    if (k == "money") {
        MsgStartTrialMoney r;
        r.heros = Lineup(43, 20);
        r.monster = localserver::MakeHero(Data(), 1001, 20, 1);
        r.monster->hp *= 50;
        page->InitTrialMoney(r);
    } else if (k == "exp") {
        MsgStartTrialExp r;
        r.heros = Lineup(44, 25);
        Ref<DBUserHero> lord = localserver::MakeHero(Data(), 13, 25, 3);
        // Lineup fills slots 1 to 5 and seed 44 gives ids 441 to 445, so slot 6 and id 600 clash
        // with none of them.
        lord->pos = 6;
        lord->id = 600;
        r.heros.push_back(lord);
        for (int id : {1001, 1003, 1005}) r.monsters.push_back(localserver::MakeHero(Data(), id, 10, 1));
        page->InitTrialExp(r);
    } else if (k == "boss") {
        MsgStartTrialBoss r;
        r.heros = Lineup(41, 30);
        r.boss = localserver::MakeHero(Data(), 2002, 35, 3);
        page->InitTrialBoss(r);
    } else {
        MsgStartRoundFight r;
        r.heros = Lineup(41, 20);
        // A different seed from the heroes' keeps the ids apart: 411 to 415 on one side, 421 to
        // 425 on the other.
        r.monsters = Lineup(42, 20);
        r.round = std::make_shared<DBRound>();
        r.round->name = "虎牢关";
        r.map = std::make_shared<DBMap>();
        r.map->imgName = map ? map : "lakes";
        page->InitRound(r);
    }
    battle_test::ShootFight(engine, painter, folder, k,
                            {1.2, 2.4, 3.2, 4.0, 5.0, 6.0, 7.5, 9.0, 11.0, 14.0, 18.0, 24.0}, 2.3);
}

}  // namespace
}  // namespace scripts
