#pragma once
// UniScene: opens the start page of its scene. Its one setting, `page`, given in the scene's data
// (<component type="UniScene" page="SceneLogin"/>), names the page class; on its first frame a new,
// visible instance of that page is opened under "Canvas", without looking for an open one.

#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace scripts {

class UniScene : public engine::Copyable<UniScene> {
public:
    std::string page;
    bool SetSetting(std::string_view key, std::string_view value) override;
    const char* TypeName() const override { return "UniScene"; }

protected:
    void Start() override;
};

}  // namespace scripts
