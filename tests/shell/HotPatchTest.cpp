// Hot patches: a signed script replaces a page's click handler or receiver and may call the one it
// replaces; a tampered, unsigned or broken patch installs nothing; the sandbox keeps files,
// processes, modules and bytecode out and bounds instructions and memory.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../framework/NetTestSupport.h"
#include "PatchSigner.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/Overrides.h"
#include "framework/ui/PageClass.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniTransform.h"
#include "shell/patch/HotPatch.h"

namespace scripts {
namespace {

using patch_test::Signer;

class PagePatched final : public UniPage {
public:
    std::vector<std::string> seen;
    engine::Node _txtTitle;

private:
    void ClickBtnBuy() { seen.push_back("buy"); }
    void EventUpdateMyInfo() { seen.push_back("info"); }
    VELKOR_PAGE(PagePatched, _txtTitle, ClickBtnBuy, EventUpdateMyInfo);
};

class HotPatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = engine::Node::CreateUI("PagePatched", canvas);
        root.SetActive(false);
        engine::Node::CreateUI("btnBuy@", root);
        engine::Node::CreateUI("_txtTitle", root).Add<engine::Label>();
        page = root.Add<PagePatched>();
        root.SetActive(true);
    }
    void TearDown() override { Overrides::Clear(); }

    void Tap() {
        engine::Node button = root.FindChild("btnBuy@");
        button.Get<UniButton>()->onClick(TouchEvent{{}, button, {}});
    }
    void Load(HotPatch& patch, const std::string& file) {
        std::istringstream in(file);
        patch.Load(in);
    }
    // The error message of a patch that must not install.
    std::string Refused(const std::string& file) {
        HotPatch patch(signer.PublicKey());
        try {
            Load(patch, file);
        } catch (const PatchError& e) {
            EXPECT_TRUE(Overrides::Empty());
            return e.what();
        }
        ADD_FAILURE() << "the patch was installed";
        return "";
    }

    net_test::LogLines log;
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node canvas = engine::Canvas::Create();
    UniBus bus;
    engine::Node root;
    PagePatched* page = nullptr;
    Signer signer;
};

TEST_F(HotPatchTest, AReplacedClickRunsThePatchAroundTheOriginal) {
    HotPatch patch(signer.PublicKey());
    Load(patch, signer.Sign(R"(
        patch.replace("PagePatched", "ClickBtnBuy", function(self, original, sender)
            patch.setText(self, "_txtTitle", "patched " .. sender)
            original()
            original()
        end)
    )"));
    EXPECT_EQ(patch.Installed(), 1);
    Tap();
    EXPECT_EQ(page->seen, (std::vector<std::string>{"buy", "buy"}));
    EXPECT_EQ(UniTransform::GetText(root.FindChild("_txtTitle")), "patched btnBuy@");
}

TEST_F(HotPatchTest, AReplacedReceiverCanDropTheEvent) {
    HotPatch patch(signer.PublicKey());
    Load(patch, signer.Sign(R"(
        patch.replace("PagePatched", "EventUpdateMyInfo", function(self, original)
            patch.setText(self, "_txtTitle", "skipped")
        end)
    )"));
    UniBus::Post<BusEventType::EventUpdateMyInfo>();
    EXPECT_TRUE(page->seen.empty());
    EXPECT_EQ(UniTransform::GetText(root.FindChild("_txtTitle")), "skipped");
    Tap();
    EXPECT_EQ(page->seen, (std::vector<std::string>{"buy"})) << "what the patch leaves alone runs as before";
}

TEST_F(HotPatchTest, PatchesThatMustNotRunInstallNothing) {
    const std::string body = R"(patch.replace("PagePatched", "ClickBtnBuy", function() end))";
    std::string tampered = signer.Sign(body);
    tampered.back() = ' ';
    Signer other;
    struct Row {
        std::string file, error;
    };
    const Row rows[] = {
        {tampered, "补丁签名无效"},
        {other.Sign(body), "补丁签名无效"},
        {body, "补丁文件没有签名"},
        {signer.Sign("patch.replace(\"PagePatched\", \"ClickBtnBuy\", function() end"), "expected"},
        {signer.Sign("patch.replace(\"PagePatched\", \"ClickBtnBuy\", function() end)\nerror('late')"),
         "late"},
        {signer.Sign("\x1bLua"), "binary"},
    };
    for (const Row& r : rows) EXPECT_NE(Refused(r.file).find(r.error), std::string::npos) << r.error;
    Tap();
    EXPECT_EQ(page->seen, (std::vector<std::string>{"buy"}));

    HotPatch keyless("");
    std::istringstream in(signer.Sign(body));
    EXPECT_THROW(keyless.Load(in), PatchError) << "without a key no patch runs";
}

TEST_F(HotPatchTest, TheSandboxHasNoWayOutAndBoundsItsWork) {
    struct Row {
        const char* source;
        const char* error;
    };
    const Row rows[] = {
        {"io.open('/etc/passwd')", "io"},
        {"os.execute('true')", "os"},
        {"require('socket')", "require"},
        {"load('return 1')", "load"},
        {"dofile('/tmp/x.lua')", "dofile"},
        {"string.dump(print)", "dump"},
        {"while true do end", "指令上限"},
        // What library functions allocate counts too, or a loop of them would run for minutes.
        {"for i = 1, 1e9 do local s = string.rep('x', i % 100000) end", "指令上限"},
        {"local t = {} for i = 1, 1e8 do t[i] = string.rep('x', 1000) .. i end", "内存"},
        // The pattern matcher backtracks inside one library call; its steps count as well.
        {"string.find(string.rep('a', 60), string.rep('a-', 30) .. 'b')", "指令上限"},
        {"for w in ('x'):rep(80):gmatch(('x*'):rep(20) .. 'y') do end", "指令上限"},
        // Nor does a protected call swallow the end of the bound.
        {"while true do pcall(function() while true do end end) end", "指令上限"},
        {"while true do xpcall(string.find, print, ('a'):rep(60), ('a-'):rep(30) .. 'b') end", "指令上限"},
    };
    for (const Row& r : rows)
        EXPECT_NE(Refused(signer.Sign(r.source)).find(r.error), std::string::npos) << r.source;
}

TEST_F(HotPatchTest, AnErrorInAReplacementEndsOnlyThatCall) {
    HotPatch patch(signer.PublicKey());
    Load(patch, signer.Sign(R"(
        patch.replace("PagePatched", "ClickBtnBuy", function(self, original)
            original()
            error("broken handler")
        end)
    )"));
    Tap();
    Tap();
    EXPECT_EQ(page->seen, (std::vector<std::string>{"buy", "buy"}));
    EXPECT_TRUE(log.Contains("broken handler", engine::LogLevel::Error));
}

TEST_F(HotPatchTest, ANewPatchTakesThePreviousOnesReplacementsAway) {
    HotPatch patch(signer.PublicKey());
    Load(patch, signer.Sign(R"(patch.replace("PagePatched", "ClickBtnBuy", function() end))"));
    Tap();
    EXPECT_TRUE(page->seen.empty());
    Load(patch, signer.Sign(R"(patch.replace("PagePatched", "EventUpdateMyInfo", function() end))"));
    Tap();
    EXPECT_EQ(page->seen, (std::vector<std::string>{"buy"}));
}

}  // namespace
}  // namespace scripts
