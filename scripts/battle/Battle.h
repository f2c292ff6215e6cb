#pragma once
// The feature of fights, the campaign, the tower, the trials and the idle battle: the composition root calls
// RegisterBattle once, after the shell's services exist, to register its pages and scenes and to fill the
// hooks of GameUi and Manager that belong to it.

namespace scripts {

struct GameUi;

void RegisterBattle(GameUi& ui);

}  // namespace scripts
