#pragma once
// Makes the behaviours of this library known to templates by name: <component type="UniFPS"/>
// and <component type="test"/>. Safe to call more than once.

namespace scripts::libs {

void RegisterLibsComponents();

}  // namespace scripts::libs
