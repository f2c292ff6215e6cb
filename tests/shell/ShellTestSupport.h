/*
 * Lets shell tests see what the code asked of the player's screen without drawing anything.
 * UiRecorder fills a GameUi with lambdas that add a line to `seen`; a test passes `ui` on, runs
 * its steps, and then compares the list or asks Saw and Count. Confirmations also leave their OK
 * callback behind, and page queries are answered from a list the test fills.
 */
#pragma once
// What the shell's tests share: the scripted game and HTTP servers of the connection tests, a fresh
// folder, and a GameUi that writes down what the player would see.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "../framework/LoopbackPeers.h"
#include "../framework/NetTestSupport.h"
#include "../support/TempFolder.h"
#include "framework/net/Cipher.h"
#include "records/Records.h"
#include "shell/GameUi.h"

namespace shell_test {

using net_test::LogLines;
using net_test::PollUntil;

using net_test::ClosedPort;
using net_test::Envelope;
using net_test::HttpRequest;
using net_test::kSession;
using net_test::Listen;
using net_test::PortOf;
using net_test::ScriptedHttp;
using net_test::ScriptedServer;

// A fresh folder for one test, removed with it.
struct TempFolder : testing_support::TempFolder {
    TempFolder() : testing_support::TempFolder("velkor-shell") {}
};

// Every hook of a GameUi, written down as "hook:detail" in the order called.
class UiRecorder {
public:
    // The lambdas capture `this`, so a recorder must stay where it was built: in a copy they would
    // still write to the first one.
    UiRecorder() {
        using namespace scripts;
        ui.toast = [this](const std::string& t) { Note("toast:" + t); };
        ui.showDialog = [this](const std::string& t) { Note("dialog:" + t); };
        // Nothing is confirmed here. The test calls `confirmOk` to play the player's OK; a later
        // question replaces the callback.
        ui.showConfirm = [this](const std::string& t, std::function<void()> ok) {
            Note("confirm:" + t);
            confirmOk = std::move(ok);
        };
        ui.changeScene = [this](const std::string& s) { Note("scene:" + s); };
        // A null user is noted as level -1, so level 10 gives "updateMyInfo:10" and no user
        // "updateMyInfo:-1".
        ui.updateMyInfo = [this](const Ref<DBUser>& u) {
            Note("updateMyInfo:" + std::to_string(u ? u->level : -1));
        };
        ui.logout = [this] { Note("logout"); };
        ui.openCreate = [this] { Note("create"); };
        ui.openUserInfo = [this](const Ref<DBUser>& u, const Refs<DBUserHero>& heros) {
            Note("userInfo:" + (u ? u->nickName.str() : std::string("none")) + "/" +
                 std::to_string(heros.size()));
        };
        ui.showNotice = [this](const std::string& c) { Note("notice:" + c); };
        ui.openDirectGift = [this](const MsgShowDirectGift& g) {
            Note("gift:" + std::to_string(g.lessTime));
        };
        ui.openGetItems = [this](const Refs<DropItem>& items) {
            Note("items:" + std::to_string(items.size()));
        };
        // A question, not something the player sees, so it leaves no line in `seen`.
        ui.isPageOpen = [this](std::string_view page) {
            return std::find(openPages.begin(), openPages.end(), page) != openPages.end();
        };
        ui.initWorld = [this](const MsgWorldUserEnter& r) {
            Note("world:" + std::to_string(r.users.size()));
        };
    }
    void Note(std::string what) { seen.push_back(std::move(what)); }
    // Compares whole entries: "toast" does not count "toast:hi".
    int Count(std::string_view what) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), std::string(what)));
    }
    bool Saw(std::string_view what) const { return Count(what) > 0; }

    scripts::GameUi ui;
    std::vector<std::string> seen;
    std::vector<std::string> openPages;
    // Empty until showConfirm has run; calling it before that throws, so check it first.
    std::function<void()> confirmOk;
};

}  // namespace shell_test
