#include "battle/Battle.h"

#include "shell/GameUi.h"

namespace scripts {

void RegisterBattle(GameUi& ui) {
    (void)ui;
}

}  // namespace scripts
