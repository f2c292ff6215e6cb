/*
 * Start, a scroll to the bottom and the check box all end in Ask, which requests the current page
 * under the current filter and appends the reply's rows to the list. The members page, loading,
 * end and check steer that loop, so whoever changes the filter has to reset the others before
 * asking again. Rows of the main list and of the search results are built by the same AddGuild,
 * whose clicks lead to ShowInfo or Join. Join and quick join finish in Joined, while creation
 * repeats those closing steps in its own handler.
 */
#include "social/guild/PageGuildList.h"

#include <fmt/format.h>

#include "engine/text/TextLayout.h"
#include "engine/ui/Widgets.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "social/SocialRows.h"
#include "social/guild/PageGuild.h"

namespace scripts {

namespace {

// Falls back to one empty record while Config holds no user, so the condition texts can be built
// without a null check. The fallback is const, which is why code that stores a guildId goes to
// Config directly.
const DBUser& Me() {
    static const DBUser none;
    const Ref<DBUser>& me = Config::Get().me;
    return me ? *me : none;
}

// A requirement of 0 means there is none: Limit(0) gives 无限制, Limit(30) gives "30".
std::string Limit(int value) {
    return value == 0 ? "无限制" : std::to_string(value);
}

// Compares whole code points, so spaces, punctuation, full-width digits and ideographs above
// 0x9FA5 are refused.
bool NameCharacter(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
           (c >= 0x4E00 && c <= 0x9FA5);
}

}  // namespace

// The comparison is strict: 49 of 50 still gets kRoom, 50 of 50 gets kShort.
std::string PageGuildList::CountText(const DBGuild& guild) {
    return fmt::format("<color=#{}>{}</color>/{}人", guild.userCount < guild.maxUser ? kRoom : kShort,
                       guild.userCount, guild.maxUser);
}

// Meeting a requirement exactly is enough. At level 30 with 900 power, an alliance asking for
// level 30 and 1000 power shows its level in kRoom and its power in kShort.
std::string PageGuildList::ConditionText(const DBGuild& guild, const DBUser& me) {
    return fmt::format("<color=#{}>{}</color>/<color=#{}>{}</color>",
                       me.level < guild.joinNeedLevel ? kShort : kRoom, Limit(guild.joinNeedLevel),
                       me.fightPower < guild.joinNeedPower ? kShort : kRoom, Limit(guild.joinNeedPower));
}

std::string PageGuildList::CheckCreation(std::string_view name, std::string_view desc) {
    // Counted in UTF-16 units, not bytes: a name of two common ideographs has length 2 although it
    // takes six bytes in UTF-8.
    const std::size_t length = social::Utf16Length(name);
    if (length < 2) return "联盟名称不能少于2个字符。";
    if (length > 12) return "联盟名称不能大于12个字符。";
    if (social::Utf16Length(desc) > 20) return "联盟宣言不能大于20个字符。";
    // The name is decoded first because NameCharacter tests code points; single UTF-8 bytes of an
    // ideograph would fail it. The declaration has a length limit only.
    for (char32_t c : engine::Utf8To32(name))
        if (!NameCharacter(c)) return "联盟名称只能由数字、英文或中文组成。";
    return "";
}

void PageGuildList::Start() {
    if (auto* scroll = _scrollview.Get<engine::ScrollView>())
        scroll->onValueChanged = [this](glm::vec2) { Scrolled(); };
    for (engine::Node group : {_groupCreate, _groupSearch, _groupInfo, _groupSearchResult})
        UniTransform::ToCenter(group, false);
    _txtEmpty.SetActive(false);
    _itemGuild.SetActive(false);
    // Ask appends and counts what is in the list, so the list must be empty before the first page
    // arrives.
    social::ClearRows(_listGuild);
    Ask();
}

void PageGuildList::Ask() {
    // Set before the request goes out, so that scroll events during the wait do not advance the
    // page.
    loading = true;
    MsgGetGuilds ask;
    ask.page = page;
    ask.noCondition = check ? 1 : 0;
    RequestOptions options;
    options.latest = true;
    Request(
        ask,
        [this](const MsgGetGuilds& reply) {
            // A short page is the last one. With exactly 20 alliances the second page is still
            // full, so a third, empty reply sets the flag. Null entries count towards the size and
            // cannot end the list early.
            end = reply.guilds.size() < static_cast<std::size_t>(kPageSize);
            if (reply.setup) UniTransform::SetText(_txtDiamond, std::to_string(reply.setup->guildDiamond));
            for (const auto& guild : reply.guilds)
                if (guild) AddGuild(_listGuild, guild);
            // Looks at the whole list rather than this reply; an empty later page must not show
            // the text beneath existing rows.
            _txtEmpty.SetActive(social::RowCount(_listGuild) == 0);
            loading = false;
            Show(_groupGuilds.FindChild("dialog"));
        },
        options);
}

void PageGuildList::Scrolled() {
    auto* scroll = _scrollview.Get<engine::ScrollView>();
    // At or below 0 the view is at the bottom. Without the loading test, several events from one
    // drag would each raise the page and skip alliances.
    if (!scroll || scroll->VerticalPosition() > 0 || loading || end) return;
    ++page;
    Ask();
}

void PageGuildList::ClickCheckBox() {
    page = 0;
    check = !check;
    _checkBox.FindChild("checked").SetActive(check);
    social::ClearRows(_listGuild);
    // An end reached under the old filter would otherwise stop paging under the new one.
    end = false;
    Ask();
}

void PageGuildList::AddGuild(engine::Node list, const Ref<DBGuild>& guild) {
    engine::Node row = social::AddRow(list, _itemGuild);
    UniTransform::SetText(row.FindChild("txtName"), social::OneLine(guild->name.str()));
    UniTransform::SetText(row.FindChild("txtDesc"), social::OneLine(guild->des.str()));
    UniTransform::SetText(row.FindChild("txtLevel"), std::to_string(guild->level) + "级");
    UniTransform::SetText(row.FindChild("txtCount"), CountText(*guild));
    UniTransform::SetText(row.FindChild("txtJoinLevel"), ConditionText(*guild, Me()));
    // The join button needs the id alone; the row keeps the whole record, from which ShowInfo
    // fills the panel without another request.
    const int id = guild->id;
    engine::Node join = row.FindChild("btnJoin");
    UniTransform::SetData(join, id);
    UniTransform::AddClick(
        join, [this, id](const TouchEvent&) { Join(id); }, true);
    UniTransform::SetData(row, guild);
    UniTransform::AddClick(
        row, [this, guild](const TouchEvent&) { ShowInfo(guild); }, true);
}

// One panel serves every alliance, so each text is written again before it is shown.
void PageGuildList::ShowInfo(const Ref<DBGuild>& guild) {
    engine::Node dialog = _groupInfo.FindChild("dialog");
    UniTransform::SetText(dialog.FindChild("txtName"), social::OneLine(guild->name.str()));
    UniTransform::SetText(dialog.FindChild("txtDesc"), social::OneLine(guild->des.str()));
    UniTransform::SetText(dialog.FindChild("txtCount"), CountText(*guild));
    UniTransform::SetText(dialog.FindChild("txtJoinLevel"), ConditionText(*guild, Me()));
    UniTransform::SetText(dialog.FindChild("txtLevel"), std::to_string(guild->level) + "级");
    UniTransform::SetText(dialog.FindChild("txtNotify"), guild->notify.str());
    const int id = guild->id;
    UniTransform::AddClick(
        dialog.FindChild("btnJoin"), [this, id](const TouchEvent&) { Join(id); }, true);
    UniTransform::Show(_groupInfo);
}

void PageGuildList::Joined(int guildId) {
    // Only a reply that names an alliance makes the player a member.
    if (guildId <= 0) return;
    Manager::Toast("恭喜成功加入联盟。");
    // Stored before PageGuild opens, so that the page already finds the player's membership in
    // Config.
    if (Config::Get().me) Config::Get().me->guildId = guildId;
    Free(0.3f);
    UniPage::Show<PageGuild>(true);
}

void PageGuildList::Join(int guildId) {
    MsgJoinGuild ask;
    ask.guildId = guildId;
    Request(ask, [this](const MsgJoinGuild& reply) { Joined(reply.guildId); });
}

void PageGuildList::ClickBtnFastJoin() {
    // The request names no alliance, so the reply is the only source of the id.
    Request(MsgFastJoinGuild{}, [this](const MsgFastJoinGuild& reply) { Joined(reply.guildId); });
}

void PageGuildList::ClickBtnSearch() {
    const std::string name = UniTransform::GetText(_inputSearchName);
    if (name.empty()) {
        Manager::Toast("请输入要搜索的联盟名称。");
        return;
    }
    MsgSearchGuilds ask;
    ask.name = name;
    Request(ask, [this](const MsgSearchGuilds& reply) {
        // Old results are cleared only once a reply is here; until then they, and the typed name,
        // stay as they are.
        social::ClearRows(_listSearchResult);
        for (const auto& guild : reply.guilds)
            if (guild) AddGuild(_listSearchResult, guild);
        _txtResultEmpty.SetActive(social::RowCount(_listSearchResult) == 0);
        UniTransform::Show(_groupSearchResult);
        _groupSearch.SetActive(false);
        UniTransform::SetText(_inputSearchName, "");
    });
}

void PageGuildList::ClickBtnCreate() {
    const std::string name = UniTransform::GetText(_inputName);
    const std::string desc = UniTransform::GetText(_inputDesc);
    if (std::string refusal = CheckCreation(name, desc); !refusal.empty()) {
        Manager::Toast(refusal);
        return;
    }
    MsgCreateGuild ask;
    ask.guildName = name;
    ask.desc = desc;
    Request(ask, [this](const MsgCreateGuild& reply) {
        // Without a new id the panel stays open, so the typed name and declaration can be
        // corrected and sent again.
        if (reply.guildId <= 0) return;
        _groupCreate.SetActive(false);
        Manager::Toast("恭喜联盟创建成功。");
        if (Config::Get().me) Config::Get().me->guildId = reply.guildId;
        UniPage::Show<PageGuild>(true);
        Free(0.3f);
    });
}

}  // namespace scripts
