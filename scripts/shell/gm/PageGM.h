#pragma once
// PageGM: the developer page, offered by the city in development builds only. It lists the hero
// templates and grants a hero on a tap, grants one by template id, asks the game server to reload
// its tables, and tells which compressed texture formats the graphics device takes. Whether the
// "GM" messages act is the game server's decision. Closed by its own button or a scene change.
// Main thread only.

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageGM final : public UniPage {
public:
    Refs<DBRole> roles;

    void OnRoleListChanged(const Ref<DBRole>& role);
    void ClickBtnGMCall();
    void ClickBtnReload();
    void ClickBtnCall();
    void ClickBtnClose();

    // The report of ClickBtnCall for these answers, in the order ASTC 4x4, ASTC 6x6, ASTC 12x12,
    // ETC1, ETC2 RGBA8, PVRTC RGBA4.
    static std::string FormatReport(const bool (&supported)[6]);

private:
    engine::Node _list_roles, _editRoleId, _itemRole, _txtLog, _dialog;

    void Start() override;
    void Call(int roleId);

    VELKOR_PAGE(PageGM, _list_roles, _editRoleId, _itemRole, _txtLog, _dialog, ClickBtnGMCall, ClickBtnReload,
                ClickBtnCall, ClickBtnClose);
};

}  // namespace scripts
