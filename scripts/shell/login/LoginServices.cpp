/*
 * Keeps the LoginServices that the static calls act on: the constructor puts the new one on top of
 * `current`, and the destructor gives the place back to the one before.
 */
#include "shell/login/LoginServices.h"

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"

namespace scripts {

namespace {
LoginServices* current = nullptr;
}

LoginServices::LoginServices(engine::Preferences& preferences, GameUi& ui)
    : preferences_(preferences), ui_(ui), previous_(current) {
    current = this;
}

LoginServices::~LoginServices() {
    // A service that ends while a newer one is current leaves that one in place.
    if (current == this) current = previous_;
}

LoginServices* LoginServices::Current() {
    return current;
}

void LoginServices::Toast(const std::string& text) {
    if (current) {
        GameUi::Call(current->ui_.toast, "toast", text);
    } else {
        engine::Log::Info("toast: {}", text);
    }
}

void LoginServices::ChangeScene(const std::string& scene) {
    if (current) GameUi::Call(current->ui_.changeScene, "changeScene", scene);
}

std::string LoginServices::GetString(std::string_view key) {
    return current ? current->preferences_.GetString(key) : std::string();
}

void LoginServices::SetString(std::string_view key, std::string_view value) {
    if (current) current->preferences_.SetString(key, value);
}

}  // namespace scripts
