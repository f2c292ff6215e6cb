/*
 * Runs outside programs for the packer and gathers what they print. RunProcess sends the child's
 * output to a numbered log file in the caller's scratch folder, waits for the child, then reads
 * the log and removes it, so a chatty program cannot block on a full pipe. OnPath looks a program
 * up without starting it.
 */
#include "tools/pack/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace pack {
namespace fs = std::filesystem;

ProcessResult RunProcess(const std::vector<std::string>& argv, const fs::path& scratch) {
    static std::atomic<int> counter{0};
    ProcessResult result;
    fs::path log = scratch / ("run-" + std::to_string(counter++) + ".log");

    // The array borrows the strings of argv and ends in a null pointer, as the exec family
    // demands. argv must hold at least the program name.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order in the child: output 1 has to be the log before 2 is made a
    // copy of it. Sharing one file offset keeps the two streams from overwriting each other.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.output = std::string("cannot start ") + argv[0];
        return result;
    }
    result.started = true;
    int status = 0;
    // A signal may interrupt the wait while the child is still running, so EINTR means wait again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) break;
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.output = std::move(text).str();
    std::error_code ec;
    fs::remove(log, ec);
    return result;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty()) continue;
        fs::path candidate = fs::path(folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}

}  // namespace pack
