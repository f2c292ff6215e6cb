#pragma once
// The feature of activities, tasks, the shop, top-up, VIP and gifts: the composition root calls
// RegisterCommerce once, after the shell's services exist, to register its pages and scenes and to fill the
// hooks of GameUi and Manager that belong to it.

namespace scripts {

struct GameUi;

void RegisterCommerce(GameUi& ui);

}  // namespace scripts
