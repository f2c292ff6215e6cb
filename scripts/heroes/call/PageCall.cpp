/*
 * Draws the two summon pools and plays out the result of a summon. GetData asks for the call info,
 * ShowInfo stores the reply in `msg`, and OnTimer counts it down once a second and redraws the
 * labels; until the first reply `msg` is empty, and the timer and the summon buttons do nothing.
 * CallHero sends a summon and parks its drops in `pendingDrops`; ShowResults then moves them to
 * `items` and lays out blank cards. From there ShowResult waits, TurnNextCard flips one card and
 * ShowCard gives it a drop, in a loop until `items` is empty. Each wait or flip carries the value
 * of `reveal` it began with, which is how a skip or a newer result stops it.
 */
#include "heroes/call/PageCall.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Layout.h"
#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/Guarded.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/PageView.h"
#include "framework/ui/UniSpine.h"
#include "framework/ui/UniTween.h"
#include "heroes/HeroNodes.h"
#include "heroes/HeroRules.h"
#include "heroes/gethero/PageGetHero.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/connections/GameSocket.h"
#include "shell/popups/PageGetItems.h"

namespace scripts {

using heronodes::At;

namespace {
// How long each card waits before it turns, and each half of the turn.
constexpr float kRevealWait = 0.7f;
// With the wait, a card takes 0.7 + 2 × 0.3 = 1.3 seconds at normal game speed, so ten cards
// without a pause take about 13.
constexpr float kHalfFlip = 0.3f;

// Runs `then` once `seconds` of the clock have passed, whatever the time scale. Started with the
// page as its owner, it never runs once the page is gone.
engine::Routine AfterRealTime(float seconds, std::function<void()> then) {
    // Both parameters are taken by value because the coroutine outlives the call that starts it; a
    // reference would dangle after this suspension.
    co_await UniHelper::Wait(seconds);
    Guarded("PageCall.ShowResult", then);
}
constexpr int kCardsPerRow = 5;
// A prop's picture on a result card: its side, and its lower edge above the card's.
constexpr float kPropSide = 112;
constexpr float kPropBottom = 64;
// Where a single draw's count stands while the ticket's picture is beside it.
constexpr float kTicketCountX = 24;
}  // namespace

PageView* PageCall::View() const {
    return _pageView.FindChild("Viewport").Get<PageView>();
}

// Kind 0 is the normal pool and 1 the premium one. Gives null before the first reply or when the
// reply lacks the kind. The pointer belongs to `msg`, so don't keep it past the next ShowInfo,
// which replaces the reply.
const DBCall* PageCall::Pool(int kind) const {
    if (!msg) return nullptr;
    for (const auto& pool : msg->calls)
        if (pool && pool->kind == kind) return pool.get();
    return nullptr;
}

// False while the hook is unset or no user is loaded. The comparison is strict: with a maximum of
// 5, index 4 is unfinished and 5 is done.
bool PageCall::GuideUnfinished() const {
    auto& maxGuide = Manager::GetHooks().maxGuide;
    const Ref<DBUser>& me = Config::Get().me;
    return maxGuide && me && me->guideIndex < maxGuide();
}

void PageCall::Start() {
    UpdateMyInfo();
    UniTransform::ToCenter(_groupResult, false);
    UniTransform::ToCenter(_groupHelp, false);
    UniTransform::ToCenter(_groupDoor, true);
    // The page opens on page 0, the premium pool, so what belongs to page 1 starts hidden, and so
    // do both hints until a reply can decide them.
    for (engine::Node n : {_groupMoney, _groupNormalTicket, _arrowleft, _hintLeft, _hintRight})
        n.SetActive(false);
    UniTransform::AddClick(
        _groupResult, [this](const TouchEvent&) { ClickGroupResult(); }, false);
    UniTransform::AddClick(
        _groupHelp.FindChild("bg"), [this](const TouchEvent&) { ClickBtnCloseHelp(); }, false);
    view_ = _pageView.FindChild("Viewport").GetOrAdd<PageView>();
    if (PageView* view = View()) {
        view->init();
        view->OnPageChanged = [this](int page) { OnPageChanged(page); };
    }
    GetData();
    // The period must stay one second: OnTimer takes exactly 1 off each countdown per call.
    Every(1.0f, [this] { OnTimer(); });
    if (GuideUnfinished()) After(1.0f, [] { UniBus::Post<BusEventType::EventShowGuide>(); });
}

void PageCall::UpdateMyInfo() {
    const Ref<DBUser>& me = Config::Get().me;
    UniTransform::SetText(_txtMoney, std::to_string(me ? me->money : 0));
    UniTransform::SetText(_txtDiamond, std::to_string(me ? me->diamond : 0));
}

void PageCall::EventUpdateMyInfo() {
    UpdateMyInfo();
}

void PageCall::GetData() {
    Request(MsgGetCallInfo{}, [this](const MsgGetCallInfo& reply) { ShowInfo(reply); });
}

// Runs at the start and again after each summon, replacing the whole earlier reply, so countdowns
// restart from the server's values.
void PageCall::ShowInfo(const MsgGetCallInfo& reply) {
    msg = reply;
    // OnTimer and OnPageChanged read `userCall` without a test, so it has to be filled before the
    // tick below.
    if (!msg->userCall) msg->userCall = std::make_shared<DBUserCall>();
    // The first tick draws the reply (and takes its first second off both countdowns).
    OnTimer();
    UniTransform::SetText(_groupNormalTicket.FindChild("txt"), std::to_string(msg->normalTicketCount));
    UniTransform::SetText(_groupRichTicket.FindChild("txt"), std::to_string(msg->richTicketCount));
    Show();
    // Each hint points at the pool that is out of sight. They are read after the tick, so a reply
    // with 1 second left already counts as due. A missing view counts as page 0. OnPageChanged
    // repeats these conditions; keep the two in step.
    bool page1 = View() && View()->currentPageIndex == 1;
    _hintLeft.SetActive(page1 && msg->richLessTime == 0);
    _hintRight.SetActive(!page1 && msg->normalLessTime == 0 && msg->userCall->normalTodayCount > 0);
}

void PageCall::ShowTicket(engine::Node label, bool paid) {
    // A single draw that is not free costs a ticket: its picture stands beside the count, as on the
    // ten-fold button, and the count moves aside for it.
    label.Parent().FindChild("ticket").SetActive(paid);
    // Both states are written each time, since the same label goes from paid to free when its
    // countdown ends and back after a draw.
    UniTransform::SetPosition(label, {paid ? kTicketCountX : 0.0f, 0.0f, 0.0f});
}

void PageCall::OnTimer() {
    if (!msg) return;
    // A countdown below zero (a server's nonsense) is simply over; subtracting from it could overflow.
    msg->normalLessTime = msg->normalLessTime > 0 ? msg->normalLessTime - 1 : 0;
    msg->richLessTime = msg->richLessTime > 0 ? msg->richLessTime - 1 : 0;
    // Without a normal pool in the reply the free count is taken as 0.
    const DBCall* normal = Pool(0);
    CallLabels l = CallTexts(msg->normalLessTime, msg->richLessTime, msg->userCall->normalTodayCount,
                             normal ? normal->freeCount : 0);
    UniTransform::SetText(_txtNormal1, l.normal1);
    UniTransform::SetText(_txtRich1, l.rich1);
    UniTransform::SetText(_txtNormal10, l.normal10);
    UniTransform::SetText(_txtRich10, l.rich10);
    // The hint flag doubles as the sign of a free draw: where the hint is lit, the ticket picture
    // is hidden.
    ShowTicket(_txtNormal1, !l.normalHint);
    ShowTicket(_txtRich1, !l.richHint);
    UniTransform::SetText(_txtNormalInfo, l.normalInfo);
    UniTransform::SetText(_txtRichInfo, l.richInfo);
    _hintNormal.SetActive(l.normalHint);
    _hintRich.SetActive(l.richHint);
    // Hangs on this tick, so a new batch of stars comes each second while the result overlay is
    // up.
    Sparkle();
}

void PageCall::Sparkle() {
    engine::Node stars = _groupResult.FindChild("groupStars");
    if (!_groupResult.ActiveSelf()) return;
    int n = UniHelper::Random(15, 0);
    float w = UniHelper::GetScreenWidth(), h = UniHelper::GetScreenHeight();
    for (int i = 0; i < n; ++i) {
        engine::Node light = UniTransform::Create();
        UniTransform::AddChild(stars, light);
        UniTransform::SetImage(light, resPath() + "light");
        UniTransform::SetUISize(light, 64, 64);
        UniTransform::SetScale(light, 0.1f + UniHelper::RandomFloat(0.3f));
        // Half the screen is subtracted to centre the range on the parent's origin: on a screen
        // 720 wide, a draw of 100 lands at x = -260.
        UniTransform::SetPosition(light,
                                  {UniHelper::RandomFloat(w) - w / 2, UniHelper::RandomFloat(h) - h / 2, 0});
        UniTransform::SetOpacity(light, 0);
        UniTransform::CreateTween(light)->Fade(1, 0.1f + UniHelper::RandomFloat(1));
        // Every star frees itself after a short life; otherwise each tick's batch would pile up
        // under the overlay.
        UniTransform::Free(light, 0.3f, 1 + UniHelper::RandomFloat(2));
    }
}

void PageCall::OnPageChanged(int page) {
    UniTransform::SetImage(_switch1, resPath() + (page != 0 ? "switch2" : "switch1"));
    UniTransform::SetImage(_switch2, resPath() + (page == 1 ? "switch1" : "switch2"));
    // Before the first reply the hints stay as Start left them, and ShowInfo sets them later.
    if (msg) {
        _hintLeft.SetActive(page == 1 && msg->richLessTime == 0);
        _hintRight.SetActive(page == 0 && msg->normalLessTime == 0 && msg->userCall->normalTodayCount > 0);
    }
    bool normal = page == 1;
    _groupMoney.SetActive(normal);
    _groupNormalTicket.SetActive(normal);
    _arrowleft.SetActive(normal);
    _groupDiamond.SetActive(!normal);
    _groupRichTicket.SetActive(!normal);
    _arrowright.SetActive(!normal);
}

// Only the data "left" leads to page 0; anything else goes to page 1.
void PageCall::ClickArrow(const TouchEvent& e) {
    if (PageView* view = View()) view->PageTo(e.Data() == "left" ? 0 : 1, false);
}

void PageCall::ClickBtnNormal(const TouchEvent& e) {
    if (!msg) return;
    // The button's index is the number of draws; zero or less means a single one.
    int count = e.Index() > 0 ? e.Index() : 1;
    // Missing normal tickets can't be paid for, unlike premium ones, so the summon ends here.
    if (msg->normalTicketCount < TicketsNeeded(count, msg->normalLessTime)) {
        Manager::Toast("普通招募券不足。");
        return;
    }
    CallHero(0, count);
}

void PageCall::ClickBtnRich(const TouchEvent& e) {
    if (!msg) return;
    int count = e.Index() > 0 ? e.Index() : 1;
    int need = TicketsNeeded(count, msg->richLessTime);
    if (msg->richTicketCount >= need) {
        CallHero(1, count);
        return;
    }
    const DBCall* pool = Pool(1);
    // Fewer than no tickets are none: what is missing stays within the draws asked for.
    const std::int64_t missing = need - std::max<std::int64_t>(msg->richTicketCount, 0);
    // With 10 tickets needed, 7 held and a price of 100, 3 are missing and the cost is 300. The
    // product is 64-bit, so a large price can't overflow an int.
    std::int64_t cost = static_cast<std::int64_t>(pool ? pool->price : 0) * missing;
    Manager::ShowConfirm(fmt::format("至尊招募券不足，是否要再支付{}个元宝招募?", cost), [this, cost, count] {
        // The balance is read when the player confirms, not when the question opens, because it
        // may change in between. The cost stays the one that was quoted.
        const Ref<DBUser>& me = Config::Get().me;
        if (!me || me->diamond < cost) {
            Manager::ShowConfirm("元宝不足，是否前往充值？", [] { UniPage::Show("PagePay", true); });
            return;
        }
        CallHero(1, count);
    });
}

void PageCall::CallHero(int kind, int count) {
    Request(MsgCallHero{.kind = kind, .count = count}, [this](const MsgCallHero& reply) {
        // The new user goes in before the event, so that its listeners read the balances after the
        // summon.
        if (reply.user) Config::Get().me = reply.user;
        UniBus::Post<BusEventType::EventUpdateMyInfo>();
        Refs<DropItem> drops = reply.items;
        // Kept for the half second before the cards appear: if the page closes in that time,
        // Destroyed finds the drops here.
        pendingDrops = drops;
        After(0.5f, [this, drops] { ShowResults(drops); });
        After(1.0f, [this] { UpdateMyInfo(); });
        GetData();
    });
}

void PageCall::ShowResults(const Refs<DropItem>& drops) {
    pendingDrops = {};
    ++reveal;  // an earlier reveal stops at its next step
    paused = false;
    UniTransform::ClearChildren(_groupCards);
    items = drops;
    showIndex = 0;
    UniTransform::Show(_groupResult);
    _txtCloseResult.SetActive(drops.size() == 1);
    _btnSkip.SetActive(drops.size() > 1);
    FitCards(static_cast<int>(drops.size()));
    int i = 0;
    for (const auto& drop : drops) {
        (void)drop;
        // Cards are laid out blank and not tied to a drop; ShowCard picks one when the card turns.
        // Their order as children is the order `showIndex` follows.
        engine::Node card = UniTransform::Instantiate(_itemCard);
        UniTransform::AddChild(_groupCards, card);
        card.SetActive(true);
        card.FindChild("info").SetActive(false);
        engine::Node shadow = card.FindChild("shadow");
        // The first five cards get no shadow; those from index 5 on, below the first row, do. The
        // 4 goes with kCardsPerRow.
        shadow.SetActive(i > 4);
        At(shadow, "info").SetActive(false);
        ++i;
    }
    ShowResult();
}

void PageCall::FitCards(int count) {
    // The grid is as large as its cards, at most five a row, so that it stays centred whatever the count.
    auto* grid = _groupCards.Get<engine::GridLayout>();
    if (!grid || count <= 0) return;
    const int columns = std::min(count, kCardsPerRow);
    // Rounds up: 5 cards give 9 / 5 = 1 row, 6 give 10 / 5 = 2.
    const int rows = (count + kCardsPerRow - 1) / kCardsPerRow;
    grid->columns = columns;
    // There is one gap fewer than cells: five cells of 100 with a spacing of 10 make 540.
    _groupCards.SetSize(
        {static_cast<float>(columns) * grid->cellSize.x + static_cast<float>(columns - 1) * grid->spacing.x,
         static_cast<float>(rows) * grid->cellSize.y + static_cast<float>(rows - 1) * grid->spacing.y});
    grid->SetDirty();
}

// Begins one step of the reveal, or ends it when no drop is left. Clearing `paused` first keeps a
// repeated close of the pop-up from starting a second chain.
void PageCall::ShowResult() {
    paused = false;
    if (items.empty()) {
        _txtCloseResult.SetActive(true);
        return;
    }
    int mine = reveal;
    // The wait before a card turns is the clock's: the cards turn at their pace whatever the game's
    // speed; only the turns themselves are tweens in game time.
    engine::StartRoutine(AfterRealTime(kRevealWait, [this, mine] { TurnNextCard(mine); }), GetNode());
}

void PageCall::TurnNextCard(int mine) {
    if (mine != reveal || showIndex >= _groupCards.ChildCount()) return;
    // The index moves on before the flip, so a skip during it starts at the next card and leaves
    // this one to its own tween.
    engine::Node card = _groupCards.Child(showIndex++);
    PageServices::PlaySound("call");
    UniTransform::CreateTween(card)->ScaleX(0, kHalfFlip).OnComplete([this, card, mine] {
        // The face is changed while the card is edge-on and can't be seen. `mine` isn't tested
        // here: after a skip in the first half, one drop is still left for this card.
        ShowCard(card);
        UniTransform::CreateTween(card)->ScaleX(1, kHalfFlip).OnComplete([this, card, mine] {
            if (mine != reveal) return;
            // ShowCard attaches this data to hero cards only, so a prop never pauses the reveal.
            const auto* hero = UniTransform::GetData<Ref<DBUserHero>>(card);
            if (hero && *hero && (*hero)->roleData &&
                ((*hero)->roleData->quality > 2 || (*hero)->isNew == 1)) {
                // No next step is started here; EventHideHeroGet goes on once the pop-up closes,
                // and it needs this flag to do so.
                paused = true;
                if (PageGetHero* page = UniPage::Show<PageGetHero>(true)) page->Init(*hero);
                return;
            }
            ShowResult();
        });
    });
}

// The pop-up can also be opened from elsewhere through Manager's getHero hook, so its closing
// counts only while this reveal is waiting for it.
void PageCall::EventHideHeroGet() {
    if (paused && _groupResult.ActiveSelf()) ShowResult();
}

void PageCall::ShowCard(engine::Node card) {
    if (items.empty()) return;
    Ref<DropItem> drop = UniHelper::RandomList(items);
    // Takes out one entry by identity, not by content, so two equal drops each get their own card.
    // The loop must end after the erase, which invalidates the iterator.
    for (auto it = items.begin(); it != items.end(); ++it)
        if (*it == drop) {
            items.erase(it);
            break;
        }
    if (!drop) return;
    UniHelper::log(fmt::format("招募结果{}", drop->kind));
    engine::Node info = card.FindChild("info");
    engine::Node shadow = card.FindChild("shadow");
    engine::Node shadowInfo = At(shadow, "info");
    info.SetActive(true);
    shadowInfo.SetActive(true);
    // Shared by props and heroes, and run twice for each: once for the card and once for its
    // shadow.
    auto face = [&](engine::Node bg, engine::Node side, int quality, const std::string& name) {
        UniTransform::SetImage(bg, resPath() + fmt::format("bg_card{}", quality));
        UniTransform::SetImage(side.FindChild("frame"), resPath() + fmt::format("frame{}", quality));
        UniTransform::SetText(side.FindChild("txtName"), name);
    };
    if (drop->kind == 0 && drop->prop) {
        const DBProp& prop = *drop->prop;
        for (auto [bg, f] : {std::pair{card, info}, std::pair{shadow, shadowInfo}}) {
            face(bg, f, prop.quality, prop.name.str());
            engine::Node model = f.FindChild("model");
            UniTransform::SetImage(model, "imgs/" + prop.img.str());
            // The holder stands on the card's lower edge for figures; a prop's picture sits
            // higher, between the quality badge and the name, the same size on every card.
            UniTransform::SetY(model, kPropBottom);
            UniTransform::SetUISize(model, kPropSide, kPropSide);
            if (auto* picture = model.Get<engine::Image>()) picture->preserveAspect = true;
            UniTransform::SetImage(f.FindChild("quality"),
                                   resPath() + fmt::format("item_quality{}", prop.quality));
        }
    } else if (drop->kind == 2) {
        Ref<DBUserHero> hero = drop->hero ? drop->hero : UniHelper::ToObject<DBUserHero>(drop->data);
        if (!hero || !hero->roleData) return;
        // TurnNextCard reads this back after the flip to decide whether the hero deserves the
        // pop-up.
        UniTransform::SetData(card, hero);
        const DBRole& role = *hero->roleData;
        for (auto [bg, f] : {std::pair{card, info}, std::pair{shadow, shadowInfo}}) {
            face(bg, f, role.quality, role.name.str());
            UniSpine* spine = f.FindChild("model").GetOrAdd<UniSpine>()->LoadGui(
                AnimationKind::角色, role.fileName.str(), 0.8f, true);
            spine->Play(SpineAction::待机, true);
            if (f == info) spine->SetLeft(false);
            UniTransform::SetImage(f.FindChild("quality"), QualityBadge(role.quality));
        }
    }
}

void PageCall::ClickBtnSkip() {
    _btnSkip.SetActive(false);
    // Makes the step now waiting out of date, so it can't turn a card after the skip.
    ++reveal;
    // Cards dealt here open no hero pop-up, however rare, since only TurnNextCard does that.
    for (; showIndex < _groupCards.ChildCount(); ++showIndex) {
        engine::Node card = _groupCards.Child(showIndex);
        UniTransform::FreeTimerTween(card);
        ShowCard(card);
        UniTransform::SetScaleX(card, 1);
    }
    paused = false;
    PageServices::PlaySound("call");
    _txtCloseResult.SetActive(true);
}

void PageCall::ClickGroupResult() {
    // While drops remain a tap does nothing, so the overlay can't be closed in mid-reveal.
    if (items.empty()) UniTransform::Hide(_groupResult);
}

void PageCall::ClickBtnHelper() {
    UniTransform::Show(_groupHelp);
}
void PageCall::ClickBtnCloseHelp() {
    UniTransform::Hide(_groupHelp);
}
void PageCall::ClickBtnAddDiamond() {
    UniPage::Show("PagePay", true);
}
void PageCall::ClickBtnAddMoney() {
    UniPage::Show("PageShop", true);
}

// A page closed before its cards were all turned still shows what they hold.
void PageCall::Destroyed() {
    // Drops still waiting for their cards come first, then those left of a running reveal; cards
    // already turned aren't shown again.
    Refs<DropItem> unseen = pendingDrops.empty() ? items : pendingDrops;
    if (unseen.empty() || !Manager::Canvas()) return;
    if (PageGetItems* page = PageGetItems::Open()) page->Init(unseen);
}

void PageCall::ClickBtnBack() {
    GameSocket::CheckHint(HintType::酒馆);
    Free(0.3f);
}

}  // namespace scripts
