/*
 * Shows how a fight ended: a win panel with stars, drops and experience or rank, a loss panel, and
 * a damage breakdown opened from either side's totals. The win panel is laid out from three
 * members, winStars, winDrops and winTail, which ShowWin fills and ShowRank adjusts before FitWin
 * places everything. Much of the motion runs on delayed steps that carry copies of what they need.
 * Every way out passes through Close, which lets only the first caller on; that caller then posts
 * EventQuitFight or hands over to the level-up hook.
 */
#include "battle/PageFightResult.h"

#include "battle/MapFight.h"
#include "battle/rules/ResultLayout.h"
#include "engine/ui/Layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"

namespace scripts {
namespace {

// Rounds to a whole number, ties going to the even one in the default rounding mode: 2.5 gives 2
// and 3.5 gives 4.
std::string Whole(float value) {
    return fmt::format("{:.0f}", std::nearbyint(value));
}

// Counts as finished when there is no guide hook or no player to ask about.
bool TutorialUnfinished() {
    const auto& maxGuide = Manager::GetHooks().maxGuide;
    return maxGuide && Config::Get().me && Config::Get().me->guideIndex < maxGuide();
}

// The drop's kind decides which record holds the name. A missing record or another kind gives an
// empty string, and ShowWin still adds a label for it, so there is one label per drop.
std::string DropName(const DropItem& drop) {
    switch (drop.kind) {
        case 0:
            return drop.prop ? drop.prop->name.str() : std::string();
        case 1:
            return drop.equip && drop.equip->equipData ? drop.equip->equipData->name.str() : std::string();
        case 2:
            return drop.hero && drop.hero->roleData ? drop.hero->roleData->name.str() : std::string();
        default:
            return {};
    }
}

}  // namespace

// Lord experience is a drop of kind 0 whose prop is also of kind 0. Without one the result is 0,
// which ShowWin takes as the sign to hide the experience line.
int LordExpOf(const Refs<DropItem>& items) {
    int exp = 0;
    for (const auto& d : items)
        if (d && d->kind == 0 && d->prop && d->prop->kind == 0) exp = d->count;
    return exp;
}

void PageFightResult::Created() {
    // The two item nodes serve as templates: they stay hidden here, and each clone is switched on
    // after it has been added to its list.
    _itemDamage.SetActive(false);
    // Every hero in the breakdown fought, so its rows never fly the line-up pennant.
    _itemDamage.Find("itemHero/fight").Destroy();
    _itemName.SetActive(false);
    // The top edge is the centre plus half the height: y 20 and height 600 give 320. It must be
    // read before FitWin resizes the panel, since each later layout is measured from it.
    winTop = UniTransform::GetY(_groupWin) + UniTransform::GetUIHeight(_groupWin) / 2;
}

void PageFightResult::DimField() {
    constexpr float kUnderVeil = 0.62f;
    if (MapFight* map = MapFight::Current()) map->DimMap(kUnderVeil);
}

// Places the whole win panel from the three layout members and the stored top edge, not from its
// present size, so it can run again after ShowRank changes winTail.
void PageFightResult::FitWin() {
    const battle::WinLayout l = battle::LayOutWin(winStars, winDrops, winTail);
    UniTransform::SetUISize(_groupWin, l.width, l.height);
    // The banner may stand this much higher than the template has it and stay under the notices.
    constexpr float kRaise = 12;
    // Turns the top edge back into a centre: a top of 300 with a height of 500 puts the panel at y
    // 50.
    UniTransform::SetY(_groupWin, battle::ResultTop(l, winTop + kRaise) - l.height / 2);
    // The layout measures downward from the top, the nodes upward, hence the minus sign.
    const auto at = [](engine::Node n, float x, float down) { UniTransform::SetPosition(n, {x, -down, 0}); };
    _groupStar.SetActive(winStars);
    at(_groupStar, 0, l.starsY);
    at(_txtDamage1, -90, l.damageY);
    at(_btnDamage1, 150, l.damageY);
    _tray.SetActive(l.columns > 0);
    if (l.columns > 0) {
        UniTransform::SetUISize(_tray, l.trayWidth, l.trayHeight);
        at(_tray, 0, l.trayTop);
        const float gap = l.names ? battle::kDropGapNamed : battle::kDropGap;
        if (auto* grid = _listItems.Get<engine::GridLayout>()) {
            grid->columns = l.columns;
            grid->spacing = {gap, battle::kDropGap};
            grid->SetDirty();
        }
        _listNames.SetActive(l.names);
        if (auto* grid = _listNames.Get<engine::GridLayout>()) {
            grid->columns = l.columns;
            // A name cell is as wide as a drop cell plus its gap, which is the step from one drop
            // to the next, so names keep pace with the columns above.
            grid->cellSize = {battle::kDropCell + gap, battle::kDropNameHeight};
            grid->SetDirty();
        }
    }
    // Experience and rank can share one place because ShowWin hides the rank and ShowRank hides
    // the experience.
    at(_groupExp, 0, l.tailY);
    at(_groupRank, 0, l.tailY);
    at(_groupWin.FindChild("rule"), 0, l.ruleY);
    at(_groupWin.FindChild("txtClose@"), 0, l.closeY);
}

// Sets up the panel at once and leaves the motion to timers: stars from 0.3 s, closing allowed at
// 1 s, the experience bar at 1.2 s and a level change at 2 s. The record passed in holds the
// player before the fight, and Config holds the present one.
void PageFightResult::ShowWin(const Refs<DropItem>& items, const DamageReport& fightReport, int star,
                              const Ref<DBUser>& user) {
    _groupWin.FindChild("txtClose@").SetActive(false);
    if (TutorialUnfinished()) After(3.0f, [] { UniBus::Post<BusEventType::EventShowGuide>(); });
    if (engine::Node guide = UniPage::GetPage("PageGuide")) UniTransform::BringToFront(guide);
    for (int i = 1; i <= 3; ++i) _groupStar.FindChild(fmt::format("star{}", i)).SetActive(false);
    Show();
    DimField();
    UniTransform::ToCenter(_groupDamage, false);
    UniTransform::ToCenter(_groupLose, false);
    _groupWin.SetActive(true);
    _groupExp.SetActive(false);
    _groupRank.SetActive(false);
    report = fightReport;
    UniTransform::SetText(_txtDamage1, "总伤害 " + Whole(report.heroTotalDamage));

    UniTransform::ClearChildren(_listItems);
    UniTransform::ClearChildren(_listNames);
    Manager::CreateDropItems(_listItems, items);
    // Counts only drops that are present, since FitWin sizes the tray by this number.
    winDrops = 0;
    for (const Ref<DropItem>& d : items) {
        if (!d) continue;
        ++winDrops;
        engine::Node name = UniTransform::Instantiate(_itemName);
        UniTransform::AddChild(_listNames, name);
        name.SetActive(true);
        UniTransform::SetText(name, DropName(*d));
    }
    const int x = LordExpOf(items);
    // Copies, because the delayed steps below run after this call has returned. Without a current
    // player, now equals before and no level change is seen.
    const DBUser before = user ? *user : DBUser{};
    const DBUser now = Config::Get().me ? *Config::Get().me : before;
    // A next-level figure of 0, as for a missing record, gives an empty bar instead of a division
    // by zero.
    const auto ratio = [](std::int64_t exp, int next) {
        return next > 0 ? static_cast<float>(exp) / static_cast<float>(next) : 0.0f;
    };
    engine::Node progress = _groupExp.FindChild("progress");
    _groupExp.SetActive(x > 0);
    UniTransform::SetText(_groupExp.FindChild("level"), fmt::format("LV. {}", before.level));
    UniTransform::SetText(_groupExp.FindChild("exp"), fmt::format("+{}", x));
    UniTransform::SetProgress(progress, ratio(before.exp, before.nextLevelExp));
    // With 40 of 200 before and 60 gained, the bar slides from 0.2 to 0.5.
    After(1.2f, [this, progress, before, x, ratio] {
        SlideTo(progress, ratio(before.exp + x, before.nextLevelExp), 0.3f);
    });
    if (before.level < now.level) {
        // Known at once, so that a close before the animation still opens the level-up pop-up.
        lastLevel = before.level;
        // Starts at 2 s, when the first slide (1.2 s plus 0.3 s) has ended; two slides at once
        // would both write to the same bar.
        After(2.0f, [this, progress, now, ratio] {
            UniTransform::SetText(_groupExp.FindChild("level"), fmt::format("LV. {}", now.level));
            UniTransform::SetProgress(progress, 0);
            SlideTo(progress, ratio(now.exp, now.nextLevelExp), 0.3f);
        });
    }
    // These must be set, together with winDrops above, before FitWin reads them.
    winStars = star > 0;
    winTail = x > 0;
    FitWin();
    if (star > 0)
        for (int i = 1; i <= std::min(star, 3); ++i) ShowStar(i);
    // Until this runs, ClickBg ignores taps, so a tap left over from the fight does not dismiss
    // the result.
    After(1.0f, [this] {
        canClose = true;
        UniTransform::Show(_groupWin.FindChild("txtClose@"));
    });
}

// The delay grows by 0.3 s per star, as long as one star's own motion, so each begins as the one
// before it lands.
void PageFightResult::ShowStar(int j) {
    engine::Node node = _groupStar.FindChild(fmt::format("star{}", j));
    After(0.3f * static_cast<float>(j), [node]() mutable {
        node.SetActive(true);
        UniTransform::SetScale(node, 8);
        UniTransform::SetOpacity(node, 0);
        UniTransform::SetRotationZ(node, 0);
        UniTransform::CreateTween(node)->Scale(1, 0.3f);
        UniTransform::CreateTween(node)->Fade(1, 0.3f);
        // Only one of the three tweens carries the sound, so it plays once per star.
        UniTransform::CreateTween(node)->RotateZ(360, 0.3f).OnComplete(
            [] { PageServices::PlaySound("sound_star"); });
    });
}

// Moves a bar evenly from its present value to the target. Time is counted in ticks of a sixtieth
// of a second, so 0.3 s takes about 18 of them.
void PageFightResult::SlideTo(engine::Node slider, float to, float time) {
    const float from = UniTransform::GetProgress(slider);
    auto elapsed = std::make_shared<float>(0.0f);
    // The callback has to stop its own timer, but the handle exists only once SetInterval returns;
    // the shared pointer lets the callback reach the handle stored afterwards.
    auto timer = std::make_shared<engine::TimerHandle>();
    constexpr float kStep = 1.0f / 60.0f;
    *timer = UniTransform::SetInterval(
        slider,
        [slider, from, to, time, elapsed, timer] {
            *elapsed += kStep;
            // Capped at 1, so the last tick ends on the target and does not overshoot.
            const float t = std::min(1.0f, *elapsed / time);
            UniTransform::SetProgress(slider, from + (to - from) * t);
            if (t >= 1.0f) timer->Dispose();
        },
        kStep);
}

// Unlike a win, a loss has no stars or bars to wait for, so closing is allowed at once.
void PageFightResult::ShowLose(const DamageReport& fightReport) {
    Show();
    DimField();
    UniTransform::ToCenter(_groupDamage, false);
    UniTransform::ToCenter(_groupLose, false);
    _groupWin.SetActive(false);
    UniTransform::Show(_groupLose);
    report = fightReport;
    UniTransform::SetText(_txtDamage2, "总伤害 " + Whole(report.heroTotalDamage));
    canClose = true;
}

// Puts the rank in the place of the experience line. ShowWin hides the rank group, so this has to
// come after it. Rank 12 with a change of 3 reads 12(+3) in green with the arrow; a change of 0 or
// less reads 12(未变化) in white.
void PageFightResult::ShowRank(int rank, int changed_value) {
    _groupExp.SetActive(false);
    _groupRank.SetActive(true);
    winTail = true;
    FitWin();
    engine::Node text = _groupRank.FindChild("rank");
    UniTransform::SetText(
        text, fmt::format("{}({})", rank, changed_value > 0 ? fmt::format("+{}", changed_value) : "未变化"));
    _groupRank.FindChild("arrow").SetActive(changed_value > 0);
    UniTransform::SetColor(text, changed_value > 0 ? "#379487" : "#ffffff");
}

// Rebuilds both columns on each opening, clearing them first so that rows do not pile up. Own
// heroes go left, everyone else right.
void PageFightResult::ClickBtnDamage() {
    UniTransform::ClearChildren(_listDamageLeft);
    UniTransform::ClearChildren(_listDamageRight);
    UniTransform::SetText(_totalDiamage1, fmt::format("{:.0f}", report.heroTotalDamage));
    UniTransform::SetText(_totalDiamage2, fmt::format("{:.0f}", report.EnemyTotalDamage));
    for (const DamageDetail& d : report.detail) {
        const bool own = d.group == battle::RoleGroup::友方;
        engine::Node row = UniTransform::Instantiate(_itemDamage);
        UniTransform::AddChild(own ? _listDamageLeft : _listDamageRight, row);
        row.SetActive(true);
        UniTransform::SetText(row.FindChild("name"),
                              d.hero && d.hero->roleData ? d.hero->roleData->name.str() : "");
        if (ItemHero* cell = ItemHero::Of(row.FindChild("itemHero")); cell && d.hero) cell->Show(d.hero);
        UniTransform::SetText(row.FindChild("damage"), fmt::format("{:.0f}", d.damage));
        engine::Node bar = row.FindChild("progress");
        UniTransform::SetImage(bar.Find("bar/img"), resPath() + (own ? "bar_me_1" : "bar_me_3"));
        // Each bar shows a share of its own side's total: 300 out of 1200 fills a quarter. A side
        // without damage keeps empty bars.
        const float total = own ? report.heroTotalDamage : report.EnemyTotalDamage;
        UniTransform::SetProgress(bar, 0);
        SlideTo(bar, total > 0 ? d.damage / total : 0.0f, 0.3f);
    }
    // Comes after the loop because FitRest counts the rows in each list.
    FitRest(_groupDamage.FindChild("restLeft"), _listDamageLeft);
    FitRest(_groupDamage.FindChild("restRight"), _listDamageRight);
    UniTransform::Show(_groupDamage);
}

// Fills the space under a short column with a panel. Three rows of 100 with a spacing of 10 use
// 328 with the gap, leaving 216: the panel sits at -424 and its art is 176 high and 256 wide. A
// column without rows leaves the full 544.
void PageFightResult::FitRest(engine::Node rest, engine::Node list) {
    // The column's scroll starts where the tray's template puts it and is this tall.
    constexpr float kColumnTop = 96, kColumnHeight = 544, kGap = 8, kLeast = 90, kArtLeast = 120;
    const auto* box = list.Get<engine::BoxLayout>();
    const float spacing = box ? box->spacing : 0.f;
    const auto rows = static_cast<float>(list.ChildCount());
    const float used =
        rows > 0 ? rows * UniTransform::GetUIHeight(_itemDamage) + (rows - 1) * spacing + kGap : 0.f;
    const float height = kColumnHeight - used;
    // Below 90 the panel is hidden; from 90 up to 160 it shows without art, which needs 120 plus a
    // margin of 40.
    rest.SetActive(height >= kLeast);
    if (height < kLeast) return;
    UniTransform::SetUIHeight(rest, height);
    UniTransform::SetY(rest, -(kColumnTop + used));
    engine::Node art = rest.FindChild("art");
    constexpr float kArtWidth = 320, kArtHeight = 220, kArtMargin = 40;
    const float artHeight = std::min(kArtHeight, height - kArtMargin);
    art.SetActive(artHeight >= kArtLeast);
    UniTransform::SetUISize(art, kArtWidth * artHeight / kArtHeight, artHeight);
}

void PageFightResult::ClickGroupDamage() {
    UniTransform::Hide(_groupDamage);
}

// Returns true only for the first caller, so a tap on the background and a tap on a button cannot
// both post EventQuitFight.
bool PageFightResult::Close() {
    if (closed) return false;
    closed = true;
    Free(0.3f);
    return true;
}

void PageFightResult::ClickBg() {
    // canClose is tested first, so a tap that comes too early does not use up the single Close.
    if (!canClose || !Close()) return;
    if (lastLevel <= 0) {
        UniBus::Post<BusEventType::EventQuitFight>();
        return;
    }
    // After a rise from 7 to 9 the hook receives 7 and 9. This page posts no EventQuitFight in
    // that case.
    const int level = Config::Get().me ? Config::Get().me->level : lastLevel;
    if (const auto& levelUp = Manager::GetHooks().levelUp) {
        levelUp(lastLevel, level);
    } else {
        UniBus::Post<BusEventType::EventQuitFight>();
    }
}

// Leaves for another page without the level-up step. The delay uses the general timer, not the
// page's own After, because Close has already begun to free this page. Only the page name is
// captured, and both callers pass string literals, which outlive the wait.
void PageFightResult::GoTo(const char* page) {
    if (!Close()) return;
    UniBus::Post<BusEventType::EventQuitFight>();
    // After the fight has gone, so the page belongs to nobody.
    UniHelper::SetTimeout(
        [page] {
            if (!UniPage::Show(page, true)) UniHelper::error("页面未注册", page);
        },
        1.0f);
}

void PageFightResult::ClickBtnGoHero() {
    GoTo("PageHero");
}

void PageFightResult::ClickBtnGoEquip() {
    GoTo("PageEquip");
}

}  // namespace scripts
