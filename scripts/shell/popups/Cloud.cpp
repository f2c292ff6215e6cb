/*
 * Runs the curtain through one static handle. Show loads the node, starts the slides and leaves
 * the callback to a timer. Hold and Free fetch the node through Current and do nothing without
 * one; Free empties the handle after the halves part.
 */
#include "shell/popups/Cloud.h"

#include <exception>

#include "engine/platform/Log.h"
#include "framework/UniHelper.h"
#include "framework/ui/UniTransform.h"
#include "shell/Manager.h"

namespace scripts {

engine::Node Cloud::_cloud;

engine::Node Cloud::Current() {
    return _cloud.Alive() ? _cloud : engine::Node();
}

void Cloud::Show(std::function<void()> cb) {
    if (Current()) {
        if (cb) cb();
        return;
    }
    _cloud = Manager::LoadComponent("cloud");
    // A failed load still runs the callback, so the caller's flow goes on without a curtain.
    if (!_cloud) {
        if (cb) cb();
        return;
    }
    UniTransform::CreateTween(_cloud.FindChild("yun1"))->MoveX(-250, time);
    UniTransform::CreateTween(_cloud.FindChild("yun2"))->MoveX(250, time);
    UniTransform::Show(_cloud.FindChild("group"));
    UniHelper::SetTimeout(
        [cb = std::move(cb)] {
            if (cb) cb();
        },
        0.5f);
}

void Cloud::Hold() {
    engine::Node cloud = Current();
    if (!cloud) return;
    engine::Node bank = cloud.FindChild("bank");
    if (bank && !bank.ActiveSelf()) UniTransform::Show(bank);
}

void Cloud::Free() {
    engine::Node cloud = Current();
    if (!cloud) return;
    try {
        if (engine::Node bank = cloud.FindChild("bank"); bank && bank.ActiveSelf()) UniTransform::Hide(bank);
        UniTransform::CreateTween(cloud.FindChild("yun1"))->MoveX(-1200, time);
        UniTransform::CreateTween(cloud.FindChild("yun2"))->MoveX(1200, time);
        UniTransform::Hide(cloud.FindChild("group"));
        UniHelper::SetTimeout(
            [cloud] {
                UniTransform::Free(cloud, 0.3f, 0);
                // Before this timer fires, a scene change may destroy this curtain and Show store
                // another; the comparison keeps that newer handle.
                if (_cloud == cloud) _cloud = {};
            },
            time + 0.1f);
    } catch (const std::exception& e) {
        engine::Log::Error("释放白云出错,{}", e.what());
        // Removal starts without the timer here, so a failed slide leaves no curtain over the
        // screen.
        UniTransform::Free(cloud, 0.3f, 0);
        _cloud = {};
    }
}

}  // namespace scripts
