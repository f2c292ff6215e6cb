#include "world/World.h"

#include "shell/GameUi.h"

namespace scripts {

void RegisterWorld(GameUi& ui) {
    (void)ui;
}

}  // namespace scripts
