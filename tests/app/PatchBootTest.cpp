// A hot patch in the resources: the boot scene loads a signed one, which then changes what a
// button of the login scene does; a tampered one takes the error road and changes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/PatchSigner.h"
#include "TempFolder.h"
#include "app/Client.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "framework/ui/Overrides.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniTransform.h"
#include "shell/boot/SceneIndex.h"

namespace {

namespace fs = std::filesystem;

// The client is declared last and also reset in the destructor, so it is gone before the engine it
// runs in and the folder it reads from.
class PatchBootTest : public ::testing::Test {
protected:
    ~PatchBootTest() override { client.reset(); }

    // Starts the client at the boot scene with `patch` in place and runs it into the login scene.
    void Boot(const std::string& patch) {
        velkor::ClientOptions o;
        o.data = data;
        o.packaged = VELKOR_PACKED_ASSETS;
        o.seed = 7;
        o.audio = false;
        o.scene = "index";
        o.settingsFile = data / "settings.ini";
        // The patch key is the public half of this fixture's own signer, so what signer.Sign
        // produces is what the client is set up to accept.
        o.settings = {{"patchKey", signer.PublicKey()}, {"debugMode", "true"}};
        std::string error;
        client = velkor::Client::Open(engine, std::move(o), error);
        ASSERT_TRUE(client) << error;
        fs::create_directories(fs::path(scripts::SceneIndex::PatchPath()).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the whole patch is on
        // disk before the first step below.
        std::ofstream(scripts::SceneIndex::PatchPath(), std::ios::binary) << patch;
        // At most 1200 steps of 1/60 second, which is 20 seconds of game time; the loop ends early
        // once the login scene is current.
        for (int i = 0; i < 60 * 20 && engine.SceneName() != "login"; ++i) engine.Step(1.0 / 60);
        ASSERT_EQ(engine.SceneName(), "login");
        engine.Run(0.5);
    }
    // Searches depth first and tests the node itself before its children, so of several nodes with
    // one name the first on that path wins. An empty node means not found.
    engine::Node FindDeep(engine::Node at, std::string_view name) {
        if (at.Name() == name) return at;
        for (engine::Node child : at.Children())
            if (engine::Node found = FindDeep(child, name)) return found;
        return {};
    }
    engine::Node Anywhere(std::string_view name) {
        for (engine::NodeData* top : engine::World::Current()->SceneRoot().children)
            if (engine::Node n = FindDeep(engine::World::Current()->Handle(top), name)) return n;
        return {};
    }

    // The replacement never calls `original`, so the changed version text can only come from the
    // patch itself.
    const std::string body = R"(
        patch.replace("SceneLogin", "ClickBtnNotify", function(self, original, sender)
            patch.setText(self, "_txtVersion", "补丁已生效")
        end)
    )";
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    app_test::TempFolder folder;
    // A reference into `folder`, which therefore has to be declared before it.
    const fs::path& data = folder.Path();
    scripts::patch_test::Signer signer;
    std::unique_ptr<velkor::Client> client;
};

TEST_F(PatchBootTest, ASignedPatchChangesWhatAButtonDoes) {
    Boot(signer.Sign(body));
    EXPECT_FALSE(scripts::Overrides::Empty());
    engine::Node button = Anywhere("btnNotify@");
    ASSERT_TRUE(button);
    // Calls the handler directly, so no pointer input or hit testing takes part.
    button.Get<scripts::UniButton>()->onClick(scripts::TouchEvent{{}, button, {}});
    EXPECT_EQ(scripts::UniTransform::GetText(Anywhere("_txtVersion")), "补丁已生效");
}

TEST_F(PatchBootTest, ATamperedPatchIsRefusedAndTheGameGoesOn) {
    std::string tampered = signer.Sign(body);
    // The text is swapped after signing, so the signature no longer fits. Both texts are five
    // characters of three UTF-8 bytes, so the length stays the same and only the content differs.
    tampered.replace(tampered.find("补丁已生效"), std::string("补丁已生效").size(), "改过的文字");
    Boot(tampered);
    EXPECT_TRUE(scripts::Overrides::Empty());
    engine::Node button = Anywhere("btnNotify@");
    ASSERT_TRUE(button);
    button.Get<scripts::UniButton>()->onClick(scripts::TouchEvent{{}, button, {}});
    EXPECT_NE(scripts::UniTransform::GetText(Anywhere("_txtVersion")), "改过的文字");
}

}  // namespace
