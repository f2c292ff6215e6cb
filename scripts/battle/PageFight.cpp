/*
 * Runs one battle from the server's start reply to the event that reports its end. An Init call
 * fills the two teams and the fight kind, BuildField turns them into a map with roles, and
 * StartFight sets the roles and the one-second clock going. From then on a death or the clock
 * leads to Decide, which slows the scene and goes to Win or Lose; these report to the server, show
 * a result and leave through QuitStep. Much of this runs in delayed callbacks, so the one-way
 * flags inited, decided and quitting, and a null mapFight, tell late ones to do nothing. The time
 * scale belongs to the engine, not the page, so Abort and QuitStep both set it back to 1.
 */
#include "battle/PageFight.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include <fmt/format.h>

#include "battle/rules/FieldSpots.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "framework/UniHelper.h"
#include "framework/assets/UniAudio.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/UniTransform.h"
#include "framework/ui/UniTween.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/connections/WorldSocket.h"
#include "shell/login/LoginServices.h"
#include "shell/popups/Cloud.h"
#include "shell/story/PageStory.h"

namespace scripts {

using battle::RoleGroup;
using battle::RoleMode;
using battle::RoleState;

// One row per fight kind: what differs between them apart from the end messages.
struct PageFight::KindRow {
    FightKind kind;
    const char* title;
    const char* mapName;
    RoleMode enemyMode;
    int enemyPos;  // 0: each keeps its own slot
    bool world;    // fought on the world map: world music and world messages
    bool boss;     // the boss panel follows the first enemy
};

namespace {

// How long AwaitReply lets the server stay silent before the page leaves and counts the fight as
// not won.
constexpr float kReplyWait = 10.0f;

// Does nothing when no engine is current. TimeScale then reads 1, so SlowStep finishes at once
// instead of stepping on without end.
void SetTimeScale(float scale) {
    if (engine::Engine* e = engine::Engine::Current()) e->SetTimeScale(scale);
}
float TimeScale() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->TimeScale() : 1.0f;
}

// The user id is part of the key, so accounts on one device keep their own speed: id 42 gives
// "42fight_speed". Before a user is loaded the id is 0.
std::string SpeedKey() {
    const Config& config = Config::Get();
    return fmt::format("{}fight_speed", config.me ? config.me->id : 0);
}

// Gives the last part of an image name, put after resPath(). Anything from 2 up shows as x2,
// anything below as x1.
std::string SpeedText(float speed) {
    return speed >= 2 ? "x2" : "x1";
}

}  // namespace

// One shared set of callbacks, made on first use. Callers here test showWin, showLose and showRank
// before calling them, as any may be unset.
FightResultCalls& FightResultCalls::Get() {
    static FightResultCalls calls;
    return calls;
}

// The enum's number is the index into the table, so the rows must stand in the order of the
// FightKind values; the kind column is not compared.
const PageFight::KindRow& PageFight::Row(FightKind kind) {
    static const KindRow rows[] = {
        {FightKind::关卡, "", "", RoleMode::正常模式, 0, false, false},
        {FightKind::镇龙塔, "镇龙塔", "ttk", RoleMode::正常模式, 0, false, false},
        {FightKind::银币活动, "劫富济贫", "bg", RoleMode::富商模式, 4, false, false},
        {FightKind::经验活动, "保卫主公", "barracks", RoleMode::保卫主公模式, 0, false, false},
        {FightKind::boss活动, "神魔之战", "sg", RoleMode::BOSS模式, 2, false, true},
        {FightKind::联盟boss, "联盟BOSS", "lava", RoleMode::BOSS模式, 2, false, true},
        {FightKind::pvp, "竞技场", "king", RoleMode::正常模式, 0, false, false},
        {FightKind::世界怪物, "世界战斗", "lakes", RoleMode::正常模式, 0, true, false},
        {FightKind::世界Boss, "世界战斗", "lakes", RoleMode::BOSS模式, 2, true, true},
        {FightKind::世界玩家, "世界PVP", "lakes", RoleMode::正常模式, 0, true, false},
    };
    const int i = static_cast<int>(kind);
    // The 10 has to match the number of rows. A value outside the table gets the first row, the
    // one for 关卡.
    return rows[i >= 0 && i < 10 ? i : 0];
}

// Reads the stored text back as a number. Empty text, text that is no number (strtof gives 0),
// values under 1, infinity and NaN all become 1. There is no upper bound: a stored "3" gives 3.
float PageFight::GetFightSpeed() {
    const std::string stored = LoginServices::GetString(SpeedKey());
    const float speed = stored.empty() ? 1.0f : std::strtof(stored.c_str(), nullptr);
    return std::isfinite(speed) && speed >= 1 ? speed : 1.0f;
}

// ----- Life ------------------------------------------------------------------------------------

void PageFight::Created() {
    // CreateHeros and CreateMonsters add to the report, so it has to be emptied before an Init
    // call builds the field.
    report = DamageReport{};
    wave = 1;
    // Hidden until needed: ShowBoss, InitCommon, ShowWave and StartFight switch on the ones their
    // kind of fight uses.
    for (engine::Node n : {_groupBoss, _ImgMoney, _groupWave, _fightStart}) n.SetActive(false);
    _groupPaush.Find("dialog/txtRound").SetActive(false);
}

void PageFight::Start() {
    // The buttons appear with the start sequence, at least a second after set-up.
    if (!timer.Active()) {
        // An active timer means StartFight has already shown the buttons, so a Start that comes
        // late leaves them alone.
        _btnPaush.SetActive(false);
        _btnSpeed.SetActive(false);
    }
    _groupPaush.SetActive(false);
    // The curtain, made just before the page, stays in front of it.
    UniTransform::SubZIndex(GetNode());
}

// Takes the map along when the page goes by some way other than Abort or QuitStep. Those destroy
// it themselves and null the pointer, so it is not destroyed twice.
void PageFight::Destroyed() {
    if (mapFight) {
        mapFight->GetNode().Destroy();
        mapFight = nullptr;
    }
}

// ----- Set-up ----------------------------------------------------------------------------------

void PageFight::InitRound(const MsgStartRoundFight& result) {
    UniHelper::log("开始关卡战斗");
    // A second start reply is ignored; it would otherwise build another field over the first.
    if (inited) return;
    fightKind = FightKind::关卡;
    inited = true;
    UniTransform::SetText(_groupPaush.Find("dialog/title/text"),
                          result.round ? result.round->name.str() : "");
    // Created hid this line; a 关卡 fight shows it in place of the description text the other kinds
    // use.
    _groupPaush.Find("dialog/txtRound").SetActive(true);
    _groupPaush.Find("dialog/txt").SetActive(false);
    // Stories are copied by value with the null entries dropped, so StoriesAt can read them
    // without checks.
    storys.clear();
    for (const Ref<DBStory>& s : result.storys)
        if (s) storys.push_back(*s);
    monsters = result.monsters;
    heros = result.heros;
    // fightId is what the end messages send back to the server. When the reply carries no round
    // object, the plain roundId serves.
    fightId = result.round ? result.round->id : result.roundId;
    const Ref<DBMap> map = result.map;
    // Stories with showTime 2 play before the field is built, 0 on the finished field before the
    // fight, and 1 after a win.
    const std::vector<DBStory> before = StoriesAt(2);
    if (before.empty()) {
        ShowRoundFight(map);
        return;
    }
    if (PageStory* story = UniPage::Show<PageStory>(false)) {
        // The curtain is held while the story plays. ShowRoundFight frees it once the field
        // stands, and Abort does so if building fails.
        Cloud::Hold();
        story->Init(before, [this, map] { ShowRoundFight(map); });
    } else {
        // If the story page can't be shown the fight still goes ahead without it.
        ShowRoundFight(map);
    }
}

// Builds the field before showing the page and freeing the curtain, so the player never sees it
// half made. The try covers just this set-up, such as BuildField throwing for want of enemies; the
// delayed callback runs after the function has returned, so its exceptions don't come here. A
// missing map or empty image name falls back to "bg".
void PageFight::ShowRoundFight(const Ref<DBMap>& map) {
    try {
        BuildField(map && !map->imgName.empty() ? map->imgName.str() : "bg");
        Show();
        UniHelper::log("释放白云");
        Cloud::Free();
        After(1.0f, [this] {
            const std::vector<DBStory> opening = StoriesAt(0);
            if (opening.empty()) {
                StartFight();
                return;
            }
            if (PageStory* story = UniPage::Show<PageStory>(false)) {
                story->Init(opening, [this] { StartFight(); });
            } else {
                StartFight();
            }
        });
    } catch (const std::exception& e) {
        Abort(fmt::format("进入关卡战斗出错\n{}", e.what()));
    }
}

// The common set-up for every kind but 关卡. Title, map and enemy placing come from the kind's row.
// The kind and both teams must be stored before BuildField, because CreateHeros and CreateMonsters
// read them from the members. A failure on the way ends in Abort.
void PageFight::InitCommon(FightKind kind, Refs<DBUserHero> own, Refs<DBUserHero> enemies, int id,
                           const std::string& description) {
    if (inited) return;
    inited = true;
    try {
        fightKind = kind;
        const KindRow& row = Row(kind);
        UniTransform::SetText(_groupPaush.Find("dialog/title/text"), row.title);
        UniTransform::SetText(_groupPaush.Find("dialog/txt"), description);
        if (kind == FightKind::银币活动) _ImgMoney.SetActive(true);
        if (kind == FightKind::boss活动) {
            // The clock goes with its plate.
            _txtTime.SetActive(false);
            _txtTime.Parent().SetActive(false);
        }
        heros = std::move(own);
        monsters = std::move(enemies);
        fightId = id;
        BuildField(row.mapName);
        Show();
        Cloud::Free();
        After(1.0f, [this] { StartFight(); });
    } catch (const std::exception& e) {
        Abort(fmt::format("进入战斗出错\n{}", e.what()));
    }
}

// Throws when the list holds no enemy or just nulls: the fight is won through an enemy's death, so
// without one most kinds could not be won. Both callers catch this and abort.
void PageFight::BuildField(const std::string& mapName) {
    bool anyEnemy = false;
    for (const auto& m : monsters) anyEnemy = anyEnemy || m != nullptr;
    if (!anyEnemy) throw std::runtime_error("没有敌人");
    mapFight =
        MapFight::Create(static_cast<std::uint64_t>(UniHelper::Random(std::numeric_limits<int>::max(), 0)));
    mapFight->ChangeMap(mapName);
    CreateHeros();
    CreateMonsters();
}

// Gives up a fight that could not be set up. Setting both flags stops late callbacks and a later
// QuitStep, which would otherwise do the leaving a second time. The map goes too, as it may have
// been made before the failure.
void PageFight::Abort(const std::string& what) {
    UniHelper::error(what);
    decided = true;
    quitting = true;
    if (mapFight) {
        mapFight->GetNode().Destroy();
        mapFight = nullptr;
    }
    SetTimeScale(1);
    Cloud::Free();
    // The mode page hides itself right after it handed over the reply; it is told on the next
    // frame, so that it shows itself again after that.
    UniHelper::SetTimeout([] { UniBus::Post<BusEventType::EventEndFight>(false); }, 0);
    Free(0);
}

// The floor number goes into the description and is kept as fightId; without a tower in the reply
// it is 0.
void PageFight::InitTower(const MsgTowerStartFight& result) {
    const int floor = result.tower ? result.tower->level : 0;
    InitCommon(FightKind::镇龙塔, result.heros, result.monsters, floor, fmt::format("第{}层", floor));
}

// The seconds in the text come from the same setting on which OnTimer ends the fight, so the two
// agree.
void PageFight::InitTrialMoney(const MsgStartTrialMoney& result) {
    const Config& config = Config::Get();
    const int seconds = config.setupTrial ? config.setupTrial->trialMoneyTime : 0;
    Refs<DBUserHero> enemies;
    // A missing monster leaves the list empty, and BuildField then turns that into an abort.
    if (result.monster) enemies.push_back(result.monster);
    InitCommon(FightKind::银币活动, result.heros, enemies, 0,
               fmt::format("在{}秒内掠夺富商获得大量银币", seconds));
}

void PageFight::InitTrialExp(const MsgStartTrialExp& result) {
    InitCommon(FightKind::经验活动, result.heros, result.monsters, 0,
               "消灭全部刺客\n保卫成功可获得大量武将经验");
}

void PageFight::InitTrialBoss(const MsgStartTrialBoss& result) {
    Refs<DBUserHero> enemies;
    if (result.boss) enemies.push_back(result.boss);
    InitCommon(FightKind::boss活动, result.heros, enemies, 0, "挑战神魔boss，\nboss死亡后会掉落大量装备。");
}

void PageFight::InitGuildBoss(const MsgStartGuildBossFight& result) {
    Refs<DBUserHero> enemies;
    if (result.monster) enemies.push_back(result.monster);
    InitCommon(FightKind::联盟boss, result.heros, enemies, 0, "击败后可获得大量\n功勋和装备");
}

// targetId becomes fightId and goes back to the server in MsgPVPWin or MsgPVPLose.
void PageFight::InitPVP(const MsgStartPVPFight& result) {
    InitCommon(FightKind::pvp, result.heros, result.enemys, result.targetId,
               "挑战玩家武将\n胜利可获得荣誉并晋级排名");
}

// The boss flag picks the row, and with it the boss panel and the fixed enemy slot. targetId goes
// back later as the elementId of the world messages.
void PageFight::InitWorldFight(const MsgWorldStartFight& result, bool boss, int targetId) {
    InitCommon(boss ? FightKind::世界Boss : FightKind::世界怪物, result.heros, result.monsters, targetId,
               "战斗胜利可获得丰厚奖励");
}

void PageFight::InitWorldPVPFight(const MsgWorldStartPVP& result, int targetId) {
    UniHelper::log("开始世界pvp战斗");
    InitCommon(FightKind::世界玩家, result.heros, result.targetHeros, targetId, "击败玩家可获得丰厚奖励");
}

// Returns copies in their stored order; an empty result tells the callers to go straight on.
std::vector<DBStory> PageFight::StoriesAt(int showTime) const {
    std::vector<DBStory> out;
    for (const DBStory& s : storys)
        if (s.showTime == showTime) out.push_back(s);
    return out;
}

// Builds the player's side, skipping null heroes and those for which no role was made. Each role
// is handed to the report with 0 damage at once; EventHeroDamage adds the real amounts later.
void PageFight::CreateHeros() {
    const bool guard = fightKind == FightKind::经验活动;
    for (const Ref<DBUserHero>& hero : heros) {
        if (!hero) continue;
        Role* role =
            mapFight->CreateRole(hero, RoleGroup::友方, guard ? RoleMode::保卫主公模式 : RoleMode::正常模式);
        if (!role) continue;
        report.Add(RoleGroup::友方, hero, 0);
        // In the 经验活动 fight enemies come from both sides, so the heroes leave their usual slots
        // for places worked out by GuardPos. Slots 1 and 2 face right, those above 2 face left.
        if (!guard) continue;
        battle::Battle& sim = mapFight->Sim();
        const glm::vec2 at =
            battle::GuardPos(hero->pos, battle::Battle::GetPos(hero->pos, RoleGroup::友方, false),
                             battle::FieldOf(sim.Setup().halfScreenWidth, sim.Setup().cameraX));
        sim.SetPosition(role->uid, at);
        mapFight->Sim().SetLeft(role->uid, hero->pos > 2);
    }
}

// Called by BuildField for the first enemies and by NextWave for each later wave, so it must not
// count on the field being empty.
void PageFight::CreateMonsters() {
    if (!mapFight) return;
    battle::Battle& sim = mapFight->Sim();
    const KindRow& row = Row(fightKind);
    if (fightKind == FightKind::经验活动) {
        // Makes up to ten enemies per wave. Every pass draws anew from the non-null monsters, so
        // one monster can appear several times. The draw is cloned because its id and slot are
        // changed next, and the source has to stay as it came for later waves.
        for (int i = 0; i < 10; ++i) {
            std::vector<Ref<DBUserHero>> pool;
            for (const auto& m : monsters)
                if (m) pool.push_back(m);
            Ref<DBUserHero> pick = UniHelper::Clone(UniHelper::RandomList(pool));
            if (!pick) continue;
            pick->id = 10 * i * wave;
            // Two groups of five share slots 1 to 5: i = 2 gives slot 3 on the 友方 side, i = 7
            // gives slot 3 on the 敌方 side. The first group faces right and the second left, so
            // both run inwards.
            pick->pos = i < 5 ? i + 1 : i - 4;
            Role* role = mapFight->CreateRole(pick, RoleGroup::敌方, RoleMode::保卫主公模式);
            if (!role) continue;
            report.Add(RoleGroup::敌方, pick, 0);
            const RoleGroup side = i < 5 ? RoleGroup::友方 : RoleGroup::敌方;
            const int uid = role->uid;
            sim.SetPosition(uid, battle::Battle::GetPos(pick->pos, side, true));
            sim.Play(uid, "run", true);
            sim.SetLeft(uid, i >= 5);
            // The run time shrinks as the fight speeds up: at x2 it is 0.5. A time scale of 0, as
            // during a pause, would divide by zero, so 1 is used then.
            const float seconds = TimeScale() > 0 ? 1.0f / TimeScale() : 1.0f;
            // Once in place the enemy goes to its "loading" action and waits there until NextWave
            // or StartFight starts the roles.
            sim.MoveOver(uid, battle::Battle::GetPos(pick->pos, side, false), seconds,
                         [&sim, uid] { sim.Play(uid, "loading", true); });
        }
        return;
    }
    for (const Ref<DBUserHero>& source : monsters) {
        if (!source) continue;
        Ref<DBUserHero> hero = source;
        // Kinds with a fixed slot, such as 2 for the bosses, clone the hero first, so the entry in
        // monsters keeps its own slot. With 0 the entry is used as it is.
        if (row.enemyPos != 0) {
            hero = UniHelper::Clone(source);
            hero->pos = row.enemyPos;
        }
        Role* role = mapFight->CreateRole(hero, RoleGroup::敌方, row.enemyMode);
        if (!role) continue;
        report.Add(RoleGroup::敌方, hero, 0);
        if (row.boss) ShowBoss(*role);
    }
}

// Fills the boss panel for a boss just created, hence the full bar and the fixed 100% with the
// same number on both sides. EventHeroDamage keeps it up to date afterwards. Power counts to 100,
// so 50 fills half of its bar.
void PageFight::ShowBoss(Role& boss) {
    _groupBoss.SetActive(true);
    const float hp = boss.lessHp();
    UniTransform::SetProgress(_progressHp, 1);
    const std::int64_t shown = battle::ShownAmount(hp);
    UniTransform::SetText(_txtHp, fmt::format("{}/{}(100%)", shown, shown));
    if (boss.hero() && boss.hero()->roleData)
        UniTransform::SetImage(_imgBoss, "imgs/face/" + boss.hero()->roleData->fileName.str());
    UniTransform::SetProgress(_progressPower, static_cast<float>(boss.Power()) / 100.0f);
    UniHelper::log(fmt::format("创建boss{}", hp));
}

// Works in two steps: buttons, speed and the opening banner first, then a second later the roles
// and the clock. It is reached through delays and story callbacks, so it first checks that the
// field still exists and nothing has been decided; the second step checks again for the same
// reason.
void PageFight::StartFight() {
    if (!mapFight || decided) return;
    _btnPaush.SetActive(true);
    _btnSpeed.SetActive(true);
    const float speed = GetFightSpeed();
    UniTransform::SetImage(_txtSpeed, resPath() + SpeedText(speed));
    SetTimeScale(speed);
    if (fightKind == FightKind::经验活动) {
        ShowWave();
    } else {
        _fightStart.SetActive(true);
        UniTransform::Show(_fightStart);
        UniTransform::PlayAnimation(_fightStart);
        // The lambda holds a copy of the node handle, so it needs nothing from the page itself.
        engine::Node banner = _fightStart;
        After(1.0f, [banner] { UniTransform::Hide(banner); });
        UniAudio::PlaySound("kaizhan");
    }
    After(1.0f, [this] {
        if (!mapFight || decided) return;
        // Loops over a copy of the ids, so the loop does not depend on the simulation leaving its
        // own list unchanged while roles start.
        for (int uid : std::vector<int>(mapFight->Sim().roles())) mapFight->Sim().StartFight(uid);
        timer = Every(1.0f, [this] { OnTimer(); });
    });
}

// The wave number is part of the image name, wave 2 using "txt_wave2", so every wave that can be
// reached needs its picture.
void PageFight::ShowWave() {
    UniTransform::SetImage(_txtWave, resPath() + fmt::format("txt_wave{}", wave));
    _groupWave.SetActive(true);
    UniTransform::Show(_groupWave);
    UniTransform::PlayAnimation(_imgWave);
    engine::Node group = _groupWave;
    After(1.0f, [group]() mutable { group.SetActive(false); });
    UniAudio::PlaySound("kaizhan");
}

// ----- Running ---------------------------------------------------------------------------------

void PageFight::OnTimer() {
    if (decided) return;
    // Counts ticks of the one-second timer. The same count goes into the star rating, the 关卡 end
    // message and the size of the money pile.
    ++time;
    UniTransform::SetText(_txtTime, UniHelper::FormatTime(time, false));
    if (fightKind != FightKind::银币活动) return;
    MoveMerchant();
    const Config& config = Config::Get();
    const int limit = config.setupTrial ? config.setupTrial->trialMoneyTime : 0;
    // Lasting until the limit wins the 银币活动 fight; the other kinds returned above and have no time
    // limit here. Without setupTrial the limit is 0, so the first tick already ends it.
    if (time >= limit) Decide(true);
}

// Sends the first enemy found to a new random place, once per tick at most. It moves on only from
// the "loading" action, which the end of each run sets again, so a run under way or another action
// is not cut short.
void PageFight::MoveMerchant() {
    if (!mapFight) return;
    battle::Battle& sim = mapFight->Sim();
    const battle::Fighter* merchant = nullptr;
    for (int uid : sim.roles())
        if (const battle::Fighter* f = sim.Get(uid); f && f->group == RoleGroup::敌方) {
            merchant = f;
            break;
        }
    if (!merchant || merchant->figure.action != "loading") return;
    const int width = static_cast<int>(UniHelper::GetScreenWidth());
    const int r1 = UniHelper::Random(width - 101, 0);
    const int r2 = UniHelper::Random(250, 0);
    const glm::vec2 to = battle::MerchantTarget(UniHelper::GetScreenWidth(), r1, r2);
    const int uid = merchant->uid;
    sim.Play(uid, "run", true);
    // Faces left when the target lies to the left of where the merchant stands.
    sim.SetLeft(uid, merchant->pos.x > to.x);
    sim.MoveUniform(uid, to, 0.07f, [&sim, uid] { sim.Play(uid, "loading", true); });
}

// Level or vip is enough, and debugMode needs neither. Without a setup both limits are 0, so any
// loaded user passes; with no user loaded the button is refused.
void PageFight::ClickBtnSpeed() {
    const Config& config = Config::Get();
    const int needLevel = config.setup ? config.setup->fastFightNeedLevel : 0;
    const int needVip = config.setup ? config.setup->fastFightNeedVip : 0;
    const bool allowed =
        config.debugMode || (config.me && (config.me->level >= needLevel || config.me->vip >= needVip));
    if (!allowed) {
        Manager::Toast(fmt::format("战斗加速需要主公等级达到{}或贵族{}开启。", needLevel, needVip));
        return;
    }
    // Exactly 1 goes to 2 and anything else goes back to 1, so an odd stored speed such as 3
    // returns to 1 on the first click.
    const float speed = TimeScale() == 1.0f ? 2.0f : 1.0f;
    SetTimeScale(speed);
    // Stored at once, because Resume and the next fight take their speed from here.
    LoginServices::SetString(SpeedKey(), speed >= 2 ? "2" : "1");
    UniTransform::SetImage(_txtSpeed, resPath() + SpeedText(speed));
}

// A time scale of 0 freezes the fight while the dialog is open; Resume or QuitStep must set it
// again.
void PageFight::ClickBtnPaush() {
    _groupPaush.SetActive(true);
    UniTransform::SetOpacity(_groupPaush, 1);
    UniTransform::BringToFront(_groupPaush);
    SetTimeScale(0);
}

// The speed from before the pause needs no remembering, since ClickBtnSpeed stores each change.
void PageFight::Resume() {
    SetTimeScale(GetFightSpeed());
    _groupPaush.SetActive(false);
}

void PageFight::ClickBtnQuit() {
    // Keeps a second click from sending the world loss twice.
    if (quitting) return;
    // Giving up counts as a loss, and world fights have to tell the server here because QuitStep
    // sends nothing.
    if (fightKind == FightKind::世界怪物 || fightKind == FightKind::世界Boss ||
        fightKind == FightKind::世界玩家)
        SendWorldLose();
    fightWin = false;
    QuitStep();
}

void PageFight::EventHeroDamage(float damage, Role* role) {
    if (!role || !role->F()) return;
    report.Add(role->group(), role->hero(), damage);
    if (!Row(fightKind).boss || !mapFight) return;
    // The panel is worked out afresh from the first enemy's remaining hp, whichever role the event
    // names: 250 of 1000 gives 0.25. A full hp of 0 shows an empty bar instead of dividing by
    // zero.
    for (Role* r : mapFight->Roles()) {
        if (r->group() != RoleGroup::敌方) continue;
        const float hp = r->lessHp();
        const float full = r->hero() ? r->hero()->hp : 0;
        const float frac = full > 0 ? hp / full : 0;
        UniTransform::SetProgress(_progressHp, frac);
        UniTransform::SetText(_txtHp, battle::BossHpText(hp, full));
        break;
    }
}

void PageFight::EventBossPowerChanged(Role* role) {
    if (role) UniTransform::SetProgress(_progressPower, static_cast<float>(role->Power()) / 100.0f);
}

void PageFight::EventDropItem(Role* role) {
    if (fightKind != FightKind::银币活动 || !role) return;
    const int coins = 1 + UniHelper::Random(2, 0);
    // Coins start one unit above the drawn role, turned from world into canvas coordinates. A role
    // without a fighter uses the world's origin.
    const glm::vec2 from =
        engine::Camera::WorldToCanvas(role->F() ? role->DrawnPos() + glm::vec2(0, 1) : glm::vec2(0));
    for (int i = 0; i < coins; ++i) {
        engine::Node coin = engine::Node::CreateUI("coin", _groupUI);
        coin.SetSize({64, 64});
        UniTransform::SetImage(coin, "imgs/props/money");
        coin.SetPosition({from, 0});
        UniTransform::SetScale(coin, 0.5f);
        UniAudio::PlaySound("dianjin");
        const float height = static_cast<float>(50 + UniHelper::Random(50, 0));
        const float length =
            static_cast<float>(50 + UniHelper::Random(100, 0)) * (UniHelper::Random(2, 0) == 1 ? 1 : -1);
        // The pile's place in the coins' own layer: its position is only its offset from its anchor.
        const glm::vec3 pile = UniHelper::GetUIPosition(UniHelper::GetScreenPosition(_ImgMoney));
        // Each coin hops to one side, waits, flies to the pile and is freed there. The steps are
        // nested because each begins when the one before it is done.
        UniTransform::CreateTween(coin)->Jump3(height, length, 1.0f, [this, coin, pile]() mutable {
            UniHelper::SetTimeout(
                [this, coin, pile]() mutable {
                    UniTransform::CreateTween(coin)->Move(pile, 0.5f).OnComplete([this, coin]() mutable {
                        UniTransform::Free(coin);
                        // The pile shows what the merchant has lost by the time this coin lands.
                        const Config& config = Config::Get();
                        const int limit = config.setupTrial ? config.setupTrial->trialMoneyTime : 0;
                        const std::string image =
                            resPath() + fmt::format("money{}", battle::MoneyPile(time, limit));
                        // Sets the image only when the pile's stage has changed, since several
                        // coins can land within the same stage.
                        if (UniTransform::GetImageName(_ImgMoney) != image)
                            UniTransform::SetImage(_ImgMoney, image);
                    });
                },
                0.5f, coin);
        });
    }
}

// Decides the fight from who is left after each death. Once a result stands, later deaths change
// nothing.
void PageFight::EventRoleDie(Role* role) {
    if (!role || !role->F() || !mapFight || decided) return;
    battle::Battle& sim = mapFight->Sim();
    const battle::Fighter& dead = *role->F();
    // In the 经验活动 fight the loss of the own role in slot 6 ends it at once, however many others
    // live. All roles are set to 等待 first, so they stop fighting.
    if (fightKind == FightKind::经验活动 && dead.group == RoleGroup::友方 && dead.hero->pos == 6) {
        for (int uid : std::vector<int>(sim.roles())) sim.ChangeState(uid, RoleState::等待);
        Decide(false);
        return;
    }
    std::size_t ownAlive = 0, enemyAlive = 0;
    for (int uid : sim.roles()) {
        const battle::Fighter* f = sim.Get(uid);
        // The dying fighter can still be in the list, so it is left out by its uid. Writing
        // !(lessHp > 0) also counts a NaN value as dead.
        if (!f || f->uid == dead.uid || !(f->lessHp > 0)) continue;
        (f->group == RoleGroup::友方 ? ownAlive : enemyAlive) += 1;
    }
    // The own side is checked first, so if both sides are empty at once the fight is lost.
    if (ownAlive == 0) {
        Decide(false);
        return;
    }
    if (enemyAlive == 0) {
        if (fightKind == FightKind::经验活动) {
            // A cleared wave is not yet a win here; NextWave finds out whether another one
            // follows.
            After(1.0f, [this] { NextWave(); });
        } else {
            Decide(true);
        }
    }
}

void PageFight::NextWave() {
    if (decided || !mapFight) return;
    ++wave;
    const Config& config = Config::Get();
    const int waves = config.setupTrial ? config.setupTrial->trialExpWave : 1;
    // With trialExpWave at 3, clearing the third wave raises wave to 4, and that wins. Without
    // setupTrial one wave is enough.
    if (wave > waves) {
        Decide(true);
        return;
    }
    battle::Battle& sim = mapFight->Sim();
    // Survivors get their full hp back before the next wave; the fallen stay out.
    for (int uid : sim.roles())
        if (battle::Fighter* f = sim.Get(uid); f && f->lessHp > 0) {
            f->lessHp = f->hero->hp;
            sim.ShowHpBar(uid);
        }
    ShowWave();
    // One second for the banner, one for the enemies to run in, then all roles start, survivors
    // included. The player may quit during either wait, so each step checks again.
    After(1.0f, [this] {
        if (decided) return;
        CreateMonsters();
        After(1.0f, [this] {
            if (decided || !mapFight) return;
            for (int uid : std::vector<int>(mapFight->Sim().roles())) mapFight->Sim().StartFight(uid);
        });
    });
}

// ----- Outcome ---------------------------------------------------------------------------------

void PageFight::Decide(bool win) {
    // The first result stands: a later death or clock tick can't overturn it.
    if (decided) return;
    decided = true;
    MapFight::SetFightOver(true);
    timer.Dispose();
    // With the buttons gone, neither a pause nor a speed change can disturb the time scale while
    // SlowStep raises it.
    _btnSpeed.SetActive(false);
    _btnPaush.SetActive(false);
    SlowCamera([this, win] {
        // The page may have been left during the slow motion, and then no result may be sent or
        // shown.
        if (quitting) return;
        win ? Win() : Lose();
    });
}

void PageFight::SlowCamera(std::function<void()> cb) {
    SetTimeScale(0);
    SlowStep(std::move(cb));
}

// Raises the time scale by 0.15 per step until it is at least 1, then calls cb: from 0 through
// 0.15 and 0.30 up to about 1.05, seven steps. The player's x2 is not restored, so the ending
// plays at about normal speed.
void PageFight::SlowStep(std::function<void()> cb) {
    if (TimeScale() < 1) {
        SetTimeScale(TimeScale() + 0.15f);
        After(0.1f, [this, cb = std::move(cb)] { SlowStep(cb); });
        return;
    }
    cb();
}

void PageFight::Win() {
    timer.Dispose();
    // Must be set before the result is sent, because OnWorldFightWin ignores the server's answer
    // unless the page has won.
    fightWin = true;
    if (mapFight)
        for (int uid : std::vector<int>(mapFight->Sim().roles()))
            if (const battle::Fighter* f = mapFight->Sim().Get(uid); f && f->group == RoleGroup::友方)
                mapFight->Sim().ChangeState(uid, RoleState::胜利);
    UniAudio::StopMusic();
    UniAudio::PlaySound("battle_win");
    const std::vector<DBStory> after = StoriesAt(1);
    // Only a 关卡 fight has a closing story. The result is sent by ShowWin after it, or at once when
    // there is no story or its page can't be shown.
    if (fightKind == FightKind::关卡 && !after.empty()) {
        if (PageStory* story = UniPage::Show<PageStory>(false)) {
            story->Init(after, [this] { ShowWin(); });
            return;
        }
    }
    ShowWin();
}

// Reports the loss in the way the kind needs. 关卡 and the world kinds send and show the dialog a
// second later without waiting; pvp shows it only after the server's reply, and leaves without a
// dialog on failure or silence.
void PageFight::Lose() {
    timer.Dispose();
    fightWin = false;
    if (mapFight)
        for (int uid : std::vector<int>(mapFight->Sim().roles()))
            if (const battle::Fighter* f = mapFight->Sim().Get(uid); f && f->group == RoleGroup::敌方)
                mapFight->Sim().ChangeState(uid, RoleState::胜利);
    UniAudio::StopMusic();
    UniAudio::PlaySound("battle_fail");
    ++endMessages;
    switch (fightKind) {
        case FightKind::关卡:
            Request(MsgLoseRoundFight{.roundId = fightId});
            After(1.0f, [this] { ShowLoss(); });
            break;
        case FightKind::pvp:
            Request(MsgPVPLose{.targetId = fightId},
                    [this](const MsgPVPLose&) {
                        waitReply.Dispose();
                        After(1.0f, [this] { ShowLoss(); });
                    },
                    {.onFail = [this] { QuitStep(); }});
            AwaitReply();
            break;
        case FightKind::世界怪物:
        case FightKind::世界Boss:
        case FightKind::世界玩家:
            SendWorldLose();
            After(1.0f, [this] { ShowLoss(); });
            break;
        default:
            // The trial, tower and guild kinds send nothing on a loss, so the count raised above
            // the switch is taken back.
            --endMessages;
            After(1.0f, [this] { ShowLoss(); });
            break;
    }
}

// The result dialog stands alone over the battlefield: the clock, the boss panel and the wave
// banner are the running fight's and go when it is decided.
void PageFight::ClearHud() {
    for (engine::Node n : {_txtTime.Parent(), _groupBoss, _groupWave, _btnSpeed, _btnPaush})
        if (n) n.SetActive(false);
}

void PageFight::ShowLoss() {
    if (quitting) return;
    ClearHud();
    // With a handler the page stays open behind the dialog until EventQuitFight arrives. Without
    // one it would stay for good, so it logs an error and leaves by itself.
    if (FightResultCalls::Get().showLose) {
        FightResultCalls::Get().showLose(report);
        return;
    }
    UniHelper::error("没有战斗结果页");
    After(1.0f, [this] { QuitStep(); });
}

// Stars are worked out for 关卡 alone; the other kinds pass 0. The team size counts the non-null
// heroes that came with the reply, not the roles on the field, so the fallen are included.
void PageFight::ShowWin() {
    int star = 0;
    if (fightKind == FightKind::关卡) {
        const Config& config = Config::Get();
        const int heroDie = config.setupFight ? config.setupFight->roundHeroDie : 0;
        const int finish = config.setupFight ? config.setupFight->roundFinishTime : 0;
        const int alive = mapFight ? static_cast<int>(mapFight->Sim().AliveCount(RoleGroup::友方)) : 0;
        int total = 0;
        for (const auto& h : heros) total += h != nullptr;
        star = battle::CountStars(total, alive, heroDie, time, finish);
    }
    SendEnd(battle::ReportedDamage(report.heroTotalDamage), star);
}

// Drops a wait still running before starting a new one, so two can't end the page. On silence the
// fight is reported as not won, even if it was won on screen.
void PageFight::AwaitReply() {
    waitReply.Dispose();
    waitReply = After(kReplyWait, [this] {
        UniHelper::error("战斗结果没有回应");
        fightWin = false;
        QuitStep();
    });
}

// Sends the win message for the kind and takes the rewards from its reply. The world kinds go
// through WorldSocket, which has no reply callback here; their answer arrives in OnWorldFightWin.
// A failed request leaves the page as not won.
void PageFight::SendEnd(int damage, int star) {
    ++endMessages;
    auto onFail = [this] {
        fightWin = false;
        QuitStep();
    };
    auto hand = [this, star](const Ref<DBUser>& user, const Refs<DropItem>& items) {
        waitReply.Dispose();
        After(1.0f, [this, user, items, star] {
            // The old user must be fetched before the new one replaces it, as the result page gets
            // it and the rank gain is worked out from it.
            const Ref<DBUser> old = Config::Get().me;
            if (user) Config::Get().me = user;
            UniBus::Post<BusEventType::EventUpdateMyInfo>();
            ClearHud();
            if (!FightResultCalls::Get().showWin) {
                UniHelper::error("没有战斗结果页");
                After(1.0f, [this] { QuitStep(); });
                return;
            }
            FightResultCalls::Get().showWin(items, report, star, old);
            // A smaller rank number is better, so the gain is old minus new: from 120 to 100 gives
            // 20.
            if (fightKind == FightKind::pvp && FightResultCalls::Get().showRank && user && old)
                FightResultCalls::Get().showRank(user->pvpRank, old->pvpRank - user->pvpRank);
        });
    };
    // Some replies carry a single item; it becomes a list of one, or an empty list when null, so
    // hand can treat all kinds alike.
    auto one = [](const Ref<DropItem>& item) {
        Refs<DropItem> list;
        if (item) list.push_back(item);
        return list;
    };
    switch (fightKind) {
        case FightKind::关卡:
            Request(MsgEndRoundFight{.roundId = fightId, .star = star, .totalDamage = damage, .time = time},
                    [hand](const MsgEndRoundFight& r) { hand(r.user, r.items); }, {.onFail = onFail});
            break;
        case FightKind::镇龙塔:
            Request(MsgTowerEndFight{.damage = damage},
                    [hand](const MsgTowerEndFight& r) { hand(r.user, r.items); }, {.onFail = onFail});
            break;
        case FightKind::银币活动:
            Request(MsgEndTrialMoney{.damage = damage},
                    [hand, one](const MsgEndTrialMoney& r) { hand(r.user, one(r.items)); },
                    {.onFail = onFail});
            break;
        case FightKind::经验活动:
            Request(MsgEndTrialExp{.damage = damage},
                    [hand, one](const MsgEndTrialExp& r) { hand(r.user, one(r.items)); }, {.onFail = onFail});
            break;
        case FightKind::boss活动:
            Request(MsgEndTrialBoss{.damage = damage},
                    [hand](const MsgEndTrialBoss& r) { hand(r.user, r.items); }, {.onFail = onFail});
            break;
        case FightKind::联盟boss:
            Request(MsgEndGuildBossFight{.damage = damage},
                    [hand](const MsgEndGuildBossFight& r) { hand(r.user, r.items); }, {.onFail = onFail});
            break;
        case FightKind::pvp:
            Request(MsgPVPWin{.targetId = fightId, .damage = damage},
                    [hand](const MsgPVPWin& r) { hand(r.user, r.items); }, {.onFail = onFail});
            break;
        case FightKind::世界怪物:
        case FightKind::世界Boss:
            UniHelper::log("发送战斗胜利结果");
            WorldSocket::Send(MsgWorldWinFight{.totalDamage = damage, .elementId = fightId});
            break;
        case FightKind::世界玩家:
            UniHelper::log("发送世界pvp胜利");
            WorldSocket::Send(MsgWorldWinPVP{.totalDamage = damage, .targetId = fightId});
            break;
    }
    AwaitReply();
}

// fightId holds whichever id the world Init call was given, so it goes out as targetId against a
// player and as elementId otherwise.
void PageFight::SendWorldLose() {
    if (fightKind == FightKind::世界玩家) {
        WorldSocket::Send(MsgWorldLosePVP{.targetId = fightId});
    } else {
        WorldSocket::Send(MsgWorldLoseFight{.elementId = fightId});
    }
}

void PageFight::OnWorldFightWin(const MsgWorldFightWin& msg) {
    UniHelper::log("世界战斗胜利");
    // The answer counts only while this page has won and is still open. After a timeout both
    // conditions fail, so a late one is dropped.
    if (!fightWin || quitting) return;
    waitReply.Dispose();
    // Copied out of the message because the callback runs a second later, when msg may be gone.
    const Ref<DBUser> user = msg.user;
    const Refs<DropItem> items = msg.items;
    After(1.0f, [this, user, items] {
        const Ref<DBUser> old = Config::Get().me;
        if (user) Config::Get().me = user;
        UniBus::Post<BusEventType::EventUpdateMyInfo>();
        ClearHud();
        if (FightResultCalls::Get().showWin) {
            FightResultCalls::Get().showWin(items, report, 0, old);
        } else {
            After(1.0f, [this] { QuitStep(); });
        }
    });
}

void PageFight::EventQuitFight() {
    QuitStep();
}

// The common way out, whether after the result dialog, by the quit button or on an error. Timers
// stop and the simulation is cleared at once; the map and page go only when the curtain calls
// back, so the player doesn't see them vanish.
void PageFight::QuitStep() {
    if (quitting) return;
    quitting = true;
    decided = true;
    waitReply.Dispose();
    timer.Dispose();
    MapFight::SetFightOver(true);
    if (mapFight) mapFight->Sim().Clear();
    // The fight may be paused at 0 or running at x2, and that must not carry over to the pages
    // after it.
    SetTimeScale(1);
    const bool world = Row(fightKind).world;
    // Kept by value along with the node handle, so the callback can test whether the page still
    // lives before it touches any member.
    const bool win = fightWin;
    engine::Node self = GetNode();
    Cloud::Show([this, self, world, win] {
        if (!self.Alive()) {
            Cloud::Free();
            return;
        }
        if (mapFight) {
            mapFight->GetNode().Destroy();
            mapFight = nullptr;
        }
        UniAudio::PlayMusic(world ? Config::musicWorld : Config::musicCity, true);
        // Posted while the page still exists and before the curtain is freed, so listeners can
        // bring their own page back behind it.
        UniBus::Post<BusEventType::EventEndFight>(win);
        Free(0);
        Cloud::Free();
    });
}

}  // namespace scripts
