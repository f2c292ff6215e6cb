// The growth fund ("Fund") and the two reward ladders: accumulated top-up ("Pay") and diamond
// spending ("Use"), which are one design with a row of differences each.

#include <fmt/format.h>

#include <algorithm>

#include "commerce/activity/PageActivity.h"
#include "framework/UniHelper.h"
#include "shell/connections/GameSocket.h"

namespace scripts {
namespace {

// Reads the text as a list of ids and searches it. The text is parsed again on each call, so
// drawing costs one parse per cell or row.
bool Has(const Text& list, int id) {
    std::vector<int> ids = UniHelper::GetIntList(list.str());
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Without a player record the level is 0, so a reward for any higher level counts as not reached.
int MyLevel() {
    const Ref<DBUser>& me = Config::Get().me;
    return me ? me->level : 0;
}

// Shows two tracks side by side, paired by level: kind 0 in itemFree and kind 1 in itemPay. The
// highest level stands apart in the fixed node itemFundEnd, and the lower ones become rows of the
// scroll list.
class FundPanel final : public ActivityPanel {
public:
    void Open(PageActivity& page) override {
        page.Request(MsgGetFundInfo{}, [&page](const MsgGetFundInfo& reply) { Draw(page, reply); });
    }

private:
    // Fills one cell of either track. A null reward hides the cell, which is how a level present
    // in only one track is drawn.
    static void SetFundItem(PageActivity& page, const Ref<DBRewardFund>& reward, engine::Node cell) {
        if (!reward) {
            cell.SetActive(false);
            return;
        }
        bool claimed = Has(page.activityInfo->成长基金信息, reward->id);
        bool reached = MyLevel() >= reward->level;
        SetTextAt(cell, "count", Times(reward->diamond));
        SetTextAt(cell, "level", fmt::format("{}级可领", reward->level));
        SetActiveAt(cell, "geted", claimed);
        SetActiveAt(cell, "locked", !reached);
        // Marks what can be claimed now. At player level 25 an unclaimed level 20 reward has
        // locked off and selected on; once its id is in the claimed list, geted goes on and
        // selected goes off.
        SetActiveAt(cell, "selected", !claimed && reached);
        UniTransform::SetData(cell, std::any(reward->id));
        if (reached) {
            const int id = reward->id;
            UniTransform::AddClick(
                cell, [&page, id](const TouchEvent&) { page.Claim(MsgGetFundReward{.id = id}); });
        }
    }

    // Returns the first reward of that kind and level, or null, which SetFundItem turns into a
    // hidden cell.
    static Ref<DBRewardFund> Of(const MsgGetFundInfo& reply, int kind, int level) {
        for (const auto& r : reply.fundRewards)
            if (r && r->kind == kind && r->level == level) return r;
        return nullptr;
    }

    static void Draw(PageActivity& page, const MsgGetFundInfo& reply) {
        engine::Node panel = page.Panel("Fund");
        engine::Node content = At(panel, "scrollview/content/list");
        // Only the value 1 counts as bought; it decides both the fund picture and the button
        // picture.
        bool bought = page.activityInfo->成长基金 == 1;
        UniTransform::SetImage(page.fundReward(), page.resPath() + (bought ? "fund" : "fund_locked"));
        engine::Node buy = At(panel, "info/btnBuy");
        UniTransform::SetImage(buy, page.resPath() + (bought ? "btn_buy_fund2" : "btn_buy_fund1"));
        const int goodsId = reply.goods ? reply.goods->id : 0;
        UniTransform::AddClick(buy, [goodsId](const TouchEvent&) { GameSocket::Pay(goodsId); });
        // The panel node is reused on each reload, so the old rows have to go before new ones are
        // added, or they would pile up.
        UniTransform::ClearChildren(content);
        // The highest level over both kinds, found before the rows are built because the loop
        // below has to leave it out. With levels 10, 20 and 30, the list gets rows for 10 and 20,
        // and itemFundEnd gets 30.
        int maxLevel = 0;
        for (const auto& r : reply.fundRewards)
            if (r) maxLevel = std::max(maxLevel, r->level);
        for (const auto& r : reply.fundRewards) {
            // Only kind 0 rewards start a row; the kind 1 reward of the same level is then looked
            // up to fill its other half.
            if (!r || r->kind != 0 || r->level == maxLevel) continue;
            engine::Node row = AddRow(content, At(panel, "itemFund"));
            SetFundItem(page, r, At(row, "itemFree"));
            SetFundItem(page, Of(reply, 1, r->level), At(row, "itemPay"));
        }
        engine::Node end = At(panel, "itemFundEnd");
        SetFundItem(page, Of(reply, 0, maxLevel), At(end, "itemFree"));
        SetFundItem(page, Of(reply, 1, maxLevel), At(end, "itemPay"));
        page.ShowActivityPanel(panel);
    }
};

// What differs between the two ladders.
template <class Info, class Claim>
struct Ladder {
    const char* module;
    // Pointers to members let one Draw read a different counter and claimed list of the same
    // DBUserActivity record for each ladder.
    int DBUserActivity::*amount;
    Text DBUserActivity::*claimed;
    const char* title;  // with {} for the threshold
};

// Info is the request and its reply, which must have rewards; Claim is the message that takes one
// reward and must have an id. The row given at construction supplies the rest.
template <class Info, class Claim>
class LadderPanel final : public ActivityPanel {
public:
    explicit LadderPanel(Ladder<Info, Claim> row) : row_(row) {}

    void Open(PageActivity& page) override {
        page.Request(Info{}, [this, &page](const Info& reply) { Draw(page, reply); });
    }

private:
    Ladder<Info, Claim> row_;

    void Draw(PageActivity& page, const Info& reply) {
        engine::Node panel = page.Panel(row_.module);
        engine::Node content = At(panel, "scrollview/content/list");
        UniTransform::ClearChildren(content);
        int less = page.currActivity ? page.currActivity->lessTime : 0;
        SetTextAt(panel, "txtTime", less == 0 ? "已结束" : UniHelper::FormatTimeAfter(less) + "后结束");
        // Applies the member pointer to the page's record, which must not be null here; DrawList
        // sees to that before a panel opens.
        int amount = (*page.activityInfo).*row_.amount;
        const Text& claimedIds = (*page.activityInfo).*row_.claimed;
        for (const auto& r : reply.rewards) {
            if (!r) continue;
            engine::Node item = AddRow(content, At(panel, "item"));
            bool claimed = Has(claimedIds, r->id);
            // fmt::runtime is needed because the title is a member and not a compile-time
            // constant. A malformed title would therefore throw while drawing instead of failing
            // to compile.
            SetTextAt(item, "name", fmt::format(fmt::runtime(row_.title), r->value));
            ShowItems(At(item, "items"), r->itemList);
            engine::Node btn = At(item, "btnGet");
            UniTransform::SetButtonGray(btn, claimed || amount < r->value);
            SetTextAt(btn, "txt", claimed ? "已领取" : "领取");
            UniTransform::SetData(btn, std::any(r->id));
            // An amount of 50 towards 200 fills 0.25 of the bar, and anything past the threshold
            // stays at 1. A threshold of 0 or less counts as full, which also avoids dividing by
            // zero.
            UniTransform::SetProgress(
                At(item, "progress"),
                r->value > 0 ? std::clamp(static_cast<float>(amount) / r->value, 0.f, 1.f) : 1.f);
            // The amount is capped for display: 300 towards 200 reads 200/200.
            SetTextAt(item, "txtProgress", fmt::format("{}/{}", std::min(amount, r->value), r->value));
            if (amount >= r->value) {
                const int id = r->id;
                UniTransform::AddClick(btn, [&page, id](const TouchEvent&) { page.Claim(Claim{.id = id}); });
            }
        }
        page.ShowActivityPanel(panel);
    }
};

}  // namespace

std::unique_ptr<ActivityPanel> MakeFundPanel() {
    return std::make_unique<FundPanel>();
}
std::unique_ptr<ActivityPanel> MakePayLadder() {
    // The two message types and the two member pointers have to belong to the same ladder. The
    // compiler does not check that they match, since both ladders use members of the same types.
    return std::make_unique<LadderPanel<MsgGetActivityPayInfo, MsgGetActivityPayReward>>(
        Ladder<MsgGetActivityPayInfo, MsgGetActivityPayReward>{
            "Pay", &DBUserActivity::累计充值, &DBUserActivity::累计充值奖励信息, "累计充值￥{}"});
}
std::unique_ptr<ActivityPanel> MakeUseLadder() {
    return std::make_unique<LadderPanel<MsgGetActivityUseInfo, MsgGetActivityUseReward>>(
        Ladder<MsgGetActivityUseInfo, MsgGetActivityUseReward>{
            "Use", &DBUserActivity::消费元宝, &DBUserActivity::消费元宝奖励信息, "累计消费元宝{}"});
}

}  // namespace scripts
