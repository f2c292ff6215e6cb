#include "platform/SecretStore.h"

#include <libsecret/secret.h>

#include "engine/platform/Log.h"

namespace platform {

namespace {

// Every secret of the game is one item of this schema, told apart by its "key" attribute.
const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.velkor.Credential",
        SECRET_SCHEMA_NONE,
        {
            {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &schema;
}

constexpr const char* kProbe = "velkor-probe";

// The error's text without the secret (libsecret's messages never hold the value), then freed.
std::string Take(GError*& error) {
    std::string text = error != nullptr && error->message != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    return text;
}

}  // namespace

std::unique_ptr<SecretStore> SecretStore::Open() {
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "key", kProbe,
                                               static_cast<const char*>(nullptr));
    if (found != nullptr) secret_password_free(found);
    if (error != nullptr) {
        engine::Log::Warn("桌面密钥环不可用，密码只保存在内存中：{}", Take(error));
        return std::unique_ptr<SecretStore>(new SecretStore(false));
    }
    return std::unique_ptr<SecretStore>(new SecretStore(true));
}

std::unique_ptr<SecretStore> SecretStore::InMemory() {
    return std::unique_ptr<SecretStore>(new SecretStore(false));
}

std::unique_ptr<SecretStore> SecretStore::KeyringInMemory() {
    return std::unique_ptr<SecretStore>(new SecretStore(false, true));
}

SecretStore::~SecretStore() = default;

void SecretStore::FallBack(std::string_view why) {
    keyring_ = false;
    engine::Log::Warn("桌面密钥环出错，密码改为只保存在内存中：{}", why);
}

std::string SecretStore::Get(const std::string& key) {
    if (keyring_) {
        GError* error = nullptr;
        gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "key", key.c_str(),
                                                   static_cast<const char*>(nullptr));
        if (error == nullptr) {
            std::string value = found != nullptr ? found : "";
            if (found != nullptr) secret_password_free(found);
            return value;
        }
        if (found != nullptr) secret_password_free(found);
        FallBack(Take(error));
    }
    auto it = memory_.find(key);
    return it == memory_.end() ? std::string() : it->second;
}

void SecretStore::Set(const std::string& key, const std::string& value) {
    if (keyring_) {
        GError* error = nullptr;
        if (value.empty()) {
            secret_password_clear_sync(Schema(), nullptr, &error, "key", key.c_str(),
                                       static_cast<const char*>(nullptr));
        } else {
            const std::string label = "Velkor " + key;
            secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                                       nullptr, &error, "key", key.c_str(),
                                       static_cast<const char*>(nullptr));
        }
        if (error == nullptr) return;
        FallBack(Take(error));
    }
    if (value.empty()) {
        memory_.erase(key);
    } else {
        memory_.insert_or_assign(key, value);
    }
}

}  // namespace platform
