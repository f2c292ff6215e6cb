/*
 * Small helpers that the commerce pages call to change nodes by path, fill lists and finish a
 * claim. The path setters look the node up through At on each call and hand it to UniTransform,
 * and single cells go the same way as whole lists. A claim first brings the player record up to
 * date and then opens the pop-up for its drops.
 */
#include "commerce/CommerceUi.h"

#include "framework/bus/UniBus.h"
#include "framework/ui/NodeAt.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/popups/PageGetItems.h"
#include "shell/popups/PageHint.h"

namespace scripts {

engine::Node At(engine::Node root, std::string_view path) {
    return NodeAt(root, path);
}

void SetTextAt(engine::Node root, std::string_view path, std::string_view text) {
    UniTransform::SetText(At(root, path), text);
}

void SetActiveAt(engine::Node root, std::string_view path, bool active) {
    UniTransform::SetActive(At(root, path), active);
}

void SetImageAt(engine::Node root, std::string_view path, std::string_view image) {
    UniTransform::SetImage(At(root, path), image);
}

void ShowItems(engine::Node list, const Refs<DBItem>& items) {
    // Emptied at once, so that a layout or a page view counting the children sees only the new ones.
    UniTransform::ClearChildren(list);
    Manager::CreateSysItems(list, items, false);
}

// A null item still empties the slot, since ShowItems clears it before adding nothing.
void ShowItem(engine::Node slot, const Ref<DBItem>& item) {
    Refs<DBItem> one;
    if (item) one.push_back(item);
    ShowItems(slot, one);
}

engine::Node AddRow(engine::Node list, engine::Node row) {
    engine::Node copy = UniTransform::Instantiate(row);
    UniTransform::AddChild(list, copy);
    copy.SetActive(true);
    return copy;
}

void ShowRewards(const Ref<DBUser>& user, const Refs<DropItem>& items) {
    if (user) Manager::UpdateMyInfo(user);
    if (!items.empty())
        if (PageGetItems* page = PageGetItems::Open()) page->Init(items);
}

void ReplaceMe(const Ref<DBUser>& user, const Refs<DropItem>& items) {
    if (user) {
        // Replaced before the event is posted, so that listeners reading Config find the new
        // record.
        Config::Get().me = user;
        UniBus::Post<BusEventType::EventUpdateMyInfo>();
    }
    if (!items.empty())
        if (PageGetItems* page = PageGetItems::Open()) page->Init(items);
}

// Beside is given the touched node before ShowItem fills the hint; a null entry opens none.
void ShowItemHint(const Ref<DBItem>& item, const TouchEvent& e) {
    if (!item) return;
    if (PageHint* hint = PageHint::Open()) hint->Beside(e.sender)->ShowItem(item, e.position);
}

std::string Times(long long n) {
    return "X" + std::to_string(n);
}

}  // namespace scripts
