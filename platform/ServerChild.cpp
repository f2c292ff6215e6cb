/*
 * Starts a server with fork and exec, reads its standard output through a pipe until both
 * addresses have arrived, and hands back an object that owns the process. Start forks, then loops
 * over parsing, deadline check, poll and read; once the object exists, a failed start also ends
 * and collects the child through Stop. Stop works on pid_ and output_, where -1 marks what is
 * already released, so a second call does nothing.
 */
#include "platform/ServerChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::string Describe(int status) {
    if (WIFEXITED(status)) return "status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

}  // namespace

std::unique_ptr<ServerChild> ServerChild::Start(const std::filesystem::path& program,
                                                const std::vector<std::string>& args, std::string& error,
                                                std::chrono::milliseconds timeout) {
    // Everything the child needs is made before the fork: after it, in a process that may have
    // other threads, only calls safe in a signal handler are allowed.
    const std::string path = program.string();
    // argv points into these strings, so texts must not change once the pointers are taken; one
    // argument gives three entries: path, argument, null.
    std::vector<std::string> texts{path};
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(texts.size() + 1);
    for (std::string& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps the write end out of other programs the game may run; a copy held there
    // would keep end-of-file from arriving when the server dies.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::string("cannot start the local server: ") + std::strerror(errno);
        return nullptr;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot start the local server: ") + std::strerror(errno);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return nullptr;
    }
    if (pid == 0) {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The game may have died before the line above took effect.
        if (::getppid() != parent) ::_exit(127);
        ::dup2(pipeFds[1], STDOUT_FILENO);  // dup2 clears close-on-exec on the copy
        // The game's ignored or blocked signals must not pass to the server.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // Ignored signals stay ignored across exec, and Stop relies on SIGTERM taking effect.
        for (int sig : {SIGINT, SIGTERM, SIGPIPE, SIGHUP}) ::signal(sig, SIG_DFL);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::unique_ptr<ServerChild> child(new ServerChild(pid, pipeFds[0]));

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string text;
    for (;;) {
        size_t start = 0;
        // Only whole lines are parsed: after "central abc\nupd", central_ is "abc" and "upd" waits
        // in text for the next read.
        for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
            std::string_view line(text.data() + start, nl - start);
            if (line.starts_with("central ")) child->central_ = line.substr(8);
            if (line.starts_with("update ")) child->update_ = line.substr(7);
        }
        text.erase(0, start);
        if (!child->central_.empty() && !child->update_.empty()) return child;

        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            child.reset();
            error = "the local server " + path + " was not ready in time";
            return nullptr;
        }
        pollfd fd{pipeFds[0], POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            // Made before the reset, whose system calls may overwrite errno.
            error = std::string("cannot read the local server: ") + std::strerror(errno);
            child.reset();
            return nullptr;
        }
        if (ready <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // End of file or a read error: Stop is called directly because the message needs the
            // wait status; the destructor then finds nothing left to do.
            const int status = child->Stop();
            error = "the local server " + path + " ended before it was ready (" + Describe(status) + ")";
            // 127 is the code the forked child exits with when execv fails.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 127) error += ": it could not be run";
            return nullptr;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
}

ServerChild::~ServerChild() {
    Stop();
}

int ServerChild::Stop() {
    int status = 0;
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        // A collected pid may be reused by the system, so it must not be signalled again.
        pid_ = -1;
    }
    if (output_ >= 0) {
        ::close(output_);
        output_ = -1;
    }
    return status;
}

}  // namespace platform
