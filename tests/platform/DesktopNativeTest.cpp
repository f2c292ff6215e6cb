// The desktop's native side: local login roads, payment and install without a provider, the quit
// road, and the credential store without a keyring.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "../support/TempFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "platform/DesktopNative.h"
#include "platform/SecretStore.h"

namespace platform {
namespace {

// A fresh folder for one test, removed with it.
struct TempFolder : testing_support::TempFolder {
    TempFolder() : testing_support::TempFolder("velkor-platform") {}
    std::filesystem::path File() const { return *this / "preferences.json"; }
};

// Gathers the log lines written while it lives, each ended by a line feed, so that a test can ask
// what was logged and how often. The hook's callback and both readers take the same mutex, so a
// line that arrives from another thread cannot tear the text being searched.
class LogText {
public:
    bool Contains(std::string_view part) const {
        std::lock_guard lock(mutex_);
        return text_.find(part) != std::string::npos;
    }
    int Count(std::string_view part) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        // The search goes on one character past the start of the last match, so overlapping
        // matches count too: "aa" is found twice in "aaa".
        for (std::size_t at = text_.find(part); at != std::string::npos; at = text_.find(part, at + 1)) ++n;
        return n;
    }

private:
    // Mutable, so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::string text_;
    // Declared last: the mutex and the text exist before the callback can run, and the hook is
    // destroyed before them. The callback holds `this`, so the object has to stay where it was
    // made.
    engine::LogHook hook_{[this](engine::LogLevel, std::string_view line) {
        std::lock_guard lock(mutex_);
        text_ += std::string(line) + "\n";
    }};
};

// One call of the callback. An absent argument is kept apart from an empty one.
struct Heard {
    std::string callback;
    std::optional<std::string> arg;
};

class DesktopNativeTest : public ::testing::Test {
public:
    // Builds one run of the native side over the fixture's state. `secrets` is dereferenced here,
    // so a test that wants another store assigns it before this call, once the earlier
    // DesktopNative is gone. The hooks write into the fixture's own lists and counter, which
    // several instances of one test therefore share.
    DesktopNative Make(engine::Preferences& preferences, std::optional<std::uint64_t> seed = {},
                       SecretStore* store = nullptr) {
        return DesktopNative(preferences, store != nullptr ? *store : *secrets,
                             preferences.File().parent_path() / "native-session",
                             {
                                 .callback =
                                     [this](const std::string& name, const std::optional<std::string>& arg) {
                                         // Only records the call; the empty optional means that
                                         // the callback had nothing to hand back.
                                         heard.push_back({name, arg});
                                         return std::optional<std::string>();
                                     },
                                 .tell = [this](const std::string& text) { told.push_back(text); },
                                 .quit = [this] { ++quits; },
                             },
                             seed);
    }
    // The one answer to a method without arguments.
    Heard Ask(DesktopNative& native, const std::string& method) {
        // Whatever was heard before is dropped, and the list is read as soon as Call returns, so
        // the answer has to come during the call. The check does not end the test, hence the empty
        // Heard when no answer came.
        heard.clear();
        native.Call(method, {});
        EXPECT_EQ(heard.size(), 1u) << method;
        return heard.empty() ? Heard{} : heard[0];
    }

    // Has to name the same path that Make hands to DesktopNative.
    std::filesystem::path Session() const { return folder.File().parent_path() / "native-session"; }

    LogText log;
    TempFolder folder;
    // Stands for the keyring, which outlives a run.
    std::unique_ptr<SecretStore> secrets = SecretStore::InMemory();
    // Grows with each callback until the next Ask empties it.
    std::vector<Heard> heard;
    std::vector<std::string> told;
    int quits = 0;
};

// True for a non-empty string of digits and lower-case letters alone; "ab1" passes, while "Ab1"
// and "ab/1" do not.
bool Plain(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(),
                                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

TEST_F(DesktopNativeTest, EachLoginRoadAnswersThroughItsOwnCallbackWithTheSameIdsNextRun) {
    struct Row {
        std::string method;
        std::string callback;
    };
    // The order counts: the checks below take the channel login from index 0 and the QQ login from
    // index 3.
    const std::vector<Row> rows = {
        {"Login", "OnLogined"},
        {"LoginPhone", "OnPhoneLogined"},
        {"LoginWechat", "OnWXLogined"},
        {"LoginQQ", "OnQQLogined"},
    };
    std::vector<std::string> first;
    {
        // The first run ends with this block, so its preferences and native side are gone before
        // the second run opens the same file.
        engine::Preferences prefs(folder.File());
        DesktopNative native = Make(prefs);
        for (const Row& row : rows) {
            Heard h = Ask(native, row.method);
            EXPECT_EQ(h.callback, row.callback);
            ASSERT_TRUE(h.arg) << row.method;
            first.push_back(*h.arg);
        }
    }
    // Splits at the first slash: "ab1/xy2" gives a cut of 3 and the halves "ab1" and "xy2". As a
    // slash is not plain, the check of the second half also rules out a second slash.
    const std::size_t cut = first[0].find('/');
    ASSERT_NE(cut, std::string::npos) << "the channel login hands over USER/TOKEN";
    EXPECT_TRUE(Plain(first[0].substr(0, cut)) && Plain(first[0].substr(cut + 1)));
    EXPECT_TRUE(Plain(first[3]));
    EXPECT_GE(first[3].size(), 6u) << "the QQ open id is also an account name";
    EXPECT_LE(first[3].size(), 20u);
    // Compares each pair once, six pairs for the four roads.
    for (std::size_t i = 0; i < first.size(); ++i)
        for (std::size_t j = i + 1; j < first.size(); ++j)
            EXPECT_NE(first[i], first[j]) << "each road its own";

    // The second run shares only the folder and the store with the first, so equal answers show
    // that the ids were kept there.
    engine::Preferences again(folder.File());
    DesktopNative next = Make(again);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(Ask(next, rows[i].method).arg, first[i]) << rows[i].method;
    // Called without Ask, which would demand an answer; the next Ask clears anything heard
    // meanwhile.
    next.Call("Logout", {});
    EXPECT_EQ(Ask(next, "Login").arg, first[0]) << "a logout keeps the account";
    for (const std::string& id : first) EXPECT_FALSE(log.Contains(id)) << "ids are not logged";
}

TEST_F(DesktopNativeTest, ASeedMakesTheSameIdsInAFreshFolder) {
    TempFolder other;
    engine::Preferences a(folder.File()), b(other.File());
    auto otherSecrets = SecretStore::InMemory();
    // Each side has its own preferences, session path and store, which leaves the seed 5 as what
    // the two have in common.
    DesktopNative one = Make(a, 5), two = Make(b, 5, otherSecrets.get());
    EXPECT_EQ(Ask(one, "Login").arg, Ask(two, "Login").arg);
}

TEST_F(DesktopNativeTest, TokensStayOutOfThePreferencesAndOldOnesMoveIntoTheStore) {
    // Replaced before the first Make, so the whole test runs against a store that counts as a
    // keyring.
    secrets = SecretStore::KeyringInMemory();
    {
        engine::Preferences prefs(folder.File());
        prefs.SetString(DesktopNative::kPhoneToken, "oldphonetoken");  // as an older run kept it
        prefs.Save();
    }
    std::vector<std::string> secretsHanded;
    {
        engine::Preferences prefs(folder.File());
        DesktopNative native = Make(prefs);
        for (const char* method : {"Login", "LoginPhone", "LoginWechat", "LoginQQ"}) {
            Heard h = Ask(native, method);
            ASSERT_TRUE(h.arg);
            const std::string& arg = *h.arg;
            // Keeps what follows the slash, "t" of "u/t". Without a slash find gives npos, and
            // adding 1 wraps round to 0, so the whole argument is kept.
            secretsHanded.push_back(arg.substr(arg.find('/') + 1));
        }
        // Index 1 is LoginPhone: the token planted in the preferences is taken over instead of a
        // new one being made.
        EXPECT_EQ(secretsHanded[1], "oldphonetoken") << "the same phone account as before";
    }
    const std::string file = engine::ReadFile(folder.File()).value_or("");
    for (const std::string& secret : secretsHanded) EXPECT_EQ(file.find(secret), std::string::npos) << secret;
    // Together with the search of the file above, this shows that the old token was moved and not
    // merely deleted.
    EXPECT_EQ(secrets->Get(std::string(DesktopNative::kPhoneToken)), "oldphonetoken");
    EXPECT_FALSE(std::filesystem::exists(Session())) << "with a keyring no session file is written";
}

TEST_F(DesktopNativeTest, WithoutAKeyringTheSessionLivesInAFileOnlyTheUserCanRead) {
    std::string token;
    {
        engine::Preferences prefs(folder.File());
        DesktopNative native = Make(prefs);
        token = Ask(native, "Login").arg.value_or("");
        // A second login gives the session another token to keep, which puts the check below, that
        // the log names the file just once, to the test.
        Ask(native, "LoginPhone");
        secrets->Set("passwd", "the-account-password");  // the phone-debug form's, for the run only
    }
    ASSERT_TRUE(std::filesystem::exists(Session()));
    // The mask leaves only the permission bits, and the comparison is exact: 0600 passes, 0644 or
    // 0700 does not.
    EXPECT_EQ(std::filesystem::status(Session()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(log.Count(Session().string()), 1) << "the file is named once";
    EXPECT_FALSE(log.Contains(token.substr(token.find('/') + 1)));
    // Looks through each file directly in the folder, the preferences and the session file among
    // them, and not only where the password would be expected.
    for (const auto& entry : std::filesystem::directory_iterator(folder.File().parent_path()))
        EXPECT_EQ(engine::ReadFile(entry.path()).value_or("").find("the-account-password"), std::string::npos)
            << entry.path();

    // The next run has no keyring either: a new store, the same folder, the same player.
    secrets = SecretStore::InMemory();
    engine::Preferences prefs(folder.File());
    DesktopNative next = Make(prefs);
    EXPECT_EQ(Ask(next, "Login").arg, token);
}

TEST_F(DesktopNativeTest, ASessionKeptWithoutAKeyringMovesIntoOneOnceThereIs) {
    std::string token;
    {
        engine::Preferences prefs(folder.File());
        DesktopNative native = Make(prefs);
        token = Ask(native, "Login").arg.value_or("");
    }
    // Swapped after the first run's block has ended, so no DesktopNative still refers to the store
    // that goes away here.
    secrets = SecretStore::KeyringInMemory();
    engine::Preferences prefs(folder.File());
    DesktopNative next = Make(prefs);
    EXPECT_EQ(Ask(next, "Login").arg, token);
    EXPECT_EQ(token.substr(token.find('/') + 1), secrets->Get(std::string(DesktopNative::kChannelToken)));
    // A session file that was removed passes as well as one rewritten without the token, since a
    // file that cannot be read counts as empty text.
    EXPECT_EQ(engine::ReadFile(Session()).value_or("").find(
                  secrets->Get(std::string(DesktopNative::kChannelToken))),
              std::string::npos)
        << "and out of the file";
}

TEST_F(DesktopNativeTest, PaymentTakesNoMoneyInstallRunsNothingAndQuitEnds) {
    engine::Preferences prefs(folder.File());
    DesktopNative native = Make(prefs);
    // Pay takes 17 values: twelve texts, then five more. Of these the log line shows the name at
    // index 13, the count at 14, the price at 15 and the order number at 16. The count is an
    // integer and the price a double, which is logged as 6 and not 6.0.
    std::vector<DesktopNative::Value> order(12, std::string("x"));
    order.insert(order.end(), {std::string("7"), std::string("一堆元宝"), 1, 6.0, std::string("99")});
    // Called directly, because Ask would fail on the missing answer.
    native.Call("Pay", order);
    EXPECT_TRUE(heard.empty()) << "no provider answers";
    EXPECT_TRUE(log.Contains("桌面版不收款：订单99 一堆元宝×1 6元"));

    native.Call("Install", {std::string("/data/velkor/velkor.apk")});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("/data/velkor/velkor.apk"), std::string::npos);

    // Asking to quit only reports OnQuit; the quit hook runs for the Quit call alone, hence the
    // counter at 0 and then at 1.
    EXPECT_EQ(Ask(native, "ShowQuitDialog").callback, "OnQuit");
    EXPECT_EQ(quits, 0);
    native.Call("Quit", {});
    EXPECT_EQ(quits, 1);

    // Twelve values are the accepted number for EnterGame, and eleven are refused in the next
    // test. There is nothing to compare here: an exception would fail the test.
    native.Call("EnterGame", std::vector<DesktopNative::Value>(12, std::string("x")));
    native.Call("CreateRole", std::vector<DesktopNative::Value>(12, std::string("x")));
}

TEST_F(DesktopNativeTest, UnknownMethodsAndBadArgumentsAreErrors) {
    engine::Preferences prefs(folder.File());
    DesktopNative native = Make(prefs);
    std::vector<DesktopNative::Value> order(12, std::string("x"));
    // The same 17 values in shape as a good order, except that the count at index 14 is the text
    // "1" and not a number.
    order.insert(order.end(), {std::string("7"), std::string("g"), std::string("1"), 6.0, std::string("99")});
    const std::vector<std::pair<std::string, std::vector<DesktopNative::Value>>> rows = {
        {"Share", {}},
        {"Login", {std::string("extra")}},
        {"Install", {}},
        {"Install", {3}},
        {"EnterGame", std::vector<DesktopNative::Value>(11, std::string("x"))},
        {"Pay", order},  // a count given as text
    };
    // The type matters: another kind of exception fails the row just as none would.
    for (const auto& [method, params] : rows)
        EXPECT_THROW(native.Call(method, params), std::invalid_argument)
            << method << " with " << params.size();
}

TEST(SecretStoreTest, WithoutAKeyringSecretsStayInMemoryForTheRun) {
    // No session bus: the keyring cannot answer.
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied, since the pointer from getenv may no longer hold the old value after setenv.
    const std::string keep = saved ? saved : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velkor-bus", 1);
    std::unique_ptr<SecretStore> opened = SecretStore::Open();
    // Put back before the first check, so that a failure cannot leave later tests with the false
    // address. A variable that was not set is removed again, not set to an empty text.
    if (saved) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    EXPECT_FALSE(opened->UsesKeyring());

    std::unique_ptr<SecretStore> memory = SecretStore::InMemory();
    // The opened store without a keyring and the plain in-memory one have to behave alike, so both
    // go through the same steps.
    for (SecretStore* store : {opened.get(), memory.get()}) {
        EXPECT_EQ(store->Get("passwd"), "");
        store->Set("passwd", "s3cret");
        EXPECT_EQ(store->Get("passwd"), "s3cret");
        store->Set("passwd", "");
        EXPECT_EQ(store->Get("passwd"), "");
    }
    EXPECT_EQ(SecretStore::InMemory()->Get("passwd"), "") << "nothing outlives the store";
}

// Writes to the keyring of the session it runs in, so it runs only when asked to, in a session of
// its own: VELKOR_KEYRING_TEST=1 dbus-run-session -- sh -c 'echo | gnome-keyring-daemon --unlock
// --components=secrets >/dev/null; platform_tests'.
TEST(SecretStoreTest, WithAKeyringSecretsOutliveTheStore) {
    // The skip leaves the test at once, before anything opens or writes to the keyring.
    if (std::getenv("VELKOR_KEYRING_TEST") == nullptr) GTEST_SKIP() << "VELKOR_KEYRING_TEST is not set";
    std::unique_ptr<SecretStore> store = SecretStore::Open();
    if (!store->UsesKeyring()) GTEST_SKIP() << "no keyring answers";
    store->Set("velkor-test", "k3y-of-the-test");
    EXPECT_TRUE(store->UsesKeyring()) << "the keyring took the secret";
    // A second store is opened to read the value, so it cannot come from the memory of the first.
    EXPECT_EQ(SecretStore::Open()->Get("velkor-test"), "k3y-of-the-test");
    // Clears the entry, so that the test does not leave its secret in the keyring.
    store->Set("velkor-test", "");
    EXPECT_EQ(SecretStore::Open()->Get("velkor-test"), "");
}

}  // namespace
}  // namespace platform
