// velkor-server: the local central, update, game and world servers for playing and testing
// without the real ones. Prints "central URL" and "update URL" once ready and runs until
// interrupted or terminated.

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "localserver/LocalServer.h"

namespace {

std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "velkor" / "server";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "velkor" / "server";
    return "velkor-server-data";
}

// The build's packaged platform folder, which holds the manifest "updateInfo.json" and the
// bundles its names lead to: build/<preset>/assets/android beside build/<preset>/bin, or the
// installed PREFIX/share/velkor/assets/android beside PREFIX/bin.
std::filesystem::path DefaultUpdateFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const auto prefix = exe.parent_path().parent_path();
    const auto built = prefix / "assets" / "android";
    const auto installed = prefix / "share" / "velkor" / "assets" / "android";
    return !std::filesystem::is_directory(built, ec) && std::filesystem::is_directory(installed, ec)
               ? installed
               : built;
}

}  // namespace

int main(int argc, char** argv) try {
    CLI::App app("Velkor local server");
    localserver::LocalServerOptions options;
    options.dataDir = DefaultDataFolder();
    options.updateDir = DefaultUpdateFolder();
    std::uint64_t seed = 0;
    app.add_option("--data", options.dataDir, "folder of the save file");
    app.add_option("--port", options.port,
                   "port of the central and update servers; the game and world servers "
                   "take the next two; 0 picks free ports");
    app.add_flag("--veteran", options.veteran, "new accounts start as seasoned players");
    auto* seedOption = app.add_option("--seed", seed, "makes random choices repeatable");
    app.add_option("--update", options.updateDir, "folder that the update server serves");
    app.add_option("--tables", options.tablesDir, "folder of the data tables");
    CLI11_PARSE(app, argc, argv);
    if (*seedOption) options.seed = seed;

    // The signals are taken before the server's thread starts, so that only sigwait sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    localserver::LocalServer server(options);
    try {
        server.Start();
    } catch (const std::exception& e) {
        std::cerr << "velkor-server: " << e.what() << '\n';
        return 1;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(options.updateDir / "updateInfo.json", ec))
        std::cerr << "velkor-server: " << (options.updateDir / "updateInfo.json").string()
                  << " is missing; the update server answers 404\n";
    std::cout << "central " << server.CentralUrl() << '\n' << "update " << server.UpdateUrl() << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
    return 0;
} catch (const std::exception& e) {
    std::cerr << "velkor-server: " << e.what() << '\n';
    return 1;
}
