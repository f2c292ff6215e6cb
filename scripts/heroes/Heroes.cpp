#include "heroes/Heroes.h"

#include "shell/GameUi.h"

namespace scripts {

void RegisterHeroes(GameUi& ui) {
    (void)ui;
}

}  // namespace scripts
