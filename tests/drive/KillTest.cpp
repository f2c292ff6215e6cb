// The programs as a player runs them, as child processes. Killing them at the worst moments: the
// client during its first copy of the resources and during a download of new ones, and the local
// server while it saves. Each time the next
// start must work, and nothing that was acknowledged may be lost. The programs run as child
// processes and are ended with SIGKILL, as a crash or a power cut would end them.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "shell/update/UniUpdate.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A fresh folder for one test, removed with it.
struct TempFolder : testing_support::TempFolder {
    TempFolder() : testing_support::TempFolder("velkor-kill") {}
};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A child program with its standard input, output and error on pipes.
class Child {
public:
    explicit Child(std::vector<std::string> args) {
        int in[2], up[2], diag[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(up, O_CLOEXEC) != 0 || ::pipe2(diag, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, up[1], 1);
        posix_spawn_file_actions_adddup2(&actions, diag[1], 2);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(up[1]);
        ::close(diag[1]);
        in_ = in[1];
        out_ = up[0];
        err_ = diag[0];
    }
    ~Child() {
        Kill();
        for (int fd : {in_, out_, err_})
            if (fd >= 0) ::close(fd);
    }
    bool Started() const { return pid_ > 0; }

    void Send(const std::string& text) {
        [[maybe_unused]] ssize_t n = ::write(in_, text.data(), text.size());
    }
    void CloseInput() {
        ::close(in_);
        in_ = -1;
    }
    // Reads the child's output and error until `done` holds of what came so far, the child ends,
    // or `seconds` of real time pass. True when `done` held.
    bool ReadUntil(const std::function<bool(const std::string& out, const std::string& err)>& done,
                   double seconds = 120) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done(out, err)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) return false;
            pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
            if (::poll(fds, 2, static_cast<int>(left)) <= 0) return false;
            bool open = false;
            for (int i = 0; i < 2; ++i) {
                if (fds[i].revents == 0) continue;
                char buffer[65536];
                ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(n));
                    open = true;
                }
            }
            if (!open && (fds[0].revents & POLLHUP) && (fds[1].revents & POLLHUP)) return done(out, err);
        }
        return true;
    }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        Wait();
    }
    int Wait() {
        if (pid_ <= 0) return status_;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

    std::string out, err;

private:
    pid_t pid_ = -1;
    int status_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
};

std::size_t Count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Plays a script to its end in a fresh driver; its answers.
std::string Play(const fs::path& data, const std::string& script, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {VELKOR_DRIVE, "--data", data.string()};
    for (auto& m : more) args.push_back(m);
    Child drive(args);
    EXPECT_TRUE(drive.Started());
    drive.Send(script);
    drive.CloseInput();
    drive.ReadUntil([](const std::string&, const std::string&) { return false; });
    EXPECT_EQ(drive.Wait(), 0) << drive.err.substr(drive.err.size() > 4000 ? drive.err.size() - 4000 : 0);
    return drive.out;
}

const std::string kReachLogin = "wait **/SceneLogin/_groupServer/btnEnter 60\n";

// Every file that the stored manifest lists lies in the data folder at its listed size.
void ExpectManifestComplete(const fs::path& platform) {
    boost::system::error_code bad;
    boost::json::value manifest = boost::json::parse(Read(platform / "updateInfo.json"), bad);
    ASSERT_FALSE(bad) << "no whole manifest in " << platform;
    int files = 0;
    for (const auto& entry : manifest.at("fileInfos").as_array()) {
        const fs::path file = platform / std::string(entry.at("name").as_string());
        std::error_code ec;
        EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(file, ec)),
                  entry.at("size").to_number<std::int64_t>())
            << file;
        ++files;
    }
    EXPECT_GT(files, 10);
}

TEST(KillTest, TheClientKilledDuringTheCopyCopiesAgainOnTheNextStart) {
    TempFolder data;
    Child first({VELKOR_DRIVE, "--data", data.Path().string()});
    ASSERT_TRUE(first.Started());
    first.Send("run 30\n");
    ASSERT_TRUE(first.ReadUntil([](const std::string&, const std::string& err) {
        return Count(err, "复制文件从") >= 20;
    })) << "the copy never got going";
    first.Kill();
    EXPECT_FALSE(fs::exists(data.Path() / "android" / "updateInfo.json")) << "the manifest is written last";

    EXPECT_EQ(Play(data.Path(), kReachLogin), "ok\n");
    EXPECT_EQ(Read(data.Path() / "android" / "updateInfo.json"),
              Read(fs::path(VELKOR_PACKED) / "updateInfo.json"));
    ExpectManifestComplete(data.Path() / "android");
}

TEST(KillTest, TheClientKilledDuringADownloadFinishesTheUpdateOnTheNextStart) {
    TempFolder work;
    const fs::path serve = work.Path() / "serve", data = work.Path() / "data";
    // Version 2 of the resources adds files enough that the download takes a while.
    std::string manifest = Read(fs::path(VELKOR_PACKED) / "updateInfo.json");
    std::string added;
    std::vector<std::string> contents;
    for (int i = 0; i < 150; ++i) {
        std::string bytes(std::size_t{48} * 1024, static_cast<char>('a' + i % 26));
        bytes += std::to_string(i);
        contents.push_back(bytes);
        Write(serve / "extra" / ("part" + std::to_string(i) + ".bin"), bytes);
        added += "\n    {\"name\": \"extra/part" + std::to_string(i) + ".bin\", \"md5\": \"" +
                 scripts::UniUpdate::Md5(bytes) + "\", \"size\": " + std::to_string(bytes.size()) + "},";
    }
    manifest.replace(manifest.find("\"resVersion\": 1.0"), 17, "\"resVersion\": 2.0");
    manifest.insert(manifest.find("\"fileInfos\": [") + 14, added);
    Write(serve / "updateInfo.json", manifest);

    Child first({VELKOR_DRIVE, "--data", data.string(), "--serve", serve.string()});
    ASSERT_TRUE(first.Started());
    first.Send("run 60\n");
    ASSERT_TRUE(first.ReadUntil([](const std::string&, const std::string& err) {
        return Count(err, "文件下载完成") >= 10;
    })) << "the download never got going";
    first.Kill();
    EXPECT_EQ(Read(data / "android" / "updateInfo.json"), Read(fs::path(VELKOR_PACKED) / "updateInfo.json"))
        << "the new manifest is stored only once every file is";

    EXPECT_EQ(Play(data, kReachLogin + "expect **/_txtVersion AppVersion:1 ResVersion:2\n",
                   {"--serve", serve.string()}),
              "ok\nok\n");
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(Read(data / "android" / "extra" / ("part" + std::to_string(i) + ".bin")), contents[i]) << i;
    ExpectManifestComplete(data / "android");
}

// One HTTP GET on loopback; the whole answer, or "" when the server did not give one.
std::string Get(int port, const std::string& target, bool wait = true) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        const std::string request =
            "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        [[maybe_unused]] ssize_t sent = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[8192];
        for (ssize_t n; wait && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return answer;
}

// Starts the server on `data` and gives the port of its central server; 0 when it did not start.
int StartServer(Child& server) {
    if (!server.Started()) return 0;
    if (!server.ReadUntil([](const std::string& out,
                             const std::string&) { return out.find("update ") != std::string::npos; },
                          30))
        return 0;
    const std::size_t at = server.out.find("central http://127.0.0.1:");
    return at == std::string::npos ? 0 : std::stoi(server.out.substr(at + 25));
}

TEST(KillTest, TheServerKilledWhileItSavesKeepsEveryAcknowledgedAccount) {
    TempFolder data;
    std::vector<std::string> acknowledged;
    for (int round = 0; round < 3; ++round) {
        Child server({VELKOR_SERVER, "--data", data.Path().string(), "--port", "0"});
        const int port = StartServer(server);
        ASSERT_NE(port, 0) << "round " << round << ": " << server.err;
        for (int i = 0; i < 15; ++i) {
            const std::string account = "kill" + std::to_string(round) + "x" + std::to_string(i);
            if (Get(port, std::string("/app/login/").append(account).append("/secret").append(account))
                    .find("\"code\":0") != std::string::npos)
                acknowledged.push_back(account);
        }
        // A new account is being registered and saved as the server dies.
        Get(port, "/app/login/kill" + std::to_string(round) + "late/secretlate", false);
        server.Kill();
    }
    ASSERT_EQ(acknowledged.size(), 45u);

    Child server({VELKOR_SERVER, "--data", data.Path().string(), "--port", "0"});
    const int port = StartServer(server);
    ASSERT_NE(port, 0) << "the save must still be readable: " << server.err;
    for (const std::string& account : acknowledged) {
        // A lost account would be registered anew by this login; a kept one refuses the password.
        const std::string answer = Get(port, "/app/login/" + account + "/wrongpassword");
        EXPECT_NE(answer.find("\"code\":1"), std::string::npos) << account << " was lost: " << answer;
    }
}

TEST(ServerProgramTest, ServesTheBuildsOwnResourcesByDefault) {
    TempFolder data;
    Child server({VELKOR_SERVER, "--data", data.Path().string(), "--port", "0"});
    const int port = StartServer(server);
    ASSERT_NE(port, 0) << server.err;
    const std::string answer = Get(port, "/update//android/updateInfo.json");
    EXPECT_NE(answer.find("200"), std::string::npos) << answer.substr(0, 200);
    EXPECT_NE(answer.find(Read(fs::path(VELKOR_PACKED) / "updateInfo.json")), std::string::npos)
        << "the manifest is the packaged one";
}

}  // namespace
