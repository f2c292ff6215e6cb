#pragma once
// The feature of friends, mail, the alliance and chat: the composition root calls RegisterSocial once, after
// the shell's services exist, to register its pages and scenes and to fill the hooks of GameUi and Manager
// that belong to it.

namespace scripts {

struct GameUi;

void RegisterSocial(GameUi& ui);

}  // namespace scripts
