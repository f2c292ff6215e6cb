#include "commerce/Commerce.h"

#include "shell/GameUi.h"

namespace scripts {

void RegisterCommerce(GameUi& ui) {
    (void)ui;
}

}  // namespace scripts
