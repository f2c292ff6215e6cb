#pragma once
// PageGuildList: the alliance browser of a player without an alliance. It lists the alliances ten a
// page as the player scrolls to the bottom, each with its fill and join conditions coloured against
// the player's level and fight power, opens a detail panel, searches by name, joins one alliance or
// any open one, and founds a new one after checking the name (2 to 12 UTF-16 units of digits, Latin
// letters and CJK ideographs) and the declaration (20 at most). A join, quick join or creation whose
// reply names an alliance (id above 0) stores it in Config.me.guildId, frees this page and opens the
// alliance page; any other reply leaves everything as it was. Main thread only.

#include <string_view>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageGuildList final : public UniPage {
public:
    static constexpr int kPageSize = 10;
    static constexpr std::string_view kRoom = "379487";   // condition met, room left
    static constexpr std::string_view kShort = "d45151";  // condition not met, full

    // "<color=#C>count</color>/max人" and "<color=#L>level</color>/<color=#P>power</color>", as a row shows
    // them.
    static std::string CountText(const DBGuild& guild);
    static std::string ConditionText(const DBGuild& guild, const DBUser& me);
    // The refusal of a name and declaration, in the order they are checked; "" when both pass.
    static std::string CheckCreation(std::string_view name, std::string_view desc);

    int Page() const { return page; }
    bool Loading() const { return loading; }
    bool End() const { return end; }

private:
    engine::Node _groupGuilds, _scrollview, _listGuild, _txtEmpty, _checkBox, _txtDiamond;
    engine::Node _groupCreate, _inputName, _inputDesc, _btnCreate;
    engine::Node _groupSearch, _inputSearchName, _btnSearch, _groupSearchResult, _listSearchResult,
        _txtResultEmpty;
    engine::Node _groupInfo, _itemGuild;

    int page = 0;
    bool loading = false;
    bool end = false;
    bool check = false;

    void Start() override;
    void Ask();
    void Scrolled();
    void AddGuild(engine::Node list, const Ref<DBGuild>& guild);
    void ShowInfo(const Ref<DBGuild>& guild);
    void Join(int guildId);
    void Joined(int guildId);

    void ClickBtnFastJoin();
    void ClickBtnClose() { Free(0.3f); }
    void ClickCheckBox();
    void ClickBtnCreate();
    void ClickBtnSearch();

    VELKOR_PAGE(PageGuildList, _groupGuilds, _scrollview, _listGuild, _txtEmpty, _checkBox, _txtDiamond,
                _groupCreate, _inputName, _inputDesc, _btnCreate, _groupSearch, _inputSearchName, _btnSearch,
                _groupSearchResult, _listSearchResult, _txtResultEmpty, _groupInfo, _itemGuild,
                ClickBtnFastJoin, ClickBtnClose, ClickCheckBox, ClickBtnCreate, ClickBtnSearch);
};

}  // namespace scripts
