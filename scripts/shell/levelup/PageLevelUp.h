#pragma once
// The level-up pop-up and the new-function pop-up that may follow it. PageLevelUp shows the old and
// the new level in three lines that fade in one after another. When the player closes it with a
// tap, the first entry of the function-unlock table (in table order) whose level the rise passed
// is announced by PageNewFunc, which also makes the city redraw its locked buildings; closing that
// one, or closing a level-up that unlocked nothing, posts EventQuitFight, so that a finished fight
// can close behind the pop-ups. A level-up page destroyed otherwise (a scene change, a logout)
// runs no chain. A rise while a pop-up fades out after its close opens a new pop-up rather than
// filling the one that is going. Main thread only.

#include <functional>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "shell/Config.h"

namespace scripts {

class PageLevelUp final : public UniPage {
public:
    // Whether the basic tutorial is still under way; then EventShowGuide follows the pop-up by 1 s.
    // Filled by the composition root; empty counts as finished.
    static inline std::function<bool()> guideUnfinished;

    // Opens the pop-up for a rise from `old_level` to `level`: transparent, filled, and fading in
    // on its first frame. An open pop-up is filled again, unless the player already closed it and
    // it is fading out; then a new one opens beside it. Null when the page cannot be loaded.
    static PageLevelUp* Open(int old_level, int level);

    void Init(int old_level, int level);
    // Closed by the player and fading out.
    bool Closing() const { return closedByTap; }

private:
    engine::Node _line1, _line2, _line3, _dialog;
    int oldLevel = 0;
    int newLevel = 0;
    bool closedByTap = false;

    void Start() override;
    void Destroyed() override;
    void Close();
    void ClickTxtClose() { Close(); }
    void ClickBg() { Close(); }

    VELKOR_PAGE(PageLevelUp, _line1, _line2, _line3, _dialog, ClickTxtClose, ClickBg);
};

class PageNewFunc final : public UniPage {
public:
    void Init(const NewFunc& func);
    // Closed by the player and fading out.
    bool Closing() const { return closing; }

private:
    engine::Node _txtFun, _imgFun, _dialog;
    bool closing = false;

    void Start() override;
    void ClickBg();

    VELKOR_PAGE(PageNewFunc, _txtFun, _imgFun, _dialog, ClickBg);
};

}  // namespace scripts
