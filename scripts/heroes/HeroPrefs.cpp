/*
 * Passes reads and writes of preferences on to one store shared by all callers, which has to be
 * set before the first use that matters.
 */
#include "heroes/HeroPrefs.h"

#include "engine/platform/Preferences.h"

namespace scripts::heroprefs {
namespace {
// Not owned: the store must outlive its use here, or be replaced by null.
engine::Preferences* store = nullptr;
}

void SetPreferences(engine::Preferences* preferences) {
    store = preferences;
}

int GetInt(std::string_view key, int fallback) {
    return store ? store->GetInt(key, fallback) : fallback;
}

void SetInt(std::string_view key, int value) {
    if (store) store->SetInt(key, value);
}

std::string GetString(std::string_view key, std::string_view fallback) {
    return store ? store->GetString(key, fallback) : std::string(fallback);
}

void SetString(std::string_view key, std::string_view value) {
    if (store) store->SetString(key, value);
}

}  // namespace scripts::heroprefs
