// velkor: the game program. It reads its options and runs a Client in a window.
//
//   velkor [--scene NAME (index; "test" is the development scene)] [--size WxH] [--hidden] [--shot FILE]
//   [--frames N] [--local-server]
//          [--data DIR] [--seed N] [--set KEY=VALUE]...
//
// --shot writes the first frame drawn after N frames (default 10) to FILE and quits; --frames
// alone quits after N frames. --local-server plays against velkor-server, started beside the game,
// when no central server is set (the desktop entry starts the game so). A bad option gives
// status 2.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <iostream>

#include "app/Client.h"

int main(int argc, char** argv) try {
    velkor::WindowOptions window;
    velkor::ClientOptions client;
    client.scene = "index";
    client.desktop = true;
    std::string size, data;
    std::uint64_t seed = 0;
    std::vector<std::string> sets;
    CLI::App app{"Velkor"};
    app.add_option("--scene", client.scene, "the first scene");
    app.add_option("--size", size, "the window's size, WxH");
    app.add_flag("--hidden", window.hidden, "keep the window off screen");
    app.add_option("--shot", window.shot, "write a frame to this PNG file and quit");
    app.add_option("--frames", window.frames, "quit after this many frames (with --shot: shoot then)");
    app.add_option("--data", data, "the data folder (resources and preferences)");
    app.add_flag("--local-server", window.localServer,
                 "without a central server set, start velkor-server beside the game and stop it with it");
    auto* seedOption = app.add_option("--seed", seed, "seed of the game's chance");
    app.add_option("--set", sets, "a setting, KEY=VALUE")->take_all();
    try {
        app.parse(argc, argv);
        if (!size.empty() && (std::sscanf(size.c_str(), "%dx%d", &window.width, &window.height) != 2 ||
                              window.width <= 0 || window.height <= 0))
            throw CLI::ValidationError("--size", "wants WxH, such as 1280x720");
        window.sized = !size.empty();
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            std::cout << app.help();
            return 0;
        }
        std::cerr << "velkor: " << e.what() << "\n";
        return 2;
    }
    for (const std::string& s : sets) {
        size_t eq = s.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "velkor: --set wants KEY=VALUE, not \"" << s << "\"\n";
            return 2;
        }
        client.settings.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }
    if (*seedOption) client.seed = seed;
    client.data = data;
    return velkor::RunWindowed(window, std::move(client));
} catch (const std::exception& e) {
    std::cerr << "velkor: " << e.what() << "\n";
    return 1;
}
