#include "shell/popups/PageGetItems.h"

#include "engine/core/World.h"
#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/Manager.h"

namespace scripts {

namespace {
// The window's height in its template, which holds two rows of cells.
constexpr float kDialogHeight = 400.0f;
}  // namespace

PageGetItems* PageGetItems::Open() {
    Register<PageGetItems>();
    for (engine::Node node : Manager::Canvas().Children())
        if (node.Name() == "PageGetItems" && node.ActiveSelf())
            if (auto* page = node.Get<PageGetItems>(); page && !page->Closing()) return page;
    return UniPage::Show("PageGetItems", true).Get<PageGetItems>();
}

void PageGetItems::Init(const Refs<DropItem>& items) {
    UniTransform::ClearChildren(_listItems);
    Manager::CreateDropItems(_listItems, items);
    PageServices::PlaySound("get_item");
    if (engine::World* world = engine::World::Current()) world->RunLayout();
    const std::size_t n = items.size();
    engine::Node scrollView = GetNode().Find("dialog/scrollView");
    const float rows = n < 6 ? 110.0f : n <= 10 ? 210.0f : 260.0f;
    UniTransform::SetUIHeight(scrollView, rows);
    // The window is drawn for two rows; a single row takes one row's height off it, so that no
    // empty expanse stands under the cells.
    UniTransform::SetUIHeight(GetNode().Find("dialog"), n < 6 ? kDialogHeight - 100.0f : kDialogHeight);
    Show(scrollView);
    for (const Ref<DropItem>& drop : items)
        if (drop && drop->kind == 2) {
            if (auto& getHero = Manager::GetHooks().getHero)
                getHero(drop);
            else
                engine::Log::Warn("武将获得页面尚未接上");
            break;
        }
}

void PageGetItems::Start() {
    startTime = UniHelper::TimeStamp();
    const Ref<DBUser>& me = Config::Get().me;
    auto& maxGuide = Manager::GetHooks().maxGuide;
    if (me && maxGuide && me->guideIndex < maxGuide())
        After(0.6f, [] { UniBus::Post<BusEventType::EventShowGuide>(); });
}

void PageGetItems::ClickBg(const TouchEvent&) {
    // A tap before the first frame counts as one at its start.
    if (startTime != 0 && UniHelper::TimeStamp() - startTime >= 100) Close();
}

void PageGetItems::ClickTxtClose(const TouchEvent&) {
    Close();
}

void PageGetItems::Close() {
    if (closing_) return;
    closing_ = true;
    Free(0.3f, 0);
}

}  // namespace scripts
