#pragma once
// What the front-door pages (login, role creation, the opening) need of the game around them: the
// player's short messages and scene changes (GameUi) and the preference store. The composition root
// makes one; while it lives it is the current one. Without one, a toast is only logged and the
// preferences read as empty. Main thread only.

#include <string>
#include <string_view>

#include "shell/GameUi.h"

namespace engine {
class Preferences;
}

namespace scripts {

class LoginServices {
public:
    LoginServices(engine::Preferences& preferences, GameUi& ui);
    ~LoginServices();
    LoginServices(const LoginServices&) = delete;
    LoginServices& operator=(const LoginServices&) = delete;

    static LoginServices* Current();

    static void Toast(const std::string& text);
    static void ChangeScene(const std::string& scene);
    static std::string GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);

private:
    engine::Preferences& preferences_;
    GameUi& ui_;
    LoginServices* previous_ = nullptr;
};

}  // namespace scripts
