#pragma once
// PageTops: four server-kept rankings (fight power, level, arena rank, tower), ten rows a page,
// loaded page by page as the list reaches its bottom, with the player's own row above the list.
// A tap on a row opens that player's info. The arena opens it on the arena ranking. Main thread
// only.

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageTops final : public UniPage {
public:
    void GetData();
    // Switches to the arena ranking before the first request.
    void ShowPVP();
    void SetItemData(engine::Node item, const DBUser& user, int rank);
    void OnScrollChanged(glm::vec2 position);

    // The column title of a ranking.
    static const char* TitleOf(int kind);

    // Draws the reply of a page request.
    void DrawPage(const MsgGetTops& reply);

    int page = 0;
    int kind = 0;
    bool loading = false;

    void ClickTitle(const TouchEvent& e);
    void ClickBtnBack();

private:
    engine::Node _scrollview_tops, _list_tops, _item_top, _list_title, _groupMyRank, _txtMyRank, _txtTopName,
        _dialog, _title0, _title1, _title2, _title3;

    void Start() override;
    void MarkTitle(int selected);

    VELKOR_PAGE(PageTops, _scrollview_tops, _list_tops, _item_top, _list_title, _groupMyRank, _txtMyRank,
                _txtTopName, _dialog, _title0, _title1, _title2, _title3, ClickTitle, ClickBtnBack);
};

}  // namespace scripts
