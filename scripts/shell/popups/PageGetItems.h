#pragma once
// PageGetItems: the reward pop-up in which every claim ends. The page that got the reply hands its
// `user` to Manager::UpdateMyInfo first and then opens this page with the reply's drops:
//
//   if (PageGetItems* page = PageGetItems::Open()) page->Init(reply.items);
//
// Init draws one cell per drop in order, plays "get_item", sizes the box by the number of drops
// (110 up to 5, 210 up to 10, 260 beyond) and pops it in; a second claim while it is open refills
// it. The first hero among the drops also gets the hero-obtained pop-up (later ones are cells
// only). A tap on the background closes it once it has been up for 100 ms of wall time, a tap on
// the close text at once. While the tutorial is unfinished, the page cues its next step 0.6 s
// after it starts. Main thread only.

#include <cstdint>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Forward.h"
#include "records/Types.h"

namespace scripts {

class PageGetItems final : public UniPage {
public:
    // The open reward pop-up, or a fresh one (opened transparent) when none is open or the open
    // one is closing.
    static PageGetItems* Open();

    void Init(const Refs<DropItem>& items);
    void ClickBg(const TouchEvent& e);
    void ClickTxtClose(const TouchEvent& e);

    bool Closing() const { return closing_; }
    std::int64_t StartTime() const { return startTime; }

private:
    engine::Node _listItems;
    std::int64_t startTime = 0;
    bool closing_ = false;

    void Start() override;
    void Close();

    VELKOR_PAGE(PageGetItems, _listItems, ClickBg, ClickTxtClose);
};

}  // namespace scripts
