#pragma once
// The local stand-in server run beside the game as its child, so that the installed game plays
// without a central server of its own.
//
// The child runs in a process group of its own, so that an interrupt typed in the terminal reaches
// the game alone, which ends it in order. It is told to terminate when the game's process ends
// for any reason, a crash or a kill included, so no server outlives the game.
//
// The server is ready when it has printed "central URL" and "update URL" on a line each on its
// standard output; its standard error is the game's.
//
// Main thread only: the child is tied to the thread that starts it.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class ServerChild {
public:
    // Starts `program` with `args` and waits until it is ready, at most `timeout`. Null, with a
    // one-line reason in `error`, when it cannot be started, ends before it is ready or does not
    // become ready in time (it is then ended).
    static std::unique_ptr<ServerChild> Start(const std::filesystem::path& program,
                                              const std::vector<std::string>& args, std::string& error,
                                              std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Ends the server (SIGTERM, which it takes as the order to save and stop) and waits for it.
    ~ServerChild();
    ServerChild(const ServerChild&) = delete;
    ServerChild& operator=(const ServerChild&) = delete;

    const std::string& Central() const { return central_; }
    const std::string& Update() const { return update_; }
    pid_t Pid() const { return pid_; }

private:
    ServerChild(pid_t pid, int output) : pid_(pid), output_(output) {}
    // Ends the child and collects it; gives its wait status.
    int Stop();

    pid_t pid_;
    int output_;  // the read end of the child's standard output
    std::string central_, update_;
};

}  // namespace platform
