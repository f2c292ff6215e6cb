// velkor-drive: runs the client without a display and plays a script against it.
//
//   velkor-drive [--central URL] [--update URL] [--data DIR] [--seed N] [--veteran]
//                [--scene NAME] [--serve DIR] [--size WxH] [--set KEY=VALUE]... [SCRIPT]
//
// Commands come from SCRIPT, or from standard input without one; each gets one answer line on
// standard output, and the log goes to standard error. A script stops at its first error with
// status 1 and leaves a screenshot of that moment beside the current folder's other files as
// SCRIPT-NAME.error.png; standard input goes on to its end. --size draws as into a window of that
// many pixels (1280x720 by default), the canvas fitted into it with bars. A bad option gives status 2.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "platform/SecretStore.h"
#include "tools/drive/Client.h"
#include "tools/drive/Driver.h"

namespace {

// A fresh folder for one run, removed with everything in it at the end.
class TempFolder {
public:
    bool Make(std::string& error) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkor-drive-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a temporary folder";
            return false;
        }
        path_ = pattern;
        return true;
    }
    const std::filesystem::path& Get() const { return path_; }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }

private:
    std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) try {
    drive::ClientOptions client;
    std::string data, script, size;
    std::vector<std::string> sets;
    CLI::App app{"Runs the client without a display and plays a script against it."};
    app.add_option("--central", client.central,
                   "the central server (without: the local server, stepped clock)");
    app.add_option("--update", client.update, "the update server");
    app.add_option("--data", data, "the data folder (without: a fresh temporary one)");
    app.add_option("--seed", client.seed, "seed of the game's and the monkey's chance");
    app.add_flag("--veteran", client.veteran, "a new account starts as a veteran");
    app.add_option("--serve", client.serve,
                   "the folder the hosted update server serves (without: the build's)");
    app.add_option("--scene", client.scene, "the first scene (index; \"test\" is the development scene)");
    app.add_option("--size", size, "the drawing area, WxH (default 1280x720)");
    app.add_option("--set", sets, "a setting, KEY=VALUE")->take_all()->allow_extra_args(false);
    app.add_option("SCRIPT", script, "the script (without: standard input)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            std::cout << app.help();
            return 0;
        }
        std::cerr << "velkor-drive: " << e.what() << "\n";
        return 2;
    }
    int width = 1280, height = 720;
    if (!size.empty()) {
        char rest = 0;
        if (std::sscanf(size.c_str(), "%dx%d%c", &width, &height, &rest) != 2 || width < 64 || height < 64 ||
            width > 8192 || height > 8192) {
            std::cerr << "velkor-drive: --size wants WxH, such as 1280x720, not \"" << size << "\"\n";
            return 2;
        }
    }
    for (const std::string& s : sets) {
        size_t eq = s.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "velkor-drive: --set wants KEY=VALUE, not \"" << s << "\"\n";
            return 2;
        }
        client.settings.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }

    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::cerr << "velkor-drive: cannot read " << script << "\n";
            return 2;
        }
    }

    std::string error;
    TempFolder temp;
    if (data.empty()) {
        if (!temp.Make(error)) {
            std::cerr << "velkor-drive: " << error << "\n";
            return 1;
        }
        client.data = temp.Get();
    } else {
        client.data = std::filesystem::absolute(data);
        if (!engine::EnsureFolder(client.data)) return 1;
    }

    std::unique_ptr<engine::Clock> clock;
    if (client.central.empty())
        clock = std::make_unique<engine::SteppedClock>();
    else
        clock = std::make_unique<engine::RealClock>();
    engine::Engine engine(std::move(clock));
    auto headless = drive::Headless::Open(engine, error, false, width, height);
    if (!headless) {
        std::cerr << "velkor-drive: " << error << "\n";
        return 1;
    }
    drive::Driver driver(engine, client.seed);
    client.secrets = platform::SecretStore::InMemory();
    auto running = drive::OpenClient(engine, client, error);
    if (!running) {
        std::cerr << "velkor-drive: " << error << "\n";
        return 2;
    }
    driver.SetTraffic(running->GetTraffic());
    driver.SetHost([&](const drive::Command& c) {
        if (c.verb == drive::Verb::Server) {
            std::string why = running->ControlServer(c.word, c.text);
            return why.empty() ? drive::Answer::Ok() : drive::Answer::Error(why);
        }
        // A restart: the client and its server end as a closed program would, and start again on
        // the same folders; the first scene opens at the next frame.
        driver.SetTraffic(nullptr);
        running.reset();
        std::string why;
        running = drive::OpenClient(engine, client, why);
        if (!running) {
            std::cerr << "velkor-drive: " << why << "\n";
            std::exit(2);
        }
        driver.SetTraffic(running->GetTraffic());
        driver.Frame();
        return drive::Answer::Ok();
    });
    driver.Frame();

    std::string shotName = script.empty() ? "velkor-drive" : std::filesystem::path(script).stem().string();
    auto onError = [&](int line, const std::string& text, const drive::Answer& answer) {
        std::cerr << "velkor-drive: " << (script.empty() ? "stdin" : script) << ":" << line << ": " << text
                  << ": " << answer.Line() << "\n";
        if (script.empty()) return;
        std::string why, shot = shotName + ".error.png";
        if (driver.Shot(shot, why))
            std::cerr << "velkor-drive: the screen at the error is in "
                      << std::filesystem::absolute(shot).string() << "\n";
        else
            std::cerr << "velkor-drive: no screenshot: " << why << "\n";
    };
    if (script.empty()) return drive::RunScript(driver, std::cin, std::cout, false, onError);
    return drive::RunScript(driver, file, std::cout, true, onError);
} catch (const std::exception& e) {
    std::cerr << "velkor-drive: " << e.what() << "\n";
    return 1;
}
