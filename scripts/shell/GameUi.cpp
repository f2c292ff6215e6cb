/*
 * Warns by name about a hook that GameUi::Call finds empty.
 */
#include "shell/GameUi.h"

#include "engine/platform/Log.h"

namespace scripts {

void GameUi::Missing(std::string_view name) {
    engine::Log::Warn("界面接口{}尚未接上", name);
}

}  // namespace scripts
