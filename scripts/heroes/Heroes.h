#pragma once
// The feature of heroes, training, the line-up, dismissal, equipment, the bag and summoning: the composition
// root calls RegisterHeroes once, after the shell's services exist, to register its pages and scenes and to
// fill the hooks of GameUi and Manager that belong to it.

namespace scripts {

struct GameUi;

void RegisterHeroes(GameUi& ui);

}  // namespace scripts
