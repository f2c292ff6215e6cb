/*
 * Fetches one ranking a page at a time and appends a row for each non-null user in the reply. The
 * page's state is shared: GetData sends kind and page, DrawPage numbers the rows from page, and
 * SetItemData picks the value column by kind. A title tap changes kind, goes back to page 0 and
 * empties the list, while reaching the bottom raises page and keeps the rows already drawn.
 * GetData raises loading and DrawPage drops it; in between, scrolling asks for nothing.
 */
#include "world/PageTops.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "framework/ui/UniTransform.h"
#include "shell/Config.h"
#include "shell/cells/Cells.h"
#include "shell/connections/GameSocket.h"

namespace scripts {

namespace {

// A title's kind is the part of its name after "@" ("_title@2").
int KindOfTitle(engine::Node title) {
    const std::string& name = title.Name();
    const auto at = name.find('@');
    // A name without "@" falls back to the node's data text. Text that does not start with a
    // number leaves value at -1, which matches no ranking.
    const std::string data = at == std::string::npos ? UniTransform::GetDataText(title) : name.substr(at + 1);
    int value = -1;
    std::from_chars(data.data(), data.data() + data.size(), value);
    return value;
}

}  // namespace

const char* PageTops::TitleOf(int k) {
    switch (k) {
        case 0:
            return "战斗力";
        case 1:
            return "等级";
        case 2:
            return "竞技排名";
        default:
            return "镇龙塔";
    }
}

void PageTops::Start() {
    // The row template leaves the list, which a ranking switch empties.
    _item_top.SetParent(GetNode());
    _item_top.SetActive(false);
    // This raises loading before the scroll handler below is attached, so a scroll event during
    // set-up cannot ask for page 1.
    GetData();
    if (auto* scroll = _scrollview_tops.Get<engine::ScrollView>())
        scroll->onValueChanged = [this](glm::vec2 p) { OnScrollChanged(p); };
    MarkTitle(kind);
}

// Sends no request itself. Called before Start, it leaves kind at 2 for Start's GetData and
// MarkTitle to pick up.
void PageTops::ShowPVP() {
    kind = 2;
    MarkTitle(kind);
}

void PageTops::MarkTitle(int selected) {
    for (engine::Node title : _list_title.Children())
        title.FindChild("selected").SetActive(KindOfTitle(title) == selected);
}

void PageTops::GetData() {
    loading = true;
    UniHelper::log(fmt::format("加载第{}页数据", page));
    MsgGetTops ask;
    ask.kind = kind;
    ask.page = page;
    Request(
        ask, [this](const MsgGetTops& reply) { DrawPage(reply); }, RequestOptions{.latest = true});
}

void PageTops::DrawPage(const MsgGetTops& reply) {
    // A null user list draws nothing, but loading must still drop or the list could not ask again.
    if (reply.users.IsNull()) {
        loading = false;
        return;
    }
    Config& config = Config::Get();
    if (config.me) config.me->guildData = reply.myGuild;
    // Rank 0 means unranked: this text shows then, and SetItemData hides both rank badges of the
    // player's own row.
    _txtMyRank.SetActive(reply.myRank == 0);
    if (config.me) SetItemData(_groupMyRank, *config.me, reply.myRank);
    UniTransform::SetText(_txtTopName, TitleOf(kind));
    int index = 0;
    for (const auto& user : reply.users) {
        if (!user) continue;
        // Ranks run on across pages of ten: on page 2 the fourth drawn row has index 3, so 3 + 2 *
        // 10 + 1 = 24. A null user is skipped before index moves and leaves no gap.
        const int rank = index++ + page * 10 + 1;
        engine::Node row = UniTransform::Instantiate(_item_top);
        row.SetParent(_list_tops);
        row.SetActive(true);
        SetItemData(row, *user, rank);
        // The click handler outlives the reply, so it keeps a copy of the id and not a reference
        // to the user.
        const int id = user->id;
        UniTransform::SetData(row, id);
        UniTransform::AddClick(
            row, [id](const TouchEvent&) { GameSocket::GetUserInfo(id); }, false);
    }
    loading = false;
    Show(_dialog);
}

void PageTops::SetItemData(engine::Node item, const DBUser& user, int rank) {
    item.FindChild("imgRank1").SetActive(rank >= 1 && rank <= 3);
    item.FindChild("imgRank2").SetActive(rank > 3);
    if (rank >= 1 && rank <= 3)
        UniTransform::SetImage(item.FindChild("imgRank1"), resPath() + fmt::format("icon_number_{}", rank));
    UniTransform::SetText(item.FindChild("imgRank2").FindChild("txt_rank"), std::to_string(rank));
    UniTransform::SetText(item.FindChild("txt_name"), user.nickName.str());
    UniTransform::SetText(item.FindChild("txtGuild"), user.guildData ? user.guildData->name.str() : "未加入");
    // The cell takes a shared pointer while user is only a reference, so it is given its own copy.
    if (auto* cell = ItemUser::Of(item.FindChild("item_user"))) cell->Show(std::make_shared<DBUser>(user));
    engine::Node value = item.FindChild("txt_value");
    switch (kind) {
        case 0:
            UniTransform::SetText(value, std::to_string(user.fightPower));
            break;
        case 1:
            UniTransform::SetText(value, fmt::format("{}级", user.level));
            break;
        case 2:
            UniTransform::SetText(value, fmt::format("{}名", user.pvpRank));
            break;
        case 3:
            UniTransform::SetText(value, fmt::format("{}层", user.towerLevel));
            break;
        default:
            break;
    }
}

void PageTops::OnScrollChanged(glm::vec2 position) {
    // A normalized position of 0 is the bottom and 1 the top. Scroll events keep coming while the
    // list rests there, and without the loading test each would skip a page.
    if (position.y <= 0 && !loading) {
        ++page;
        GetData();
    }
}

void PageTops::ClickTitle(const TouchEvent& e) {
    for (engine::Node title : _list_title.Children())
        title.FindChild("selected").SetActive(title == e.sender);
    kind = KindOfTitle(e.sender);
    page = 0;
    UniTransform::ClearChildren(_list_tops);
    // The new ranking starts at its top; left at the bottom, the first page's arrival would read as
    // a drag to the bottom and ask for the second at once.
    if (auto* scroll = _scrollview_tops.Get<engine::ScrollView>()) {
        scroll->StopMovement();
        scroll->SetNormalizedPosition({scroll->NormalizedPosition().x, 1});
    }
    GetData();
}

void PageTops::ClickBtnBack() {
    Free(0.3f);
}

}  // namespace scripts
