#include "shell/levelup/PageLevelUp.h"

#include <fmt/format.h>

#include <string>

#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"

namespace scripts {

namespace {

// The open pop-up of class T that the player has not closed yet; else a new one, transparent. A
// pop-up fading out after its close is left to go, with what it showed.
template <class T>
T* OpenLive() {
    UniPage::Register<T>();
    if (engine::Node first = UniPage::GetPage<T>())
        for (engine::Node node : first.Parent().Children())
            if (node.ActiveSelf() && node.Name() == first.Name())
                if (auto* open = node.Get<T>(); open && !open->Closing()) return open;
    return UniPage::Show(T::StaticClass().name, true).template Get<T>();
}

}  // namespace

PageLevelUp* PageLevelUp::Open(int old_level, int level) {
    PageLevelUp* page = OpenLive<PageLevelUp>();
    if (page != nullptr) page->Init(old_level, level);
    return page;
}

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
    if (PageNewFunc* next = OpenLive<PageNewFunc>()) {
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
