/*
 * Runs the page's frame: it loads heroes and pieces, draws the hero column, the six slots and the
 * free-piece list, switches tabs and sends the wearing requests. Replies are stored in the page's
 * fields first and drawn from there, and ShowHint comes last because it writes the dots onto cells
 * that the drawing has just rebuilt. Hero and list cells carry their record as node data, which
 * the dots read back. The sorted piece list is shared state: its order also settles ties between
 * pieces and the choice of star-up materials.
 */
#include "heroes/equip/PageEquip.h"
#include "heroes/equip/EquipNodes.h"

#include <fmt/format.h>

#include <algorithm>

#include "commerce/shop/PageShop.h"
#include "engine/platform/Preferences.h"
#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniSpine.h"
#include "heroes/equip/EquipInfo.h"
#include "records/Enums.h"
#include "records/UserMessages.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"
#include "shell/connections/GameSocket.h"
#include "shell/popups/PageGetItems.h"
#include "shell/popups/PageHint.h"

namespace scripts {

namespace {

std::vector<engine::Node> Cells(engine::Node list) {
    return list.Children();
}

// Gives null when the cell holds no record of type T, so callers test the result before using it.
template <class T>
Ref<T> CellData(engine::Node cell) {
    const Ref<T>* data = UniTransform::GetData<Ref<T>>(cell);
    return data ? *data : nullptr;
}

// The comma is added only once there is text: 3 and 7 give "3,7", and no ids give an empty text.
std::string Join(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

}  // namespace

// The result refers to the page's own list but holds plain pointers to the setup and player
// records and a copy of the stone count. Use it at once and do not keep it across a reply, which
// may replace any of them.
EquipRules PageEquip::Rules() const {
    const Config& config = Config::Get();
    return EquipRules(equips, config.setupEquip.get(), config.me.get(), stoneCount);
}

// Null means either an empty slot or no selected hero. A piece returned from here therefore
// implies that selectedHero is set.
Ref<DBUserEquip> PageEquip::WornAt(int pos) const {
    return selectedHero ? Rules().WornAt(selectedHero->id, pos) : nullptr;
}

// Entries are read without a null test, so the queue must never hold a null piece.
bool PageEquip::Queued(int id) const {
    return std::any_of(splitEquips.begin(), splitEquips.end(), [id](const auto& e) { return e->id == id; });
}

// ----- Opening ---------------------------------------------------------------------------------

void PageEquip::Start() {
    // Both requests start before the panels are arranged. The tab selection below draws no piece
    // list until the equipment reply has set loaded.
    GetData();
    GetItemsData();
    _groupEquip.SetActive(true);
    for (engine::Node n : {_groupStrong, _groupSplit, _groupMenu, _groupStar, _groupItems, _starEquipInfo})
        n.SetActive(false);
    _groupStarResult.SetActive(false);
    At(GetNode(), "_groupTabs/splitQueue").SetActive(false);
    Manager::AddHint(At(GetNode(), "title/group_money"), TouchHint::银币);
    Manager::AddHint(At(GetNode(), "title/group_stone"), TouchHint::强化石);
    engine::Preferences* prefs = Manager::GetPreferences();
    equipSortKind = prefs ? prefs->GetInt("equip_sort_kind", 0) : 0;
    // A stored kind above 3 shows the name of kind 3, which matches SortEquips: it orders by
    // quality for such numbers.
    UniTransform::SetText(At(_btnOrder, "txt"), kEquipSortKinds[std::clamp(equipSortKind, 0, 3)]);
    // The label and the quality boxes are restored before the first tab is selected, and the saved
    // sort kind is in place before the list is first sorted.
    RestoreQualityBoxes();
    SelectTab(0);
    SelectRightTab(0);
}

void PageEquip::GetData() {
    Request(MsgGetUserEquip{}, [this](const MsgGetUserEquip& reply) {
        // The fields are filled before anything is drawn, because drawing the heroes also draws
        // the selected hero's slots, which look up worn pieces in equips. The page fades in only
        // after both lists are built.
        heros = reply.heros;
        equips = reply.equips;
        stoneCount = reply.stoneCount;
        loaded = true;
        UpdateInfo();
        ShowHeros();
        ShowEquips();
        Show();
        ShowHint();
    });
}

void PageEquip::UpdateInfo() {
    const Ref<DBUser>& me = Config::Get().me;
    UniTransform::SetText(_txtMoney, std::to_string(me ? me->money : 0));
    UniTransform::SetText(_txtStone, std::to_string(stoneCount));
}

// ----- The hero column and the selected hero ---------------------------------------------------

void PageEquip::ShowHeros() {
    // Sorting in place keeps heros[0] the hero of the first cell, which the default selection
    // below relies on.
    SortEquipHeros(heros);
    UniTransform::ClearChildren(_listHeros);
    for (const Ref<DBUserHero>& hero : heros) {
        engine::Node cell = Manager::CreateUserHero(_listHeros, hero);
        if (!cell) continue;
        At(cell, "fight").SetActive(hero->pos > 0);
        UniTransform::AddClick(cell, [this, cell](const TouchEvent&) {
            // The hero is read from the cell at the moment of the tap rather than captured, since
            // UpdateHero may have put a newer record there.
            selectedHero = CellData<DBUserHero>(cell);
            ShowSelectHero(true);
            for (engine::Node other : Cells(_listHeros)) At(other, "selected").SetActive(other == cell);
            ShowHint();
        });
    }
    // Only the first drawing picks a hero; a later redraw keeps the current selection.
    if (!selectedHero && !heros.empty()) {
        selectedHero = heros[0];
        ShowSelectHero(true);
        if (_listHeros.ChildCount() > 0) At(_listHeros.Child(0), "selected").SetActive(true);
    }
}

// Redraws everything about the selected hero, including the strengthening and star-up panels, from
// selectedHero and equips; both must be up to date before the call. Pass false for reloadModel
// when only values changed, so that the figure keeps playing instead of being loaded again.
void PageEquip::ShowSelectHero(bool reloadModel) {
    if (!selectedHero) return;
    const DBUserHero& hero = *selectedHero;
    const DBRole* role = hero.roleData.get();
    if (reloadModel && role) {
        UniTransform::ClearChildren(_model);
        UniSpine* spine = _model.GetOrAdd<UniSpine>();
        spine->LoadGui(AnimationKind::角色, role->fileName.str(), 0.8f, true);
        spine->Play(SpineAction::待机, true);
        spine->SetLeft(false);
    }
    // Six star images are always set: a hero with 4 stars gets four filled and two empty ones.
    for (int i = 1; i <= 6; ++i)
        UniTransform::SetImage(At(_group_hero_star, fmt::format("star{}", i)),
                               i <= hero.star ? "imgs/common/star" : "imgs/common/star_empty");
    UniTransform::SetText(_txt_name, role ? role->name.str() : "");
    UniTransform::SetText(_txt_power, fmt::format("战力:{}", hero.fightPower));
    UniTransform::SetText(_txt_level, fmt::format("等级:{}", hero.level));
    const int quality = role ? role->quality : 0;
    const int job = role ? role->job : 0;
    // Without a role record the number is 0 and the first name is shown. The range test keeps an
    // unknown number from reading past the five names, and the text is then left blank.
    UniTransform::SetText(_txt_quality, quality >= 0 && quality < 5 ? Config::heroQualitys[quality] : "");
    UniTransform::SetText(_txt_job, job >= 0 && job < 5 ? Config::heroJobs[job] : "");
    const std::pair<const char*, std::string> values[] = {
        {"txt_att", fmt::format("伤害 <color=#00872B>{:.1f}</color>", hero.att)},
        {"txt_def", fmt::format("防御 <color=#00872B>{:.1f}</color>", hero.def)},
        {"txt_hp", fmt::format("生命 <color=#00872B>{:.1f}</color>", hero.hp)},
        {"txt_cirt", fmt::format("暴击 <color=#00872B>{:.1f}%</color>", hero.cirt)},
        {"txt_cirt_damage", fmt::format("暴伤 <color=#00872B>{:.1f}%</color>", hero.cirtDamage)},
        {"txt_hit", fmt::format("命中 <color=#00872B>{:.1f}%</color>", hero.hit)},
        {"txt_dodge", fmt::format("闪避 <color=#00872B>{:.1f}%</color>", hero.dodge)},
        {"txt_speed", fmt::format("攻速 <color=#00872B>{:.1f}%</color>", hero.speed)},
    };
    for (const auto& [name, text] : values) UniTransform::SetText(At(_group_attribute, name), text);
    ShowEquipStrongInfo();
    ShowEquipStarInfo();
    for (int s = 0; s < 6; ++s) {
        engine::Node slot = At(_groupHero, fmt::format("stage/bodyEquip@{}", s));
        Ref<DBUserEquip> worn = WornAt(s);
        if (worn) {
            ItemEquip::Of(slot)->Show(worn);
        } else {
            // The slot nodes are reused from hero to hero, so an empty slot has to undo what an
            // earlier piece drew: its picture, quality box, strengthening mark and stars.
            UniTransform::SetImage(At(slot, "img"), resPath() + fmt::format("equip_empty{}", s));
            UniTransform::SetImage(slot, "imgs/common/item_box0");
            for (const char* name : {"bgStrong", "strong", "stars"}) At(slot, name).SetActive(false);
        }
        At(slot, "icon_add").SetActive(!worn);
        At(slot, "selected").SetActive(s == selectEquipPos);
    }
}

// Swaps in the new record wherever the page holds the old one: the list, the selection and the
// cell's data. Missing one would leave later taps or redraws on old values. The dot is worked out
// from equips, so store a new piece list before calling this.
void PageEquip::UpdateHero(const Ref<DBUserHero>& hero) {
    if (!hero) return;
    for (auto& h : heros)
        if (h && h->id == hero->id) h = hero;
    if (selectedHero && selectedHero->id == hero->id) selectedHero = hero;
    for (engine::Node cell : Cells(_listHeros)) {
        Ref<DBUserHero> shown = CellData<DBUserHero>(cell);
        if (!shown || shown->id != hero->id) continue;
        ItemHero::Of(cell)->Show(hero);
        UniTransform::SetData(cell, hero);
        At(cell, "hint").SetActive(Rules().CheckHeroHint(*hero));
    }
}

// Replaces the record in place, which keeps the list order. It draws nothing, and a piece whose id
// is not in the list is not added.
void PageEquip::UpdateEquip(const Ref<DBUserEquip>& equip) {
    if (!equip) return;
    for (auto& e : equips)
        if (e && e->id == equip->id) e = equip;
}

// ----- The equipment list ----------------------------------------------------------------------

void PageEquip::ShowEquips() {
    // This reorders the page's own list and not a copy, so the rules afterwards see the order the
    // player sees.
    SortEquips(equips, equipSortKind);
    UniTransform::ClearChildren(_listEquips);
    for (const Ref<DBUserEquip>& piece : equips) {
        // Worn pieces and those waiting in the smelt queue get no cell, though both stay in
        // equips.
        if (!piece || piece->heroId != 0 || Queued(piece->id)) continue;
        engine::Node cell = PageServices::LoadTemplate("components/itemEquip/itemEquip", _listEquips);
        if (!cell) continue;
        ItemEquip::Of(cell)->Show(piece);
        UniTransform::SetData(cell, piece);
        UniTransform::AddClick(cell, [this, cell, piece](const TouchEvent& e) {
            // Looked up when tapped, so the comparison is with what the selected hero wears at
            // that moment; it is null for an empty slot.
            Ref<DBUserEquip> compare = WornAt(piece->pos);
            if (PageHint* hint = PageHint::Open())
                hint->ShowEquip(piece, e.position, true, compare,
                                selectedHero ? selectedHero->equipList : Refs<DBUserEquip>{});
            for (engine::Node other : Cells(_listEquips)) At(other, "selected").SetActive(other == cell);
        });
    }
}

// The menu's own active flag is the only record of whether it is open.
void PageEquip::ClickBtnOrder() {
    if (_groupMenu.ActiveSelf()) {
        UniTransform::Hide(_groupMenu);
    } else {
        UniTransform::Show(_groupMenu);
    }
}

void PageEquip::ClickMenu(const TouchEvent& e) {
    // A negative index counts as kind 0. The number is saved at once under the key that Start
    // reads.
    const int k = std::max(e.Index(), 0);
    equipSortKind = k;
    if (engine::Preferences* prefs = Manager::GetPreferences()) {
        prefs->SetInt("equip_sort_kind", k);
        prefs->Save();
    }
    UniTransform::SetText(At(_btnOrder, "txt"), kEquipSortKinds[std::min(k, 3)]);
    ShowEquips();
    // The cells are new after ShowEquips, so their dots have to be set again.
    ShowHint();
    UniTransform::Hide(_groupMenu);
}

// ----- Slots and tabs --------------------------------------------------------------------------

void PageEquip::ClickBodyEquip(const TouchEvent& e) {
    selectEquipPos = std::clamp(e.Index(), 0, 5);
    Ref<DBUserEquip> worn = WornAt(selectEquipPos);
    // What a tap on a slot does depends on the upper tab: star-up and strengthening refresh their
    // panel, while the others open the tooltip if the slot holds a piece. No comparison piece is
    // passed, because the tapped one is itself worn.
    if (tabIndex == 2) {
        ShowEquipStarInfo();
    } else if (tabIndex == 1) {
        ShowEquipStrongInfo();
    } else if (worn) {
        if (PageHint* hint = PageHint::Open())
            hint->ShowEquip(worn, e.position, true, nullptr, selectedHero->equipList);
    }
    for (int s = 0; s < 6; ++s)
        At(_groupHero, fmt::format("stage/bodyEquip@{}/selected", s)).SetActive(s == selectEquipPos);
    ShowHint();
}

void PageEquip::ClickTab(const TouchEvent& e) {
    SelectTab(e.Index());
}

// Shows the panel of tab t and hides the others. The numbers are 0, 1, 2 and 4; there is no tab 3
// here.
void PageEquip::SelectTab(int t) {
    tabIndex = t;
    const std::pair<engine::Node, int> tabs[] = {{_tab0, 0}, {_tab1, 1}, {_tab2, 2}, {_tab4, 4}};
    for (auto [tab, index] : tabs) {
        UniTransform::SetImage(tab, resPath() + (index == t ? "tab1" : "tab2"));
        UniTransform::SetColor(At(tab, "text"), index == t ? "#EFDAA2" : "#604851");
    }
    _groupEquip.SetActive(t == 0);
    _groupStrong.SetActive(t == 1);
    _groupStar.SetActive(t == 2);
    _groupSplit.SetActive(t == 4);
    At(GetNode(), "_groupTabs/splitQueue").SetActive(t == 4);
    // The piece list is shorter while the smelt queue is on show.
    UniTransform::SetUIHeight(_groupEquips, t == 4 ? 390 : 527);
    if (t != 4) {
        // Leaving the smelting tab empties the queue. That has to precede ShowEquips, which leaves
        // out queued pieces and would otherwise not bring them back into the list.
        ClearSplit();
        if (loaded) ShowEquips();
        if (t == 1) ShowEquipStrongInfo();
        if (t == 2) ShowEquipStarInfo();
    }
    ShowHint();
}

void PageEquip::ClickTabRight(const TouchEvent& e) {
    SelectRightTab(e.Index());
}

// Tab 0 shows the heroes and the piece list; tabs 1 and 2 share the bag panel, which rightTabIndex
// tells apart.
void PageEquip::SelectRightTab(int r) {
    rightTabIndex = std::clamp(r, 0, 2);
    const engine::Node tabs[] = {_tabRight0, _tabRight1, _tabRight2};
    for (int i = 0; i < 3; ++i) {
        UniTransform::SetOpacity(At(tabs[i], "Image"), i == rightTabIndex ? 1.0f : 0.0f);
        UniTransform::SetColor(At(tabs[i], "Text"), i == rightTabIndex ? "#604851" : "#EFDAA2");
    }
    _groupTabs.SetActive(rightTabIndex == 0);
    _groupHeros.SetActive(rightTabIndex == 0);
    _groupEquips.SetActive(rightTabIndex == 0);
    _groupItems.SetActive(rightTabIndex != 0);
    // The chosen bag item is dropped on every switch, so that an item from one tab does not stay
    // selected in the other. The bag is then requested afresh.
    selectedItem = nullptr;
    if (rightTabIndex != 0) GetItemsData();
}

// ----- Wearing ---------------------------------------------------------------------------------

void PageEquip::EventSetHeroEquip(const Ref<DBUserEquip>& equip) {
    if (equip) SetHeroEquip({equip->id});
}

void PageEquip::ClickBtnQuickEquip() {
    std::vector<int> ids;
    EquipRules rules = Rules();
    for (int s = 0; s < 6; ++s) {
        Ref<DBUserEquip> worn = WornAt(s);
        // The search starts from the worn piece, so a slot is listed only if a free piece beats
        // it: with 100 worn and 120 and 130 free, the id of the 130 is sent. A piece with equal
        // oriFightPower and more fightPower is also taken, although it lights no dot.
        Ref<DBUserEquip> best = rules.GetHightPowerEquip(s, worn);
        if (best && best != worn) ids.push_back(best->id);
    }
    if (ids.empty()) {
        Manager::Toast("已经穿戴了最高战斗力的装备。");
        return;
    }
    SetHeroEquip(ids);
}

void PageEquip::ClickBtnQuickOff() {
    std::vector<int> ids;
    for (int s = 0; s < 6; ++s)
        if (Ref<DBUserEquip> worn = WornAt(s)) ids.push_back(worn->id);
    if (ids.empty()) {
        Manager::Toast("没有穿戴中的装备。");
        return;
    }
    SetHeroEquip(ids);
}

// Serves both putting on and taking off: the message has only the hero and the piece ids, free
// ones from the quick-equip button and worn ones from the quick-off button. Nothing changes on the
// page until the reply arrives, and without a selected hero nothing is sent.
void PageEquip::SetHeroEquip(const std::vector<int>& ids) {
    if (!selectedHero) return;
    MsgSetEquip message;
    message.userHeroId = selectedHero->id;
    message.equipIds = Join(ids);
    Request(message, [this](const MsgSetEquip& reply) {
        Manager::UpdateMyInfo(reply.user);
        UpdateInfo();
        // The new list must be stored before UpdateHero, which computes the hero's dot from it,
        // and UpdateHero must run before ShowSelectHero, which draws the record it has just
        // replaced.
        equips = reply.equips;
        PageServices::PlaySound("sound_equip");
        UpdateHero(reply.hero);
        ShowSelectHero(false);
        ShowEquips();
        ShowHint();
    });
}

// ----- Red dots --------------------------------------------------------------------------------

void PageEquip::ShowHint() {
    EquipRules rules = Rules();
    for (engine::Node cell : Cells(_listHeros)) {
        Ref<DBUserHero> hero = CellData<DBUserHero>(cell);
        At(cell, "hint").SetActive(hero && rules.CheckHeroHint(*hero));
    }
    // Cleared first, since the loop below only switches tab dots on, and one slot is enough to
    // light a tab.
    for (engine::Node tab : {_tab0, _tab1, _tab2}) At(tab, "hint").SetActive(false);
    for (int s = 0; s < 6 && selectedHero; ++s) {
        engine::Node hint = At(_groupHero, fmt::format("stage/bodyEquip@{}/hint", s));
        hint.SetActive(false);
        Ref<DBUserEquip> p = WornAt(s);
        if (rules.CheckHighPowerEquip(s, p)) {
            At(_tab0, "hint").SetActive(true);
            // A slot shows only the reason that belongs to the open tab. If its piece can be
            // strengthened while the wearing tab is open, the strengthening tab lights up but the
            // slot does not.
            if (tabIndex == 0) hint.SetActive(true);
        }
        if (rules.CheckCanStrong(p)) {
            At(_tab1, "hint").SetActive(true);
            if (tabIndex == 1) hint.SetActive(true);
        }
        if (rules.CheckCanStar(p)) {
            At(_tab2, "hint").SetActive(true);
            if (tabIndex == 2) hint.SetActive(true);
        }
    }
    for (engine::Node cell : Cells(_listEquips)) {
        Ref<DBUserEquip> q = CellData<DBUserEquip>(cell);
        At(cell, "hint").SetActive(tabIndex == 0 && selectedHero && rules.ListCellHint(q, selectedHero->id));
    }
    // Must come last: the heroes tab takes its dot from the hero cells set above.
    ShowRightTabHint();
}

void PageEquip::ShowRightTabHint() {
    for (engine::Node tab : {_tabRight0, _tabRight1, _tabRight2}) At(tab, "hint").SetActive(false);
    for (engine::Node cell : Cells(_listHeros))
        if (At(cell, "hint").ActiveSelf()) At(_tabRight0, "hint").SetActive(true);
    // Until the bag has arrived only the heroes tab can have a dot.
    if (!propsLoaded) return;
    const Ref<DBSetupHero>& setup = Config::Get().setupHero;
    const std::string counts = setup ? setup->heroPieceCounts.str() : "";
    for (const auto& entry : props) {
        if (!entry || !entry->propData) continue;
        // Hero pieces light the third tab once there are enough to combine: if quality 1 needs 20,
        // then 19 leave it dark and 20 light it. Other usable items light the second tab.
        if (entry->propData->piece == 1) {
            if (PieceReady(*entry, counts)) At(_tabRight2, "hint").SetActive(true);
        } else if (entry->propData->canUse == 1) {
            At(_tabRight1, "hint").SetActive(true);
        }
    }
}

// ----- Closing ---------------------------------------------------------------------------------

void PageEquip::ClickBtnBack() {
    // The figure is freed first, with a delay of 0, ahead of the unload call; the page itself goes
    // with 0.3.
    UniTransform::Free(_model, 0);
    UniSpine::Unload(true);
    GameSocket::CheckHint(HintType::装备);
    GameSocket::CheckHint(HintType::社交);
    Free(0.3f);
}

void PageEquip::OpenOther(std::string_view page) {
    UniPage::Show(page, true);
    Free(0.3f);
}

// The shop of the currency at hand: 0 general, 1 honour, 2 alliance, 4 hero souls.
void PageEquip::OpenShop(int kind) {
    // This page closes even when no shop page is returned.
    if (PageShop* shop = UniPage::Show<PageShop>(true)) shop->ShowKind(kind);
    Free(0.3f);
}

void PageEquip::Destroyed() {
    // A smelt whose reward pop-up was still waiting shows it now.
    if (!pendingSplitItems.empty()) {
        // The items are copied and the field is cleared before the pop-up opens, so the same
        // reward cannot be shown a second time from it.
        Refs<DropItem> items = pendingSplitItems;
        pendingSplitItems.clear();
        if (PageGetItems* page = PageGetItems::Open()) page->Init(items);
    }
}

}  // namespace scripts
