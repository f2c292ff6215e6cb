/*
 * Registers one factory per component name; each call builds a new instance and hands its
 * ownership over through a unique_ptr.
 */
#include "libs/LibsComponents.h"

#include <memory>

#include "engine/template/Template.h"
#include "libs/SceneTest.h"
#include "libs/UniFPS.h"

namespace scripts::libs {

void RegisterLibsComponents() {
    engine::tmpl::RegisterComponent("UniFPS", [] { return std::make_unique<UniFPS>(); });
    engine::tmpl::RegisterComponent("test", [] { return std::make_unique<test>(); });
}

}  // namespace scripts::libs
