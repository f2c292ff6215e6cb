#pragma once
// The desktop's protected credential store: named secrets kept in the desktop keyring through
// libsecret, which encrypts them at rest under the user's login. Where no keyring answers (no
// session bus, no secret service, a refused store), secrets are kept in this object's memory for
// the run only. A secret is never written to a file or the log by this class.
//
// Calls may block while the keyring asks the user to unlock it. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class SecretStore {
public:
    // Tries the desktop keyring; falls back to memory when it does not answer.
    static std::unique_ptr<SecretStore> Open();
    // Memory only: the keyring is never touched (the driver, tests).
    static std::unique_ptr<SecretStore> InMemory();
    // Memory that counts as a keyring (UsesKeyring), for tests of what goes where when there is
    // one; the keyring is never touched.
    static std::unique_ptr<SecretStore> KeyringInMemory();

    ~SecretStore();
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    // The secret under `key`, or "" when there is none.
    std::string Get(const std::string& key);
    // Stores a secret; "" removes it. A keyring that refuses turns the store to memory for the run,
    // keeping what it was given.
    void Set(const std::string& key, const std::string& value);

    // A keyring, lasting beyond the run, keeps the secrets.
    bool UsesKeyring() const { return keyring_ || standIn_; }

private:
    explicit SecretStore(bool keyring, bool standIn = false) : keyring_(keyring), standIn_(standIn) {}
    void FallBack(std::string_view why);

    bool keyring_;
    bool standIn_;
    std::map<std::string, std::string, std::less<>> memory_;
};

}  // namespace platform
