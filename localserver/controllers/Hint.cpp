// Controller "hint": the red dots of every area, and the main task with its progress.

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "localserver/Equips.h"
#include "localserver/Handlers.h"
#include "localserver/Players.h"
#include "localserver/Social.h"
#include "localserver/State.h"
#include "localserver/controllers/CommerceRules.h"
#include "localserver/controllers/Controllers.h"
#include "records/CommerceMessages.h"
#include "records/Enums.h"

namespace localserver {
namespace {

using namespace scripts;

// The areas that can light up, one row each; an area without a row stays dark.
struct Area {
    HintType type;
    bool (*lit)(Call&);
};
constexpr Area kAreas[] = {
    // The first-purchase button goes once its reward is taken, not at the purchase.
    {HintType::首充隐藏, FirstPayHidden},
    {HintType::首充提醒, FirstPayRemind},
    {HintType::活动, ActivityHint},
    {HintType::任务, TaskHint},
    {HintType::VIP, VipHint},
    {HintType::社交, SocialHint},
    {HintType::联盟, GuildHint},
    {HintType::装备, [](Call& call) { return EquipHint(call.state(), call.me()); }},
    {HintType::酒馆, CallHint},
    {HintType::征战, CampaignHint},
    {HintType::探险, IdleHint},
    {HintType::镇龙塔, TowerHint},
    {HintType::试炼, TrialHint},
    {HintType::竞技场, ArenaHint},
    {HintType::武将, HeroHint},
    {HintType::世界, WorldHint},
};

bool Lit(Call& call, HintType type) {
    for (const Area& area : kAreas)
        if (area.type == type) return area.lit(call);
    return false;
}

Answer CheckHint(Call& call, MsgCheckHint& m) {
    if (EnumName(static_cast<HintType>(m.type)).empty()) return Refuse("没有这个提示类别。");
    // Every area is answered whatever was asked, so no dot is left stale.
    m.hintInfo.SetEmpty();
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<HintType>>([&](auto d) {
        if (d.value != HintType::全部) m.hintInfo.Set(d.name, Lit(call, d.value));
    });

    // The city asks again when the player comes back from a fight: the moment for a timed offer.
    OfferDirectGift(call);

    const auto& tasks = call.state().tables().mainTasks.tasks;
    const SavedPlayer& me = call.me();
    int index = me.user->mainTaskIndex;
    m.mainTask = index >= 0 && static_cast<std::size_t>(index) < tasks.size() ? tasks[index] : nullptr;
    m.progress = m.mainTask ? std::min(TaskProgress(me, m.mainTask->type), m.mainTask->count) : 0;
    return Ok(m);
}

}  // namespace

void AddHintHandlers(Handlers& handlers) {
    handlers.Add(CheckHint);
}

}  // namespace localserver
