/*
 * Drives the campaign page around one request. GetData asks for the chapter and difficulty held in
 * currMap and currHard, and the reply replaces the page's state before the map, round panel and
 * chests are drawn from it. Paging, a difficulty tap and a won fight lead back to GetData rather
 * than patching that state. Between replies only small parts change locally: the one-second tick
 * and a sweep adjust the fight count, a claim adds its chest key, and a tapped point changes the
 * selection. The functions in round_rules work on plain won rounds and chest keys, so they need no
 * nodes.
 */
#include "battle/PageRound.h"

#include <fmt/format.h>

#include <algorithm>

#include "battle/FightRoutes.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/PageView.h"
#include "framework/ui/UniTransform.h"
#include "shell/Config.h"
#include "shell/GameUi.h"
#include "shell/Manager.h"
#include "shell/connections/GameSocket.h"
#include "shell/popups/PageGetItems.h"
#include "shell/popups/PageHint.h"

namespace scripts {

namespace round_rules {

std::vector<UserRound> ParseUserRounds(std::string_view text) {
    std::vector<UserRound> rounds;
    if (text.empty()) return rounds;
    Refs<UserRound> read = UniHelper::ToObject<Refs<UserRound>>(text);
    // Null entries are dropped here, so the other rules can read every element without a check.
    for (const auto& r : read)
        if (r) rounds.push_back(*r);
    return rounds;
}

// Adds every matching entry without looking for repeats, so the list must hold a round once per
// difficulty. Twelve rounds of three stars make 36, the last chest's threshold.
int StarSum(const std::vector<UserRound>& rounds, int map, int hard) {
    int sum = 0;
    for (const UserRound& r : rounds)
        if (r.map == map && r.hard == hard) sum += r.star;
    return sum;
}

// Claims are compared as text, so this format must match the entries of starInfo exactly: chapter
// 2, difficulty 1, 24 stars gives "2-1-24".
std::string ChestKey(int map, int hard, int star) {
    return fmt::format("{}-{}-{}", map, hard, star);
}

bool ChestWaiting(const std::vector<UserRound>& rounds, const std::vector<std::string>& claimed, int hard,
                  int from, int to) {
    // Only a chapter with won rounds can have stars: those are the ones to look at, however wide
    // the range.
    std::vector<int> maps;
    // Rounds of every difficulty are gathered; a chapter won only in another one sums to 0 below
    // and reaches no chest. With from greater than to nothing is gathered and the answer is false.
    for (const UserRound& r : rounds)
        if (r.map >= from && r.map <= to) maps.push_back(r.map);
    // unique removes only adjacent repeats, so the sort has to come first: 3, 1, 3 becomes 1, 3.
    std::sort(maps.begin(), maps.end());
    maps.erase(std::unique(maps.begin(), maps.end()), maps.end());
    for (int map : maps) {
        const int sum = StarSum(rounds, map, hard);
        // With 25 stars and only the 12-star key claimed, 12 is skipped and 24 returns true; 36 is
        // not reached.
        for (int star : {12, 24, 36})
            if (sum >= star &&
                std::find(claimed.begin(), claimed.end(), ChestKey(map, hard, star)) == claimed.end())
                return true;
    }
    return false;
}

// The fights used are taken from the sum of both allowances: 2 and 10 with 3 fought gives 9/12.
std::string CountText(int vipCount, int maxCount, int fightCount) {
    // Counted wide: a server's out-of-range counts must not overflow.
    const long long total = static_cast<long long>(vipCount) + maxCount;
    return fmt::format("剩余次数 {}/{}", total - fightCount, total);
}

}  // namespace round_rules

namespace {

// Falls back to a default record while Config has none, so callers read its fields without a null
// check.
const DBSetupFight& SetupFight() {
    static const DBSetupFight none{};
    return Config::Get().setupFight ? *Config::Get().setupFight : none;
}

PageView* View(engine::Node node) {
    return node.GetOrAdd<PageView>();
}

}  // namespace

void PageRound::Start() {
    UniTransform::ToCenter(_groupResult, false);
    // This node is the template for sweep rows. It stays hidden, and ClickBtnClear switches on
    // each row made from it.
    _itemResult.SetActive(false);
    // Must be set before GetData, whose reply looks up its chapter among these children.
    listMap = _pageView.FindChild("content");
    PageView* view = View(_pageView);
    view->init();
    view->OnPageChanged = [this](int page) { OnPageChanged(page); };
    _txtCountInfo.SetActive(false);
    GetData();
    const auto& maxGuide = Manager::GetHooks().maxGuide;
    if (maxGuide && Config::Get().me && Config::Get().me->guideIndex < maxGuide())
        After(0.5f, [] { UniBus::Post<BusEventType::EventShowGuide>(); });
    UniHelper::log("开始引导关卡");
    Every(1.0f, [this] { ShowLessTime(); });
}

// A currMap of 0, as on opening, leaves the choice of chapter to the server; the reply then
// supplies the real number.
void PageRound::GetData() {
    UniHelper::log(fmt::format("获取{}关{}难度", currMap, currHard));
    MsgGetMapRound ask;
    ask.mapNumber = currMap;
    ask.hard = currHard;
    Request(ask, [this](const MsgGetMapRound& reply) {
        // A chapter that the page has no map for cannot be shown, nor paged or counted from: the
        // reply is as good as a failed one, which closes a page still opening.
        if (!reply.map || !listMap.FindChild(fmt::format("map{}", reply.map->number))) {
            RequestFailed();
            return;
        }
        // Has to run before currMap is overwritten, since 0 is the only mark that the server chose
        // the chapter. Pages count from 0, so chapter 3 is page 2. On the first load map is still
        // null, so a page change reported during this call ends early in OnPageChanged without a
        // second request.
        if (currMap == 0) View(_pageView)->PageTo(reply.map->number - 1, true);
        currMap = reply.map->number;
        lessTime = reply.lessTime;
        starRewards = reply.starRewards;
        map = reply.map;
        rounds = reply.rounds;
        vipCount = reply.vipCount;
        // An empty record stands in for a missing one, because the next lines and the one-second
        // tick read through it.
        roundInfo = reply.roundInfo ? reply.roundInfo : std::make_shared<DBUserRoundInfo>();
        selectedRound = reply.currRound;
        userRounds = round_rules::ParseUserRounds(roundInfo->roundInfo.str());
        starInfo = UniHelper::GetStringList(roundInfo->starInfo.str());
        UniTransform::SetText(_txtTickCount, fmt::format("剩余扫荡券 {}", reply.ticketCount));
        static constexpr const char* kSuffix[] = {"", "(精英)", "(地狱)"};
        UniTransform::SetText(_txtMapName, map->name.str() + kSuffix[std::clamp(currHard, 0, 2)]);
        ShowMap();
        ShowStarReward();
        // A reload of a page already in view only redraws it; Show is for a page still opening or
        // one at opacity 0.
        if (Opening() || UniTransform::GetOpacity(GetNode()) == 0) Show();
    });
}

// The chapter maps are large pictures. The one in view is decoded at once; its neighbours, the
// ones a drag or an arrow brings in next, follow one a frame, so that the page does not wait for
// them and no single frame decodes more than one map.
void PageRound::ShowChapterArt(int index) {
    DecodeChapterArt(index);
    After(0, [this, index] {
        DecodeChapterArt(index + 1);
        After(0, [this, index] { DecodeChapterArt(index - 1); });
    });
}

// Takes a page index from 0, while nodes and pictures count from 1: index 0 is "map1". The art
// node's active flag records that its picture is set, so repeated calls cost little. The
// neighbours asked for beyond either end stop at the negative check or at the missing node.
void PageRound::DecodeChapterArt(int index) {
    if (index < 0) return;
    engine::Node art = listMap.FindChild(fmt::format("map{}", index + 1)).FindChild("art");
    if (!art || art.ActiveSelf()) return;
    UniTransform::SetImage(art, resPath() + fmt::format("map{}", index + 1));
    art.SetActive(true);
}

void PageRound::ShowMap() {
    ShowChapterArt(currMap - 1);
    engine::Node chapter = listMap.FindChild(fmt::format("map{}", currMap));
    // Hidden first because the selected round may not be in this chapter; PlaceArrow shows it
    // again when its point is met.
    chapter.FindChild("arrow").SetActive(false);
    for (int j = 1; j <= 12; ++j) {
        engine::Node point = chapter.FindChild(fmt::format("point{}", j));
        Ref<DBRound> round;
        for (const auto& r : rounds)
            if (r && r->number == j && r->mapNumber == currMap) round = r;
        if (!round) {
            UniTransform::SetImage(point, resPath() + "point_round_locked");
            CreateStar(point, 0);
            continue;
        }
        // Points into userRounds, so it must not be kept beyond this pass: the next reply replaces
        // that vector.
        const UserRound* won = nullptr;
        for (const UserRound& u : userRounds)
            if (u.roundId == round->id) won = &u;
        // Data on the point means that an earlier pass already added the handler; without this
        // check every reload would add another. The handler reads the data at the time of the tap,
        // so it selects the round of the latest load.
        if (!UniTransform::GetData<Ref<DBRound>>(point)) {
            UniTransform::AddClick(point, [this, point](const TouchEvent&) {
                if (const auto* data = UniTransform::GetData<Ref<DBRound>>(point)) {
                    selectedRound = *data;
                    ShowRound();
                    PlaceArrow(point);
                }
            });
        }
        // Must follow the check above, which would otherwise find data on the first pass and never
        // add the handler. The any has to hold exactly Ref<DBRound>, the type that GetData asks
        // for.
        UniTransform::SetData(point, std::any(round));
        // Compared by id, since the selected round and the list arrive as separate fields of the
        // reply and need not share an object.
        if (selectedRound && round->id == selectedRound->id) {
            UniTransform::SetImage(point, resPath() + "point_round_curr");
            PlaceArrow(point);
            ShowRound();
            CreateStar(point, won ? won->star : 0);
        } else {
            // A round not yet won looks locked but keeps its tap handler, so its details can still
            // be viewed.
            UniTransform::SetImage(point, resPath() + (won ? "point_round_finished" : "point_round_locked"));
            CreateStar(point, won ? won->star : 0);
        }
    }
}

// The arrow is looked up beside the point, under the same chapter node, so the point's own
// position plus 50 upwards can be used unconverted.
void PageRound::PlaceArrow(engine::Node point) {
    engine::Node arrow = point.Parent().FindChild("arrow");
    arrow.SetActive(true);
    arrow.SetPosition({point.Position().x, point.Position().y + 50, 0});
}

void PageRound::CreateStar(engine::Node node, int star) {
    // Cleared even when no star follows, so that a change of difficulty leaves no stars of the
    // former one.
    UniTransform::ClearChildren(node);
    if (star <= 0) return;
    for (int i = 0; i < 3; ++i) {
        engine::Node image = UniTransform::Create();
        UniTransform::AddChild(node, image);
        UniTransform::SetImage(image, "imgs/common/star");
        // Drawn large and shown at half scale so that they stay crisp; set apart by a little more
        // than their width, the middle one dipping, so that they read as a row of separate stars
        // under the point rather than one ragged band.
        UniTransform::SetUISize(image, 56, 56);
        UniTransform::SetScale(image, 0.5f);
        // At half scale a star is 28 wide and the centres are 30 apart, which leaves a gap of 2.
        image.SetPosition({-30.0f + 30.0f * static_cast<float>(i), i == 1 ? -34.0f : -30.0f, 0});
        // With 2 stars, images 0 and 1 keep their colour and image 2 is gray.
        UniTransform::SetGray(image, i >= star);
    }
}

void PageRound::ShowRound() {
    if (!selectedRound) return;
    UniTransform::SetText(_txtName, selectedRound->name.str());
    UniTransform::SetText(_txtPower, fmt::format("推荐战力 {}", selectedRound->power));
    ShowCount();
    UniTransform::ClearChildren(_listItems);
    const bool won = std::any_of(userRounds.begin(), userRounds.end(),
                                 [this](const UserRound& u) { return u.roundId == selectedRound->id; });
    // The first-win rewards come ahead of the regular ones and disappear once the round is among
    // the won rounds.
    if (!won) Manager::CreateSysItems(_listItems, selectedRound->fristItemList, true);
    Manager::CreateSysItems(_listItems, selectedRound->itemList, false);
}

void PageRound::ShowCount() {
    if (!selectedRound) return;
    UniTransform::SetText(_txtCount, round_rules::CountText(vipCount, SetupFight().maxRoundFightCount,
                                                            roundInfo ? roundInfo->fightCount : 0));
}

void PageRound::ShowStarReward() {
    _hintLeft.SetActive(CheckLeftHint());
    _hintRight.SetActive(CheckRightHint());
    const int sum = round_rules::StarSum(userRounds, currMap, currHard);
    UniTransform::SetText(_txtStarCount, fmt::format("已获星星：{}", sum));
    if (auto* gold = _groupStar.FindChild("progress").FindChild("fill").Get<engine::Image>())
        gold->SetFillAmount(static_cast<float>(sum) / 36.0f);
    engine::Node chests[] = {_reward1, _reward2, _reward3};
    for (int k = 1; k <= 3; ++k) {
        // For 25 stars with the 12-star chest claimed, the first chest shows "geted", the second,
        // at 24, shows "hint", and the third shows neither.
        const int threshold = 12 * k;
        const bool claimed = std::find(starInfo.begin(), starInfo.end(),
                                       round_rules::ChestKey(currMap, currHard, threshold)) != starInfo.end();
        chests[k - 1].FindChild("geted").SetActive(claimed);
        chests[k - 1].FindChild("hint").SetActive(sum >= threshold && !claimed);
    }
}

bool PageRound::CheckLeftHint() const {
    if (currMap <= 1) return false;
    return round_rules::ChestWaiting(userRounds, starInfo, currHard, 1, currMap - 1);
}

// Needs no guard at the last chapter: the range is then empty and ChestWaiting returns false.
bool PageRound::CheckRightHint() const {
    return round_rules::ChestWaiting(userRounds, starInfo, currHard, currMap + 1, SetupFight().maxMap);
}

// Runs once a second and estimates recovery between replies; the next GetData reply replaces both
// numbers. From lessTime 1, one tick shows 0 and the next falls below zero, which gives one fight
// back and restarts the interval. A negative lessTime from the server stops the countdown.
void PageRound::ShowLessTime() {
    if (!roundInfo) return;
    if (roundInfo->fightCount > 0 && lessTime >= 0) {
        --lessTime;
        if (lessTime < 0) {
            lessTime = SetupFight().addFightCountInterval;
            --roundInfo->fightCount;
            ShowCount();
        }
    }
    _txtCountInfo.SetActive(roundInfo->fightCount > 0);
    UniTransform::SetText(_txtCountInfo, UniHelper::FormatTime(lessTime, false) + "秒后恢复次数");
}

void PageRound::ClickBtnHard(const TouchEvent& e) {
    currHard = std::clamp(e.Index(), 0, 2);
    static constexpr const char* kNames[] = {"txt_normal", "txt_hard", "txt_hell"};
    engine::Node buttons[] = {_btnHard0, _btnHard1, _btnHard2};
    for (int i = 0; i < 3; ++i) {
        // The suffix picks the lit or plain picture: with difficulty 1 chosen, the middle button
        // gets "txt_hard1" and the first "txt_normal0".
        UniTransform::SetImage(buttons[i].FindChild("img"),
                               resPath() + kNames[i] + (i == currHard ? "1" : "0"));
        buttons[i].FindChild("selected").SetActive(i == currHard);
    }
    _mapMask.SetActive(currHard != 0);
    if (currHard != 0) UniTransform::SetImage(_mapMask, resPath() + (currHard == 1 ? "mask1" : "mask2"));
    GetData();
}

void PageRound::SetHard(int hard) {
    TouchEvent e;
    e.sender = hard == 1 ? _btnHard1 : _btnHard2;
    ClickBtnHard(e);
}

void PageRound::OnPageChanged(int page) {
    ShowChapterArt(page);
    // Before the first reply only the art is prepared. Setting currMap here would lose the 0 that
    // marks the server's choice of chapter.
    if (!map) return;
    currMap = page + 1;
    _arrowleft.SetActive(currMap > 1);
    _arrowright.SetActive(currMap < SetupFight().maxMap);
    GetData();
}

void PageRound::ClickArrow(const TouchEvent& e) {
    currMap += e.Data() == "left" ? -1 : 1;
    // The inner max keeps the upper bound at 1 or more, since clamp is undefined when its bounds
    // are reversed, as with a maxMap of 0.
    currMap = std::clamp(currMap, 1, std::max(1, SetupFight().maxMap));
    // Nothing is requested here; loading the chapter is left to OnPageChanged once the view
    // reports the new page.
    View(_pageView)->PageTo(currMap - 1, false);
}

void PageRound::ClickBtnFight() {
    if (!selectedRound) return;
    // Locked from the tap until the request fails or the fight is entered, so that a second tap
    // cannot start another fight.
    UniTransform::Lock(_btnFight);
    MsgStartRoundFight start;
    start.roundId = selectedRound->id;
    RequestOptions options;
    options.onFail = [this] { UniTransform::UnLock(_btnFight); };
    Request(
        start,
        [this](const MsgStartRoundFight& reply) {
            // The reply is captured by value because this callback may run after the request's
            // handler has returned.
            EnterFight(GetNode(), [this, reply] {
                UniTransform::UnLock(_btnFight);
                Hide();
                GameUi::Call(FightRoutes::Get().initRound, "initRound", reply);
            });
        },
        options);
}

void PageRound::EventEndFight(bool win) {
    UniTransform::SetOpacity(GetNode(), 1);
    if (win) {
        // Returning to 0 makes the next request ask for the server's chapter, and the reply then
        // turns the page to it.
        if (selectedRound && selectedRound->number == 12) currMap = 0;
        GetData();
    }
    engine::Node gift = UniPage::GetPage("PageDirectGift");
    // Sibling order counts only under a common parent; there, a higher index means that the gift
    // page lies over this one.
    if (gift && gift.Parent() == GetNode().Parent() && gift.SiblingIndex() > GetNode().SiblingIndex())
        UniTransform::BringToFront(GetNode());
}

void PageRound::ClickBtnClear(const TouchEvent& e) {
    if (!selectedRound) return;
    MsgClearRound sweep;
    sweep.roundId = selectedRound->id;
    sweep.count = e.Index();
    Request(sweep, [this](const MsgClearRound& reply) {
        PageServices::PlaySound("get_item");
        Manager::UpdateMyInfo(reply.user);
        _groupResult.SetActive(true);
        UniTransform::ShowScale(_groupResult.FindChild("dialog"), 0.3f);
        UniTransform::ClearChildren(_listResult);
        engine::ScrollView* scroll = _listResult.Parent().Parent().Get<engine::ScrollView>();
        // 1 is the top of the list; the timers below use 0 to follow the newest row at the bottom.
        if (scroll) scroll->SetVerticalPosition(1);
        for (std::size_t i = 0; i < reply.results.size(); ++i) {
            engine::Node row = UniTransform::Instantiate(_itemResult);
            UniTransform::AddChild(_listResult, row);
            UniTransform::SetText(row.FindChild("txt"), fmt::format("第{}次扫荡 奖励", i + 1));
            Manager::CreateDropItems(row.FindChild("listItems"), reply.results[i]);
            // Each row once, in order, one every 0.3 s; the list follows the newest.
            if (i == 0) {
                row.SetActive(true);
                continue;
            }
            UniTransform::SetTimeout(
                row,
                [row, scroll = _listResult.Parent().Parent()] {
                    engine::Node shown = row;
                    shown.SetActive(true);
                    if (auto* view = scroll.Get<engine::ScrollView>()) view->SetVerticalPosition(0);
                },
                0.3f * static_cast<float>(i));
        }
        UniTransform::SetText(_txtTickCount, fmt::format("剩余扫荡券 {}", reply.ticketCount));
        // Updated before ShowRound, which prints the fights left from it.
        if (roundInfo) roundInfo->fightCount = reply.fightCount;
        ShowRound();
    });
}

// Chests are numbered from 1, so index 2 stands for 24 stars. Below the threshold a tap only
// previews the chest's first item at the touch; otherwise it sends a claim.
void PageRound::ClickReward(const TouchEvent& e) {
    const int star = 12 * e.Index();
    if (round_rules::StarSum(userRounds, currMap, currHard) < star) {
        for (const auto& chest : starRewards) {
            if (chest && chest->map == currMap && chest->hard == currHard && chest->star == star &&
                !chest->itemList.empty()) {
                if (PageHint* hint = PageHint::Open()) hint->ShowItem(chest->itemList[0], e.position);
                break;
            }
        }
        return;
    }
    MsgGetStarReward claim;
    claim.map = currMap;
    claim.hard = currHard;
    claim.star = star;
    Request(claim, [this](const MsgGetStarReward& reply) {
        Manager::UpdateMyInfo(reply.user);
        if (PageGetItems* items = PageGetItems::Open()) items->Init(reply.items);
        // The key is built from the reply, not from currMap and currHard, which may have changed
        // while the claim was under way.
        starInfo.push_back(round_rules::ChestKey(reply.map, reply.hard, reply.star));
        ShowStarReward();
    });
}

void PageRound::ClickBtnBack() {
    GameSocket::CheckHint(HintType::征战);
    Free(0.3f);
}

void PageRound::ClickBtnCloseClear() {
    // The rows stay in the hidden list until the next sweep clears them.
    _groupResult.SetActive(false);
}

}  // namespace scripts
