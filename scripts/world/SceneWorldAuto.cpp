// Auto-explore of the world scene: a 2 s tick that picks the nearest monster, boss or event, walks
// next to it, opens its dialog, fights or takes it, closes the result and reward pop-ups and goes
// on until the stamina falls below 10 or the player switches it off.

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/UniTransform.h"
#include "records/Enums.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "world/MapWorld.h"
#include "world/SceneWorld.h"
#include "world/WorldPlayer.h"

namespace scripts {

namespace {

int KindOf(engine::Node node) {
    const Ref<Element>* el = UniTransform::GetData<Ref<Element>>(node);
    return el && *el ? (*el)->kind : 0;
}

bool Candidate(int kind) {
    return kind == static_cast<int>(ElementKind::boss) || kind == static_cast<int>(ElementKind::怪物) ||
           kind == static_cast<int>(ElementKind::事件奖励);
}

}  // namespace

void SceneWorld::ClickBtnAuto() {
    const Config& config = Config::Get();
    const int needVip = config.setup ? config.setup->autoWorldVip : 0;
    if (!config.debugMode && config.me && config.me->vip < needVip) {
        Manager::Toast(fmt::format("自动探索需要主公贵族等级达到{}开启。", needVip));
        return;
    }
    if (!autoMode && MyPower() < 10) {
        Manager::Toast("当前体力小于10，无法开始自动探索。");
        return;
    }
    ChangeAutoMode(!autoMode);
    if (!autoMode) ResetAutoMode();
}

void SceneWorld::ChangeAutoMode(bool value) {
    autoMode = value;
    _groupUI.FindChild("bg").SetActive(value);
    engine::Node search = _btnAuto.FindChild("search");
    if (value) {
        UniTransform::CreateTween(search)->RotateZ(360, 1.2f).SetLoop(true).Start();
    } else {
        UniTransform::FreeTimerTween(search);
        search.SetRotation({0, 0, 0});
        search.SetPosition({-57, 6.4f, 0});
    }
}

void SceneWorld::ResetAutoMode() {
    autoTarget = engine::Node{};
    autoState = 0;
}

void SceneWorld::AutoSearch() {
    if (!autoMode || !map || !map->me) return;
    // A fight start or claim under way, or a fight running: only the pop-ups are closed meanwhile.
    const bool busy = pending || fighting;
    if (!busy) {
        if (!autoTarget) {
            const glm::vec2 here = map->me->GetNode().WorldPosition();
            float best = std::numeric_limits<float>::max();
            for (engine::Node node : map->elementNodes) {
                if (!node || !Candidate(KindOf(node))) continue;
                if (std::find(loseEnemys.begin(), loseEnemys.end(), node) != loseEnemys.end()) continue;
                const float d = glm::distance(here, node.WorldPosition());
                if (d < best) {
                    best = d;
                    autoTarget = node;
                }
            }
            autoState = 0;
        }
        if (_groupMonsterInfo.ActiveSelf()) FightMonster(engine::Node{});
        if (_groupEventInfo.ActiveSelf()) TakeEvent();
    }
    if (engine::Node result = UniPage::GetPage("PageFightResult")) {
        After(1.0f, [result] {
            UniTransform::Free(result, 0.3f);
            UniBus::Post<BusEventType::EventQuitFight>();
        });
    }
    if (engine::Node items = UniPage::GetPage("PageGetItems"))
        After(0.5f, [items] { UniTransform::Free(items, 0.3f); });
    // The stamina is judged at every tick, also while a fight runs: stopping then leaves that fight's
    // result page for the player to close.
    if (MyPower() < 10) {
        ChangeAutoMode(false);
        Manager::ShowDialog("体力不足，自动探索已停止。");
        UniHelper::log("体力不足");
        return;
    }
    if (busy || autoState != 0 || !autoTarget) return;
    autoState = 1;
    engine::Node target = autoTarget;
    const int kind = KindOf(target);
    if (kind == static_cast<int>(ElementKind::事件奖励)) {
        map->MoveToTargetAround(target, [this, target] { GetEventInfo(target); });
    } else if (kind == static_cast<int>(ElementKind::boss) || kind == static_cast<int>(ElementKind::怪物)) {
        map->MoveToTargetAround(target, [this, target] { GetMonsterInfo(target); });
    }
}

}  // namespace scripts
