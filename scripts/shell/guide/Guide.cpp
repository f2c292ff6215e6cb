#include "shell/guide/Guide.h"

#include <algorithm>

namespace scripts {
namespace {

// clang-format off
constexpr Guide kGuides[] = {
    {0, "你终于到了，我已经等候多时了"},
    {1, "我是$小$月，城主府大小姐，受爹爹嘱咐，来带你熟悉$M$o$r$v$a$n$e$城"},
    {2, "好了，闲话少说，带你四处逛逛吧"},
    {3, "这里是$征$战$大$厅，盘踞着很多穷凶极恶的敌人",
     "Canvas/SceneCity/_scrollCity/Viewport/Content/_groupCity/_buildRound/_btnRound@"},
    {4, "爹爹说你天赋异禀，证明一下吧", "Canvas/PageRound/groupInfo/_btnFight@", true, true, 3},
    {5, "果然是爹爹看好的人，这么快就学会了如何战斗", "Canvas/PageFightResult/bg@", true, false, 8, true},
    {6, "恭喜你升级了,升级后可解锁更多新功能哦~", "Canvas/PageLevelUp/bg@", true, false, 8, true},
    {7, "让我们返回主城调整一下状态吧", "Canvas/PageRound/title/btnBack@", false, false, 8},
    {8, "征讨之路光一个人是不行的，我知道一个$招$募$武$将的好地方",
     "Canvas/SceneCity/_scrollCity/Viewport/Content/_groupCity/_buildCall/_btnCall@"},
    {9, "在这里你可以$招$募到强力武将，招募一次试试吧",
     "Canvas/PageCall/_groupCall/_pageView/Viewport/content/bgRich/btnRich@1", true, true, 8},
    {10, "恭喜招募到了强力武将~", "Canvas/PageGetHero/bg@", true, false, 13, true},
    {11, "接下来让我们上阵并强化武将~", "Canvas/PageCall/_groupResult", false, false, 13, true},
    {12, "点击这里返回主城~", "Canvas/PageCall/title/btnBack@", false, false, 13},
    {13, "让我们打开武将界面", "Canvas/SceneCity/_groupUI/_groupButtomButtons/_btnHero@"},
    {14, "点击这里打开武将阵容", "Canvas/PageHero/btnTeam@", true, true, 13},
    {15, "现在我们把刚刚招募到的武将派上场吧", "", false, false, 13},
    {16, "点击武将头像即可设置$上$阵", "Canvas/PageTeam/groupHeros/Viewport/_listHeros/hero2", false, false, 13},
    {17, "太好了,武将上阵后我们的战斗力又提高了", "Canvas/PageTeam/title/btnBack@", false, false, 13},
    {18, "接下来我们$提$升一下武将的战斗力", "Canvas/PageHero/groupTab/_tab@1", false, false, 13},
    {19, "点击这里可消耗经验$升$级$武$将",
     "Canvas/PageHero/_groupInfo/_group_hero/_grouplevelUp/_btnLevelUp@1", false, false, 13},
    {20, "请点击$武$将$技$能标签", "Canvas/PageHero/groupTab/_tab@2", false, false, 13},
    {21, "点击这里可消耗技能石$升$级$武$将$技$能",
     "Canvas/PageHero/_groupInfo/_group_hero/_groupSkill/_btnQuickSkill@", false, false, 13},
    {22, "$等$级、$技$能、$星$级都会影响武将的战力哦", "Canvas/PageHero/title/btnBack@", false, false, 13},
    {23, "试试看你现在的实力吧",
     "Canvas/SceneCity/_scrollCity/Viewport/Content/_groupCity/_buildAuto/_btnAuto@", false, true},
    {24, "$探$险是获得武将经验和装备的好地方", "", false, false, 23},
    {25, "在探险中挂机时间越长，获得的奖励也会越多（上限24小时）。", "Canvas/PageFightAuto/_groupUI/_btnReward@",
     false, false, 23},
    {26, "点击$领$取$奖$励就可以把这些奖励收入囊中啦",
     "Canvas/PageFightAuto/_groupUI/_dialogReward/_btnGetReward@", false, false, 23},
    {27, "再告诉你个小秘密，每天都有$快$速$领$取3小时挂机奖励的机会哦~", "Canvas/PageGetItems/bg@", true, false,
     23, true},
    {28, "", "Canvas/PageFightAuto/_groupUI/title/btnBack@", false, false, 23},
    {29, "完成游戏的主线任务会获得丰厚奖励"},
    {30, "这里是我们之前完成的任务，请点击领取奖励", "Canvas/SceneCity/_groupUI/_groupTask@"},
    // Reopened here, the reward pop-up that this step waits for never comes again: go on at 32.
    {31, "点击这里关闭奖励窗口~", "Canvas/PageGetItems/bg@", true, false, 32, true},
    {32, "请跟随主线任务继续你的冒险之旅吧，期待我们下次见面时，你会变得更加强大~",
     "Canvas/SceneCity/_groupUI/_groupTask@"},
    {101, "镇龙塔是Morvane城中最能证明您实力的地方，达到的层数越高获取的奖励越丰厚哦"},
    {102, "系统每日会赠送扫荡次数,可快速获取已通关的塔层奖励"},
    {103, "话不多说，让我们开始挑战强大的敌人吧", "Canvas/PageTower/group_ui/groupInfo/_btnFight@"},
    {201, "这里是Morvane的世界探索"},
    {202, "在地图上随机分布着凶恶的敌人和事件，挑战他们可获得大量奖励"},
    {203, "一些强大的boss会刷新在地图的随机位置，找到并击杀后会获得丰厚奖励"},
    {204, "你也可以挑战地图上遇到的玩家，会获得荣誉和奖励"},
    {205, "在世界里探索需要消耗体力，体力会定时恢复，不要忘记每日来探索清空体力哦"},
};
// clang-format on

}  // namespace

std::span<const Guide> GuideTable() {
    return kGuides;
}

const Guide* FindGuide(int index) {
    auto it = std::find_if(std::begin(kGuides), std::end(kGuides),
                           [index](const Guide& g) { return g.顺序 == index; });
    return it == std::end(kGuides) ? nullptr : &*it;
}

int FirstGuide(GuideKind kind, int guideIndex) {
    switch (kind) {
        case GuideKind::世界引导:
            return 201;
        case GuideKind::镇龙塔引导:
            return 101;
        case GuideKind::基础引导:
            break;
    }
    return guideIndex;
}

int ResumedGuide(int index) {
    const Guide* g = FindGuide(index);
    return g && g->回退引导 > 0 ? g->回退引导 : index;
}

}  // namespace scripts
