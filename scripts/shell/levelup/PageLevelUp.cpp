#include "shell/levelup/PageLevelUp.h"

#include <fmt/format.h>

#include <string>

#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"

namespace scripts {

void PageLevelUp::Init(int old_level, int level) {
    oldLevel = old_level;
    newLevel = level;
    float delay = 0.5f;
    for (engine::Node line : {_line1, _line2, _line3}) {
        line.SetActive(false);
        UniTransform::SetText(line.FindChild("txt_curr"), std::to_string(old_level));
        UniTransform::SetText(line.FindChild("txt_to"), std::to_string(level));
        After(delay, [line] { UniTransform::Show(line); });
        delay += 0.5f;
    }
}

void PageLevelUp::Start() {
    PageServices::PlaySound("playerlevelup");
    Show(_dialog);
    if (guideUnfinished && guideUnfinished())
        After(1.0f, [] { UniBus::Post<BusEventType::EventShowGuide>(); });
}

void PageLevelUp::Close() {
    if (closedByTap) return;
    closedByTap = true;
    Free(0.3f);
}

void PageLevelUp::Destroyed() {
    // Only a close by the player goes on along the chain; a scene change or a logout ends it here.
    if (!closedByTap) return;
    const NewFunc* func = Config::NewFuncBetween(oldLevel, newLevel);
    UniHelper::log(fmt::format("新功能检测{}", func != nullptr ? "True" : "False"));
    if (func == nullptr) {
        UniBus::Post<BusEventType::EventQuitFight>();
        return;
    }
    if (PageNewFunc* next = UniPage::Show<PageNewFunc>(true)) {
        next->Init(*func);
    } else {
        UniBus::Post<BusEventType::EventQuitFight>();
    }
}

void PageNewFunc::Init(const NewFunc& func) {
    UniTransform::SetText(_txtFun, func.name);
    UniTransform::SetImage(_imgFun, fmt::format("pages/PageNewFunc/res/{}", func.img));
    UniBus::Post<BusEventType::EventUpdateLockInfo>();
}

void PageNewFunc::Start() {
    PageServices::PlaySound("new_func");
    Show(_dialog);
}

void PageNewFunc::ClickBg() {
    if (closing) return;
    closing = true;
    UniBus::Post<BusEventType::EventQuitFight>();
    Free(0.3f);
}

}  // namespace scripts
