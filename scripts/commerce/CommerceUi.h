#pragma once
// What the commerce pages share: finding nodes by path (inactive ones too), writing texts and
// pictures by path, filling reward cells, copying a row template into a list, and the reward road
// in which every claim ends.

#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "framework/ui/TouchEvent.h"
#include "records/Forward.h"
#include "records/Types.h"

namespace scripts {

// The node at `path` (names joined by "/") below `root`, active or not; empty when missing.
engine::Node At(engine::Node root, std::string_view path);
void SetTextAt(engine::Node root, std::string_view path, std::string_view text);
void SetActiveAt(engine::Node root, std::string_view path, bool active);
void SetImageAt(engine::Node root, std::string_view path, std::string_view image);

// Empties `list` and fills it with one reward cell per entry, without the first-clear mark.
void ShowItems(engine::Node list, const Refs<DBItem>& items);
// The same for one entry (a slot that holds a single cell).
void ShowItem(engine::Node slot, const Ref<DBItem>& item);

// A copy of `row` (usually an inactive template) appended to `list` and made active.
engine::Node AddRow(engine::Node list, engine::Node row);

// The shared end of a claim: the player record through Manager::UpdateMyInfo, then the reward
// pop-up with the drops when there are any.
void ShowRewards(const Ref<DBUser>& user, const Refs<DropItem>& items);
// The same without the level-up and power pop-ups: Config.me is replaced and EventUpdateMyInfo
// posted.
void ReplaceMe(const Ref<DBUser>& user, const Refs<DropItem>& items);

// The tooltip of a reward entry at the touch point.
void ShowItemHint(const Ref<DBItem>& item, const TouchEvent& e);

// "X" + n.
std::string Times(long long n);

}  // namespace scripts
