#pragma once
// PageTask: the daily tasks with their activity bar and five chests (20 to 100 points), and the
// achievements, on two tabs. Progress comes from the counters of the reply (TaskRules.h); every
// claim reloads, a chest only redraws itself. Opened hidden; shows itself with its first reply.

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageTask final : public UniPage {
public:
    void GetData();

private:
    engine::Node _title0, _title1, _list_task, _scrollView, _item_task, _groupActive, _progress, _txt_active,
        _imgReward1, _imgReward2, _imgReward3, _imgReward4, _imgReward5, _btnQuickGet, _txtTaskInfo,
        _groupInfo, _dialog;
    Ref<MsgGetTasks> msg;
    int kind = 0;

    void Start() override;
    bool TaskFinished(const DBTask& task) const;
    int GetTaskProgress(const DBTask& task) const;
    int GetAchievementProgress(const DBAchievement& achievement) const;
    void ShowActiveRewards();
    void ShowTasks();
    void CheckHint();
    void ClickTitle(const TouchEvent& e);
    void ClickImgReward(const TouchEvent& e);
    void ClickBtnQuickGet();
    void ClickBtnBack();
    void ClickFinishTask(const Ref<DBTask>& task);
    void ClickFinishAchievement(const Ref<DBAchievement>& achievement);
    void ClickGoTask(const Ref<DBTask>& task);

    VELKOR_PAGE(PageTask, _title0, _title1, _list_task, _scrollView, _item_task, _groupActive, _progress,
                _txt_active, _imgReward1, _imgReward2, _imgReward3, _imgReward4, _imgReward5, _btnQuickGet,
                _txtTaskInfo, _groupInfo, _dialog, ClickTitle, ClickImgReward, ClickBtnQuickGet,
                ClickBtnBack);
};

}  // namespace scripts
