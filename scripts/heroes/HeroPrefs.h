#pragma once
// The preference store as the hero and equipment pages reach it: the composition root hands it
// over once (SetPreferences); without one, reads give their fallback and writes are dropped.
// Main thread only.

#include <string>
#include <string_view>

namespace engine {
class Preferences;
}

namespace scripts::heroprefs {

void SetPreferences(engine::Preferences* preferences);
int GetInt(std::string_view key, int fallback = 0);
void SetInt(std::string_view key, int value);
std::string GetString(std::string_view key, std::string_view fallback = {});
void SetString(std::string_view key, std::string_view value);

}  // namespace scripts::heroprefs
