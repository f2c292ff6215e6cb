/*
 * Stores the page name from the scene data and opens that page, without hiding it, in Start.
 */
#include "framework/ui/UniScene.h"

#include "framework/ui/UniPage.h"

namespace scripts {

bool UniScene::SetSetting(std::string_view key, std::string_view value) {
    if (key != "page") return false;
    page = std::string(value);
    return true;
}

void UniScene::Start() {
    if (!page.empty()) UniPage::Show(page, false);
}

}  // namespace scripts
