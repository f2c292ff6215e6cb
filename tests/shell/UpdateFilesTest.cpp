// The updater against folders: the first-start copy, and a resource update served from a folder
// that stands for the update server (a plain path is read as a file URL).

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../framework/NetTestSupport.h"
#include "engine/core/Engine.h"
#include "framework/bus/UniBus.h"
#include "framework/net/Schedule.h"
#include "framework/net/UniHttp.h"
#include "shell/update/UniUpdate.h"

namespace scripts {
namespace {

namespace fs = std::filesystem;

// Each test lays out a package and a server folder with Publish, runs the updater through Copy or
// Check, and compares the files in the writable folder with what was published. Copy steps the
// engine until the result callback answers, while Check polls until a closing message comes over
// the bus. The messages are kept as numbers in states, in the order they arrive. All folders lie
// under one temporary root that is removed before and after every test. Read gives an empty string
// for a file that does not exist.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces a file that is already there. The stream is a temporary, so it is closed, and the text
// written out, by the end of the statement.
void Write(const fs::path& p, std::string_view text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

struct File {
    std::string name, content;
    std::string md5;  // "" for the true digest
};

// Names go into the JSON unescaped, so they must hold no quotes or backslashes. The size is taken
// from the content even when the digest is given by hand.
std::string Manifest(float app, float res, const std::vector<File>& files) {
    std::string list;
    for (const File& f : files) {
        if (!list.empty()) list += ",";
        list += fmt::format(R"({{"name":"{}","md5":"{}","size":{}}})", f.name,
                            f.md5.empty() ? UniUpdate::Md5(f.content) : f.md5, f.content.size());
    }
    return fmt::format(R"({{"appVersion":{},"resVersion":{},"fileInfos":[{}]}})", app, res, list);
}

class UpdateFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root);
        UniBus::On<BusEventType::EventUpdateInfo>(
            life, [this](UpdateMsg s) { states.push_back(static_cast<int>(s)); });
    }
    void TearDown() override { fs::remove_all(root); }

    // A digest given by hand changes the manifest only; the file itself is written as it is.
    void Publish(const fs::path& folder, float app, float res, const std::vector<File>& files) {
        for (const File& f : files) Write(folder / "android" / f.name, f.content);
        Write(folder / "android" / "updateInfo.json", Manifest(app, res, files));
    }
    // Success is an empty string, so waiting needs a word of its own. The loop allows 600 steps of
    // 1/60 s, ten seconds of engine time.
    std::string Copy() {
        std::string result = "pending";
        UniUpdate::CopyFiles([this](float f) { progress.push_back(f); },
                             [&result](const std::string& error) { result = error; });
        for (int i = 0; i < 600 && result == "pending"; ++i) engine.Step(1.0 / 60);
        return result;
    }
    // Forgets the messages of earlier checks, so states holds this one's alone. 准备更新 is only a
    // step on the way and does not end the wait, which lets a test see a pair such as {1, 2}.
    bool Check() {
        states.clear();
        UniUpdate::CheckUpdate(server.string() + "/");
        return net_test::PollUntil(
            [this] { engine.Step(0.05); },
            [this] { return !states.empty() && states.back() != static_cast<int>(UpdateMsg::准备更新); });
    }

    net_test::LogLines log;
    // The order of these members matters: the schedule needs the engine, the requests need the
    // schedule, and the updater needs the folders. They are destroyed in reverse, so life ends
    // before the bus it listens on.
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    UniBus bus;
    EngineSchedule schedule{engine};
    UniHttp http{schedule};
    Lifetime life;
    // The process id keeps test runs at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / fmt::format("velkor-update-{}", ::getpid());
    fs::path packaged = root / "package", writable = root / "data", server = root / "server";
    UniUpdate update{{packaged, writable}};
    std::vector<float> progress;
    std::vector<int> states;
};

TEST_F(UpdateFilesTest, TheFirstStartCopiesEverythingOnceAndTheManifestLast) {
    Publish(packaged, 1, 1, {{"a.ab", "alpha"}, {"pages/b.ab", "beta"}});
    EXPECT_EQ(Copy(), "");
    // One report after each of the two files; the manifest is not counted as a third.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(Read(writable / "android/pages/b.ab"), "beta");
    EXPECT_EQ(Read(writable / "android/updateInfo.json"), Read(packaged / "android/updateInfo.json"));
    progress.clear();
    EXPECT_EQ(Copy(), "");
    EXPECT_TRUE(progress.empty()) << "nothing newer in the package";
}

TEST_F(UpdateFilesTest, ACopyThatCannotFinishSaysWhyAndLeavesNoManifest) {
    Publish(packaged, 1, 1, {{"a.ab", "alpha"}, {"gone.ab", "x"}});
    // The manifest still lists the file, so the copy starts and then fails on it.
    fs::remove(packaged / "android/gone.ab");
    EXPECT_NE(Copy(), "");
    EXPECT_FALSE(fs::exists(writable / "android/updateInfo.json")) << "the next start copies again";

    // Seen from the android folder, this name leads one level up, to the path checked below.
    Write(packaged / "android/updateInfo.json", Manifest(1, 1, {{"../escape.ab", "x"}}));
    EXPECT_NE(Copy(), "");
    EXPECT_FALSE(fs::exists(writable / "escape.ab"));
}

TEST_F(UpdateFilesTest, AResourceUpdateFetchesChangedFilesAndStoresTheNewManifest) {
    Publish(packaged, 1, 1, {{"a.ab", "alpha"}, {"b.ab", "beta"}});
    ASSERT_EQ(Copy(), "");
    Publish(server, 1, 2, {{"a.ab", "alpha"}, {"b.ab", "beta two"}, {"c.ab", "gamma"}});
    ASSERT_TRUE(Check());
    EXPECT_EQ(states, (std::vector<int>{1, 2}));
    // Only b.ab, whose digest changed, and the new c.ab; a.ab has the same digest on both sides
    // and is not fetched.
    EXPECT_EQ(UniUpdate::DownloadFiles().size(), 2u);
    EXPECT_EQ(Read(writable / "android/b.ab"), "beta two");
    EXPECT_EQ(Read(writable / "android/c.ab"), "gamma");
    ASSERT_TRUE(Check());
    // Equal only because the update stored the server's manifest with resource version 2.
    EXPECT_EQ(states, (std::vector<int>{3})) << "equal versions now";
}

TEST_F(UpdateFilesTest, ABadDigestOrAnUnsafeNameFailsTheUpdateAndKeepsTheOldManifest) {
    Publish(packaged, 1, 1, {{"a.ab", "alpha"}});
    ASSERT_EQ(Copy(), "");
    const std::string before = Read(writable / "android/updateInfo.json");

    // The digest has the right form but does not belong to the content. The old a.ab must survive,
    // so the new content may not take its place before it has been checked.
    Publish(server, 1, 2, {{"a.ab", "alpha two", "0123456789abcdef0123456789abcdef"}});
    ASSERT_TRUE(Check());
    EXPECT_EQ(states, (std::vector<int>{1, 5}));
    EXPECT_EQ(Read(writable / "android/a.ab"), "alpha");
    EXPECT_EQ(Read(writable / "android/updateInfo.json"), before);

    Write(server / "android/updateInfo.json", Manifest(1, 3, {{"../../outside.ab", "x"}}));
    ASSERT_TRUE(Check());
    // No 1 comes first: the name is refused before an update is announced. From the android folder
    // it would lead two levels up, into root.
    EXPECT_EQ(states, (std::vector<int>{5}));
    EXPECT_FALSE(fs::exists(root / "outside.ab"));
    EXPECT_EQ(Read(writable / "android/updateInfo.json"), before);

    fs::remove_all(server);
    ASSERT_TRUE(Check());
    EXPECT_EQ(states, (std::vector<int>{5})) << "no manifest on the server";

    fs::remove(writable / "android/updateInfo.json");
    ASSERT_TRUE(Check());
    // The server's manifest is still gone here, yet the answer is 0 and not 5, so a missing
    // manifest of its own decides the outcome.
    EXPECT_EQ(states, (std::vector<int>{0}));
}

}  // namespace
}  // namespace scripts
