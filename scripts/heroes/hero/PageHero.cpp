/*
 * Runs the hero page: it fetches the roster, keeps one hero selected and shows that hero's details
 * by tab. Start requests the data, and ShowRoster stores the reply, draws the list and the
 * selected hero, and then opens the first tab. The drawing methods share heros, selectedHero and
 * tab, so a change to one of these needs the matching redraw after it. Replies with a changed hero
 * go through UpdateHero, which swaps the record wherever the page holds it. Both ways out call
 * Leave first, to release the figure.
 */
#include "heroes/hero/PageHero.h"

#include <fmt/format.h>

#include <algorithm>

#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniSpine.h"
#include "heroes/HeroNodes.h"
#include "heroes/HeroPrefs.h"
#include "heroes/HeroRules.h"
#include "heroes/team/PageTeam.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"
#include "shell/connections/GameSocket.h"

namespace scripts {

using heronodes::At;

void PageHero::Start() {
    GetData();
    UniTransform::ToCenter(_groupStarResult, false);
    _groupMenu.SetActive(false);
    At(_groupSplit, "eff_split").SetActive(false);
    RestoreQualityBoxes();
    if (GuideUnfinished()) After(0.5f, [] { UniBus::Post<BusEventType::EventShowGuide>(); });
}

// False as long as the guide hook or the user record is missing, so the guide event is not posted
// then.
bool PageHero::GuideUnfinished() const {
    auto& maxGuide = Manager::GetHooks().maxGuide;
    const Ref<DBUser>& me = Config::Get().me;
    return maxGuide && me && me->guideIndex < maxGuide();
}

void PageHero::GetData() {
    Request(MsgGetHeros{}, [this](const MsgGetHeros& reply) { ShowRoster(reply); });
}

// The order matters: the counts are stored before UpdateInfo prints them, ShowHeros picks the
// selected hero before ShowHero draws it, and the tab comes last because it decides which of the
// filled groups are visible.
void PageHero::ShowRoster(const MsgGetHeros& reply) {
    heros = reply.heros;
    yokes = reply.yokes;
    userActions = reply.userActions;
    soulCount = reply.soulCount;
    stoneCount = reply.stoneCount;
    drawn = true;
    UpdateInfo();
    ShowHeros();
    ShowHero(true);
    Show();
    // Opens the first tab by way of a made-up tap, so the start takes the same path as a real one.
    TouchEvent tab0;
    tab0.sender = _tab0;
    ClickTab(tab0);
}

void PageHero::UpdateInfo() {
    const Ref<DBUser>& me = Config::Get().me;
    UniTransform::SetText(_txtMoney, std::to_string(me ? me->money : 0));
    UniTransform::SetText(_txt_exp, std::to_string(me ? me->heroExp : 0));
    UniTransform::SetText(_txt_stone, std::to_string(stoneCount));
    UniTransform::SetText(_txt_soul, std::to_string(soulCount));
}

void PageHero::EventUpdateMyInfo() {
    // Before the first reply the stone and soul counts are not known yet, so events arriving that
    // early are left to ShowRoster.
    if (drawn) UpdateInfo();
}

void PageHero::ShowHeros() {
    // The qualified name is needed, since the member SortHeros hides the free function. The list
    // is drawn in order 0; the member version sorts by heroSortKind.
    scripts::SortHeros(heros, 0);
    // A new reply brings new records, so the selection is carried over by id and then points into
    // the new list. The "selected" mark below compares pointers and relies on that. If the hero is
    // gone, the first in the list takes over; an empty roster gives null.
    Ref<DBUserHero> keep;
    if (selectedHero)
        for (const auto& h : heros)
            if (h->id == selectedHero->id) keep = h;
    selectedHero = keep ? keep : (heros.empty() ? nullptr : *heros.begin());
    UniTransform::ClearChildren(_listHeros);
    for (const auto& hero : heros) {
        engine::Node cell = Manager::CreateUserHero(_listHeros, hero);
        cell.SetName(fmt::format("role{}", hero->roleId));  // so that a script can name a hero
        ItemHero::Of(cell)->Show(hero);
        cell.FindChild("fight").SetActive(hero->pos > 0);
        cell.FindChild("selected").SetActive(hero == selectedHero);
        UniTransform::AddClick(
            cell,
            [this](const TouchEvent& e) {
                if (const auto* h = UniTransform::GetData<Ref<DBUserHero>>(e.sender)) Select(*h);
            },
            false);
    }
    _txtEmpty.SetActive(heros.empty());
}

// Moves the mark without rebuilding the list, then draws the hero with a newly loaded figure.
void PageHero::Select(const Ref<DBUserHero>& hero) {
    selectedHero = hero;
    for (engine::Node cell : _listHeros.Children()) {
        const auto* h = UniTransform::GetData<Ref<DBUserHero>>(cell);
        cell.FindChild("selected").SetActive(h && *h == hero);
    }
    ShowHero(true);
}

// Fills the details of the selected hero on all tabs at once, so ClickTab only has to switch
// groups on and off. Pass false for reloadSpine when only values have changed; the figure then
// keeps its running animation.
void PageHero::ShowHero(bool reloadSpine) {
    const Ref<DBUserHero>& hero = selectedHero;
    // Tab 4 is the dismissal panel, which works without a selected hero and takes the place of
    // these groups.
    _groupInfo.SetActive(hero != nullptr && tab != 4);
    _groupModel.SetActive(hero != nullptr && tab != 4);
    if (!hero || !hero->roleData) return;
    const DBRole& role = *hero->roleData;
    if (reloadSpine) {
        UniSpine* spine =
            _model.GetOrAdd<UniSpine>()->LoadGui(AnimationKind::角色, role.fileName.str(), 1, true);
        spine->Play(SpineAction::待机, true);
        spine->SetLeft(false);
    }
    // The row has six stars: a hero with 4 gets four filled and two empty ones.
    for (int j = 1; j <= 6; ++j)
        UniTransform::SetImage(_group_hero_star.FindChild(fmt::format("star{}", j)),
                               j <= hero->star ? "imgs/common/star" : "imgs/common/star_empty");
    UniTransform::SetText(_txt_name, role.name.str());
    UniTransform::SetText(_txt_power, std::to_string(hero->fightPower));
    UniTransform::SetText(_txt_level, fmt::format("等级 {}", hero->level));
    UniTransform::SetText(_txt_desc, role.des.str());
    UniTransform::SetImage(_imgQuality, QualityBadge(role.quality));
    // The word follows the badge, out-of-range qualities included.
    UniTransform::SetText(
        _groupInfo.FindChild("txtQuality"),
        std::string(Config::heroQualitys[static_cast<std::size_t>(std::clamp(role.quality, 0, 4))]));
    UniTransform::SetImage(_img_job, resPath() + fmt::format("job{}", role.job));
    UniTransform::SetText(_txtJob,
                          role.job >= 0 && role.job < 5 ? std::string(Config::heroJobs[role.job]) : "");
    struct Line {
        const char* node;
        float value;
        bool percent;
    } lines[] = {{"txt_att", hero->att, false},
                 {"txt_def", hero->def, false},
                 {"txt_hp", hero->hp, false},
                 {"txt_cirt", hero->cirt, true},
                 {"txt_cirt_damage", hero->cirtDamage, true},
                 {"txt_speed", hero->speed, true},
                 {"txt_hit", hero->hit, true},
                 {"txt_dodge", hero->dodge, true}};
    // The flag only adds the sign and does not scale the value: 12.5 is shown as 12.5%.
    for (const Line& l : lines)
        UniTransform::SetText(_groupAttribute.FindChild(l.node),
                              OneDecimal(l.value) + (l.percent ? "%" : ""));
    ShowLevelUp();
    ShowYokes();
    ShowSkills();
    ShowStarUpInfo();
    CheckHint();
    // Without setup data the cap is 0, so heroes count as fully levelled and both level buttons
    // stay hidden.
    int maxLevel = Config::Get().setup ? Config::Get().setup->userMaxLevel : 0;
    _txtMaxLevel.SetActive(hero->level >= maxLevel);
    _btnLevelUp0.SetActive(hero->level < maxLevel);
    _btnLevelUp1.SetActive(hero->level < maxLevel);
}

// Needs a selected hero and reads it unchecked; ShowHero calls it only after its own null test.
void PageHero::ShowYokes() {
    UniTransform::ClearChildren(_list_yoke);
    // _itemYoke is the pattern for the rows and stays hidden itself, so each copy has to be
    // switched on.
    _itemYoke.SetActive(false);
    Refs<DBRoleYoke> mine = BondsOf(yokes, selectedHero->roleId);
    for (const auto& bond : mine) {
        engine::Node row = UniTransform::Instantiate(_itemYoke);
        UniTransform::AddChild(_list_yoke, row);
        row.SetActive(true);
        engine::Node text = row.FindChild("txt");
        UniTransform::SetText(text, BondLine(*bond));
        // A bond that BondActive does not report as active is greyed out, but its hint can still
        // be opened.
        UniTransform::SetColor(text, BondActive(*bond, userActions) ? "#604851" : "#9a9a9a");
        UniTransform::SetData(row, bond);
        UniTransform::AddClick(
            row,
            [this, bond](const TouchEvent& e) { Manager::ShowHintText(BondHint(*bond, userActions), e); },
            false);
    }
    // A hero without bonds gets a single grey row saying so. Its button is hidden and no tap
    // handler is added.
    if (mine.empty()) {
        engine::Node row = UniTransform::Instantiate(_itemYoke);
        UniTransform::AddChild(_list_yoke, row);
        row.SetActive(true);
        UniTransform::SetText(row.FindChild("txt"), "此武将无羁绊");
        UniTransform::SetColor(row.FindChild("txt"), "#9a9a9a");
        row.FindChild("btn").SetActive(false);
    }
}

// Swaps a changed hero into the list, the selection and the matching cell. The list is not sorted
// again and the details are not redrawn; a caller that needs either has to do it afterwards.
void PageHero::UpdateHero(const Ref<DBUserHero>& hero) {
    if (!hero) return;
    for (auto& h : heros)
        if (h && h->id == hero->id) h = hero;
    // The selection must move to the new record too, otherwise ShowHero would go on drawing the
    // old values.
    if (selectedHero && selectedHero->id == hero->id) selectedHero = hero;
    for (engine::Node cell : _listHeros.Children()) {
        const auto* h = UniTransform::GetData<Ref<DBUserHero>>(cell);
        if (h && (*h)->id == hero->id) ItemHero::Of(cell)->Show(hero);
    }
}

void PageHero::SortHeros() {
    scripts::SortHeros(heros, heroSortKind);
}

// Reading the label also loads the stored choice into heroSortKind. The clamp keeps the index
// inside the labels: a stored 9 becomes 3.
std::string PageHero::GetHeroSort() {
    heroSortKind = std::clamp(heroprefs::GetInt(kHeroSortKey, 0), 0, 3);
    return kHeroSortLabels[heroSortKind];
}

// Only remembers the choice, now and for later sessions; sorting and redrawing are up to the
// caller.
void PageHero::SetHeroSort(int kind) {
    heroSortKind = std::clamp(kind, 0, 3);
    heroprefs::SetInt(kHeroSortKey, heroSortKind);
}

void PageHero::ClickTab(const TouchEvent& e) {
    // An event without a valid index falls back to the first tab, and an index above 4 to the
    // last, so tab always fits the arrays below.
    tab = std::clamp(e.Index() < 0 ? 0 : e.Index(), 0, 4);
    engine::Node tabs[] = {_tab0, _tab1, _tab2, _tab3, _tab4};
    for (int t = 0; t < 5; ++t) {
        UniTransform::SetImage(tabs[t], resPath() + (t == tab ? "tab" : "tab_gray"));
        UniTransform::SetColor(tabs[t].FindChild("title"), t == tab ? "#604851" : "#ADA89B");
    }
    auto on = [this](std::initializer_list<int> tabsShown) {
        return std::find(tabsShown.begin(), tabsShown.end(), tab) != tabsShown.end();
    };
    // The detail groups need a hero and stay hidden on an empty roster; the dismissal panel, the
    // list and the counters do not.
    bool some = selectedHero != nullptr;
    _groupAttribute.SetActive(some && on({0, 1, 3}));
    _groupDesc.SetActive(some && on({0}));
    _groupYoke.SetActive(some && on({0}));
    _grouplevelUp.SetActive(some && on({1}));
    _groupSkill.SetActive(some && on({2}));
    _groupStar.SetActive(some && on({3}));
    _groupSplit.SetActive(on({4}));
    // The dismissal panel runs down to the page's foot, where the line-up button would peep out.
    At(GetNode(), "btnTeam@").SetActive(on({0, 1, 2, 3}));
    _groupHeros.SetActive(on({0, 1, 2, 3}));
    _groupModel.SetActive(some && on({0, 1, 2, 3}));
    _groupInfo.SetActive(some && on({0, 1, 2, 3}));
    // The three tab sets do not overlap and cover all five tabs, so exactly one of these counters
    // is visible at a time.
    _groupExp.SetActive(on({0, 1, 3}));
    _groupStone.SetActive(on({2}));
    _groupSoul.SetActive(on({4}));
    // The dismissal queue does not outlive its tab: switching to any other tab empties it, so
    // coming back starts with nothing chosen.
    if (tab == 4) {
        ShowSplitHeros();
    } else {
        ClearSplit();
    }
    CheckHint();
}

// The figure and its cloth are freed without delay before the spine data is unloaded. Call it only
// when the page is about to close, as the page has no figure afterwards.
void PageHero::Leave() {
    UniTransform::Free(_model, 0, 0);
    UniTransform::Free(_groupModel.FindChild("cloth"), 0, 0);
    UniSpine::Unload(true);
}

void PageHero::ClickBtnBack() {
    Leave();
    // Checks the hero hint again on the way out, since things done on this page may have changed
    // it.
    GameSocket::CheckHint(HintType::武将);
    Free(0.3f);
}

void PageHero::ClickBtnTeam() {
    // The figure is released before the line-up page opens, while this page itself takes another
    // 0.3 s to go.
    Leave();
    Free(0.3f);
    if (PageTeam* team = UniPage::Show<PageTeam>(true)) team->Init(true);
}

void PageHero::ClickBtnAddMoney() {
    // This page stays open under the shop; a changed balance reaches it through EventUpdateMyInfo.
    UniPage::Show("PageShop", true);
}

}  // namespace scripts
