#include "social/Social.h"

#include "shell/GameUi.h"

namespace scripts {

void RegisterSocial(GameUi& ui) {
    (void)ui;
}

}  // namespace scripts
