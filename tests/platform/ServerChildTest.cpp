// The local server as the game's child: ready once it has told its addresses, in a process group
// of its own, ended with the game however the game ends, and every way of not starting told.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "../support/TempFolder.h"
#include "platform/ServerChild.h"

namespace platform {
namespace {

// Passes just the folder's path, so the TempFolder must stay alive for as long as the server runs.
// The port is given as 0, and the tests check the address up to the colon without relying on a
// number.
std::vector<std::string> ServerArgs(const testing_support::TempFolder& data) {
    return {"--data", data.Path().string(), "--port", "0", "--seed", "1"};
}

// No child of this process is left, running or unreaped.
bool NoChildLeft() {
    // With WNOHANG, waitpid returns 0 while a child still runs and a pid when it has just reaped
    // one, so both count as a child left. Failure with ECHILD is the one result that means none. A
    // dead child found here is reaped by the call, so a second call could answer differently.
    return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

TEST(ServerChild, ReadyWithItsAddressesInAGroupOfItsOwnAndEndedWithTheGame) {
    testing_support::TempFolder data("velkor-child");
    std::string error;
    auto server = ServerChild::Start(VELKOR_SERVER, ServerArgs(data), error);
    ASSERT_TRUE(server) << error;
    EXPECT_TRUE(server->Central().starts_with("http://127.0.0.1:")) << server->Central();
    EXPECT_TRUE(server->Update().starts_with("http://127.0.0.1:")) << server->Update();
    // Copied out because the object is gone after reset, while the checks below still need the
    // number.
    const pid_t pid = server->Pid();
    EXPECT_EQ(::getpgid(pid), pid) << "an interrupt in the terminal must reach the game alone";
    // Signal 0 delivers nothing and just tests whether the process exists.
    EXPECT_EQ(::kill(pid, 0), 0);
    server.reset();
    // A child that has ended but is not yet reaped still accepts kill. ESRCH therefore shows that
    // destroying the ServerChild both ended the process and waited for it.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_TRUE(NoChildLeft());
}

TEST(ServerChild, TheAddressesMayArriveInAnyPieces) {
    std::string error;
    // The separate printf calls cut the words "central" and "update" in two, so the reader has to
    // join pieces until a line is complete, and has to pass over the version line. The final exec
    // turns the shell into cat under the same pid, which keeps the child alive after its addresses
    // are told.
    auto server = ServerChild::Start("/bin/sh",
                                     {"-c",
                                      "printf 'velkor-server 1.0\\ncent'; printf 'ral http://c/\\nupd'; "
                                      "printf 'ate http://u/\\n'; exec cat"},
                                     error);
    ASSERT_TRUE(server) << error;
    EXPECT_EQ(server->Central(), "http://c/");
    EXPECT_EQ(server->Update(), "http://u/");
    server.reset();
    EXPECT_TRUE(NoChildLeft());
}

TEST(ServerChild, EveryWayOfNotStartingIsToldAndLeavesNoChild) {
    testing_support::TempFolder data("velkor-child");
    struct Row {
        const char* what;
        std::filesystem::path program;
        std::vector<std::string> args;
        std::chrono::milliseconds timeout;
        const char* said;
    };
    // The row that ends at once tells one address first, which shows that a single address does
    // not count as ready. The killed row matches the message just up to "signal". A timeout of 0
    // makes a working server count as late, while 30 seconds is a limit for the other rows, not a
    // delay.
    const Row rows[] = {
        {"no such program", data / "velkor-server", {}, std::chrono::seconds(30), "could not be run"},
        {"ends at once",
         "/bin/sh",
         {"-c", "echo 'central http://c/'; exit 3"},
         std::chrono::seconds(30),
         "ended before it was ready (status 3)"},
        {"killed",
         "/bin/sh",
         {"-c", "kill -9 $$"},
         std::chrono::seconds(30),
         "ended before it was ready (signal"},
        {"not ready in time", VELKOR_SERVER, ServerArgs(data), std::chrono::milliseconds(0),
         "was not ready in time"},
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_FALSE(ServerChild::Start(row.program, row.args, error, row.timeout)) << row.what;
        EXPECT_NE(error.find(row.said), std::string::npos) << row.what << ": " << error;
        // Checked after each row, so that a child left behind is blamed on the start that left it.
        EXPECT_TRUE(NoChildLeft()) << row.what;
    }
}

TEST(ServerChild, AGameThatCrashesTakesItsServerWithIt) {
    // This process adopts what its children leave behind, so that it can see the server end.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    testing_support::TempFolder data("velkor-child");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        std::string error;
        auto server = ServerChild::Start(VELKOR_SERVER, ServerArgs(data), error);
        // A failed start is sent as -1, so the parent gets a full-sized answer and can report the
        // failure itself.
        const pid_t pid = server ? server->Pid() : -1;
        // The pid has to be written before the kill, as nothing runs after it. _exit leaves
        // without running the exit handlers and destructors that the fork copied from the test
        // process.
        if (::write(fds[1], &pid, sizeof pid) != sizeof pid) ::_exit(1);
        ::raise(SIGKILL);  // a crash: nothing of the game runs any more
    }
    ::close(fds[1]);
    pid_t server = -1;
    ASSERT_EQ(::read(fds[0], &server, sizeof server), static_cast<ssize_t>(sizeof server));
    ::close(fds[0]);
    int status = 0;
    // Once the game is dead its server passes to this process, the nearest subreaper. That is what
    // makes the later waitpid on the server possible.
    ASSERT_EQ(::waitpid(game, &status, 0), game);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_GT(server, 0) << "the server did not start";

    // Bounded, so that a server left running fails the test instead of hanging it.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, server, 0));
    ASSERT_GE(pidfd, 0) << std::strerror(errno);
    pollfd fd{pidfd, POLLIN, 0};
    const int ended = ::poll(&fd, 1, 60'000);
    ::close(pidfd);
    // Comes before the assertion, which would leave the test at once and let the server run on.
    if (ended != 1) ::kill(server, SIGKILL);
    ASSERT_EQ(ended, 1) << "the server outlived the game";
    ASSERT_EQ(::waitpid(server, &status, 0), server);
    // Exit status 0 tells an orderly stop from a server that was itself killed by a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "it was told to stop and stopped in order";
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
}  // namespace platform
