#pragma once
// The feature of the world map, the arena and the leaderboards: the composition root calls RegisterWorld
// once, after the shell's services exist, to register its pages and scenes and to fill the hooks of GameUi
// and Manager that belong to it.

namespace scripts {

struct GameUi;

void RegisterWorld(GameUi& ui);

}  // namespace scripts
