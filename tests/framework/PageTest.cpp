// Pages: the model page driven through its template, real pointer events and a real connection to a
// scripted server on the engine's stepped frames; binding by name and the audit; and the rules that
// hold for every page's requests, receivers and timers.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <optional>
#include <stdexcept>

#include "../support/Pointer.h"
#include "NetTestSupport.h"
#include "SteppedUi.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/template/Template.h"
#include "engine/ui/Build.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "framework/bus/UniBus.h"
#include "framework/net/Cipher.h"
#include "framework/net/UniSocket.h"
#include "framework/ui/NodeAt.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/PageRegistry.h"
#include "framework/ui/TouchWidgets.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {
namespace {

// ---- the model page ---------------------------------------------------------------------------

// A dialog with a ranking text, two tabs whose lists come a page at a time, a claim button that may
// also be held, a hero figure to drag and a back button.
class PageModel final : public UniPage {
public:
    // Entries come in the order the handlers run, so a test can check order and count as well as
    // the fact of a call. Tests read it while the page lives and take back() only after something
    // has been recorded.
    std::vector<std::string> seen;

private:
    engine::Node _dialog, _txtRank, _btnClaim, _tab0, _tab1, _hero;

    // Uses _btnClaim and _hero, so the members must be bound to their nodes by the time this runs.
    // The long touch is added next to the click handler, so one button has both: a press that is
    // held gives "hold" entries and its release still claims.
    void Created() override {
        _btnClaim.GetOrAdd<UniButton>()->onLongTouch = [this](const TouchEvent&) { seen.push_back("hold"); };
        _hero.GetOrAdd<UniDrag>()->onEndDrag = [this](const TouchEvent& e) {
            seen.push_back(fmt::format("dropped at {}", e.position.x));
        };
    }
    // Opens on tab 0. The request goes out on the page's first frame, which is why the tests step
    // one Frame() after showing the page before they read MsgGetTops at the server.
    void Start() override { ShowTab(0); }
    // The same message type is request and reply: kind goes out, myRank comes back. Drawing waits
    // for the reply, so a page opened transparent stays so until there is a rank to show. With
    // latest set, asking for tab 1 while tab 0 is still unanswered makes the reply for tab 0 be
    // dropped.
    void ShowTab(int tab) {
        Request(MsgGetTops{.kind = tab},
                [this](const MsgGetTops& reply) {
                    UniTransform::SetText(_txtRank, fmt::format("第{}名", reply.myRank));
                    Show(_dialog);
                },
                {.latest = true});
    }
    // The index is the suffix of the node's name after the @: a tap on _tab@1 gives 1 and so asks
    // for kind 1. One handler therefore serves both tabs.
    void ClickTab(const TouchEvent& e) { ShowTab(e.Index()); }
    // The lock makes the tapped button deaf to touches until the request ends, by reply, by
    // refusal or by not being sent at all. onFail runs for the last two, so each claim that ends
    // while the page lives leaves either "claimed 7" or "not claimed".
    void ClickBtnClaim(const TouchEvent& e) {
        Request(
            MsgFinishTask{.taskId = 7},
            [this](const MsgFinishTask& reply) { seen.push_back(fmt::format("claimed {}", reply.taskId)); },
            {.lock = e.sender, .onFail = [this] { seen.push_back("not claimed"); }});
    }
    void ClickBtnBack() { Free(0.3f); }
    // Heard from the bus by its name, which is that of the event type. OnChat below is instead
    // matched by the message type it takes.
    void EventUpdateMyInfo() { seen.push_back("my info"); }
    void OnChat(const MsgChat& chat) { seen.push_back("chat " + chat.content.str()); }

    // Binding goes by the names in this list. Node _btnClaim@ fills _btnClaim and calls
    // ClickBtnClaim; _tab@0 fills _tab0 and calls ClickTab; btnBack@ has no leading underscore, so
    // it needs a handler but no member. A member or handler added to the class must be added here
    // too.
    VELKOR_PAGE(PageModel, _dialog, _txtRank, _btnClaim, _tab0, _tab1, _hero, ClickTab, ClickBtnClaim,
                ClickBtnBack, EventUpdateMyInfo, OnChat);
};

// The positions of the claim button, back button, second tab and hero are repeated in kClaim,
// kBack, kTab1 and kHero, where the tests touch. Move a node here and its constant must move with
// it.
constexpr const char* kModelTemplate = R"(<page name="PageModel">
  <dialog name="_dialog" size="640 420" title="排行">
    <label name="_txtRank" at="0 100" size="300 40"/>
    <button name="_btnClaim@" at="0 -120" size="180 64">领取</button>
    <button name="btnBack@" at="260 170" size="60 60">X</button>
    <button name="_tab@0" at="-200 170" size="100 50">战力</button>
    <button name="_tab@1" at="-90 170" size="100 50">等级</button>
    <image name="_hero" at="-220 -40" size="80 80"/>
  </dialog>
</page>)";

// The same page with the slips that the audit must catch.
class PageSlips final : public UniPage {
    engine::Node _txtRank, _btnClaim;
    void ClickBtnClaim() {}
    void ClickBtnBack() {}
    VELKOR_PAGE(PageSlips, _txtRank, _btnClaim, ClickBtnClaim, ClickBtnBack);
};

// Two misspellings, _txtRnak and btnBakc, give four findings, since each leaves a name without a
// partner on both sides: a member and a node, a button and a handler. _btnClaim@ is right and must
// not be reported.
constexpr const char* kSlipsTemplate = R"(<page name="PageSlips">
  <label name="_txtRnak"/>
  <button name="_btnClaim@">领取</button>
  <button name="btnBakc@">X</button>
</page>)";

// A page whose code reads a path that its template spells otherwise.
class PageMisses final : public UniPage {
    engine::Node _dialog;
    // The first path has a capital V that the template lacks, so it finds nothing; the second is
    // spelled as in the template. One miss and one hit in the same Start() show that the audit
    // reports just the miss.
    void Start() override {
        UniTransform::SetText(NodeAt(_dialog, "scrollView/content/list"), "x");
        UniTransform::SetText(NodeAt(_dialog, "scrollview/title"), "标题");
    }
    VELKOR_PAGE(PageMisses, _dialog);
};

constexpr const char* kMissesTemplate = R"(<page name="PageMisses">
  <node name="_dialog" size="400 300">
    <node name="scrollview" size="400 300"><label name="title"/></node>
  </node>
</page>)";

// ---- a scripted server ------------------------------------------------------------------------

constexpr std::string_view kSession = "sess-ABCDEFGHIJKLMNOP-tail";

// Sends its frames as plain JSON ended by a NUL byte and deciphers what the client sends. The
// test's own thread runs it, so a blocking call here also holds up the engine's frames. The usual
// order is Accept, SessionId, then Read and Reply in turn.
class Peer {
public:
    Peer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero, so the system picks a free one and tests can run side by side.
        // getsockname below then tells which one it was.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 4) != 0)
            throw std::runtime_error("listen");
        socklen_t size = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
    }
    ~Peer() {
        if (conn_ >= 0) ::close(conn_);
        ::close(listener_);
    }
    int Port() const { return port_; }
    // The new descriptor replaces conn_ without closing the old one, so a test that lets the
    // client reconnect calls Drop() first.
    bool Accept() {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1) return false;
        conn_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // Frames are small and each one is waited for, so they should leave at once instead of
        // being held back to be joined with later data.
        const int one = 1;
        ::setsockopt(conn_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return conn_ >= 0;
    }
    // Builds one envelope. A reply carries code 0 and data, a refusal code 1 and msg; the field
    // that is not given keeps its default. The NUL at the end marks where the frame stops.
    void Send(int code, std::string_view controller, std::string_view action, std::optional<std::string> msg,
              std::optional<std::string> data) {
        SocketMessage m;
        m.controller = controller;
        m.action = action;
        m.code = code;
        if (msg) m.msg = *msg;
        if (data) m.data = *data;
        std::string frame = ToJson(m) + '\0';
        // send may take only part of the frame, so the rest is sent again from where it stopped.
        // MSG_NOSIGNAL makes a closed connection come back as an error, which throws here, where a
        // signal would end the whole test program.
        for (std::string_view bytes = frame; !bytes.empty();) {
            ssize_t n = ::send(conn_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) throw std::runtime_error("peer write");
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    // Clears the unread bytes too, or half a frame from the old connection would be glued to the
    // first request of the next one. Setting conn_ to -1 keeps the destructor from closing the
    // descriptor twice.
    void Drop() {
        if (conn_ >= 0) ::close(conn_);
        conn_ = -1;
        in_.clear();
    }
    // Takes the 16 characters after "sess-", which are A to P, as the key with which Read()
    // deciphers. Must come before the first Read() of a connection; the client counts as Ready
    // once this frame has arrived.
    void SessionId() {
        key_ = std::string(kSession.substr(5, 16));
        Send(0, "server", "OnSessionId", std::string(kSession), std::nullopt);
    }
    template <class T>
    void Reply(const T& reply) {
        Send(0, T::kController, T::kAction, std::nullopt, ToJson(reply));
    }
    // T cannot be deduced from the text, so the caller names it: it says which request is refused.
    template <class T>
    void Refuse(std::string_view why) {
        Send(1, T::kController, T::kAction, std::string(why), std::nullopt);
    }
    // The action of the next request; "" after five seconds without one.
    std::string Read() {
        // One deadline for the whole call, so a request that arrives in pieces does not start the
        // five seconds anew with each piece.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            // Looks at the buffered bytes before waiting, since one recv can bring several
            // requests. With two NUL-ended frames in in_, the first is cut off here and the second
            // stays for the next call, which then needs no poll.
            if (auto nul = in_.find('\0'); nul != std::string::npos) {
                std::string frame = in_.substr(0, nul);
                in_.erase(0, nul + 1);
                Ref<SocketMessage> m = FromJson<SocketMessage>(Cipher::Decrypt(frame, key_));
                // A frame that does not parse also gives "", as does a connection that has ended,
                // so "" means no readable request and not just a timeout.
                return m ? m->action.str() : "";
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{conn_, POLLIN, 0};
            // The check for zero comes first because poll takes a negative timeout as no limit and
            // could then hang the test.
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) != 1) return "";
            char buffer[4096];
            ssize_t n = ::recv(conn_, buffer, sizeof buffer, 0);
            if (n <= 0) return "";
            in_.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    int listener_ = -1;
    int conn_ = -1;
    int port_ = 0;
    std::string key_;
    std::string in_;
};

MsgGetTops Tops(int kind, int rank) {
    MsgGetTops m;
    m.kind = kind;
    m.myRank = rank;
    return m;
}

// Carries a user and exactly one reward, because the test of a late reply expects both to be
// handed on and reads "with 1 rewards".
MsgFinishTask Claimed(int taskId, std::string_view nickName) {
    MsgFinishTask m;
    m.taskId = taskId;
    m.user = std::make_shared<DBUser>();
    m.user->nickName = nickName;
    m.items.push_back(std::make_shared<DropItem>());
    return m;
}

// ---- the fixture ------------------------------------------------------------------------------

class PageTest : public ::testing::Test, protected SteppedUi {
protected:
    void SetUp() override {
        templates["pages/PageModel/PageModel"] = kModelTemplate;
        templates["pages/PageSlips/PageSlips"] = kSlipsTemplate;
        templates["pages/PageMisses/PageMisses"] = kMissesTemplate;
        // An unknown path is logged and gives an empty node, not an exception. A template that
        // compiles with issues fails the test but is still instantiated, so the later checks run
        // and show more of what went wrong.
        services.loadTemplate = [this](std::string_view path, engine::Node parent) -> engine::Node {
            auto it = templates.find(std::string(path));
            if (it == templates.end()) {
                engine::Log::Error("模板{}不存在", path);
                return {};
            }
            engine::tmpl::Compiled c = engine::tmpl::Compile(path, it->second, {});
            EXPECT_TRUE(c.Ok()) << (c.issues.empty() ? "" : c.issues[0].Text());
            return engine::tmpl::Instantiate(c.xml, parent);
        };
        services.unloadBundle = [this](std::string_view bundle, bool) { unloaded.emplace_back(bundle); };
        // Clearing connected makes pages find no socket while the real connection stays up. That
        // tests a request that cannot be sent apart from one lost with a dropped connection.
        services.socket = [this] { return connected ? socket : nullptr; };
        services.keepLateReply = [this](const Ref<DBUser>& user, const Refs<DropItem>& items) {
            kept.push_back(
                fmt::format("{} with {} rewards", user ? user->nickName.str() : "nobody", items.size()));
        };
    }
    void TearDown() override { socket->Disconnect(); }

    // Frames of game time until `done`, while the connection's thread does its part.
    template <class Done>
    bool RunUntil(Done&& done) {
        // Each round steps 0.05 seconds of game time, while the limit is five seconds of real
        // time. Game time can thus run far ahead of the clock, and timers and fades move on during
        // the wait.
        return net_test::PollUntil([this] { engine.Step(0.05); }, done);
    }
    // The server must accept and send the session id before the socket becomes Ready. An ASSERT
    // here leaves just this helper and not the test that called it; connected then stays false, so
    // pages find no socket.
    void Connect() {
        socket->connect("127.0.0.1", peer.Port());
        ASSERT_TRUE(peer.Accept());
        peer.SessionId();
        ASSERT_TRUE(RunUntil([this] { return socket->State() == SocketState::Ready; }));
        connected = true;
    }
    // Queues one pointer event and steps one frame, so press, moves and release each fall into a
    // frame of their own, as a drag or a long press needs.
    void Push(engine::InputEvent::Type type, glm::vec2 at) {
        testing_support::QueuePointer(engine, type, at);
        Frame();
    }
    void Tap(glm::vec2 at) { testing_support::TapAt(engine, at); }
    // Opens the page transparent. It uses EXPECT because an ASSERT cannot stand in a function that
    // returns a value, so the caller has to check for null itself.
    PageModel* Open() {
        PageModel* page = UniPage::Show<PageModel>(true);
        EXPECT_NE(page, nullptr);
        return page;
    }

    // The socket is created with schedule and spinner, so both are declared before it: members are
    // destroyed in reverse order, and those two must outlast it.
    EngineSchedule schedule{engine};
    CountedSpinner spinner;
    Peer peer;
    std::shared_ptr<UniSocket> socket = UniSocket::Create(schedule, spinner);
    bool connected = false;
    std::map<std::string, std::string> templates;
    std::vector<std::string> unloaded, kept;
};

// The `at` values of the model template. They serve as canvas points because _dialog has no offset
// of its own.
constexpr glm::vec2 kClaim{0, -120}, kBack{260, 170}, kTab1{-90, 170}, kHero{-220, -40};

TEST_F(PageTest, TheModelPageFromOpeningToFreeing) {
    Connect();
    PageModel* page = Open();
    ASSERT_NE(page, nullptr);
    const engine::Node node = page->GetNode();
    EXPECT_EQ(UniPage::GetPage<PageModel>(), node);
    EXPECT_EQ(node.Parent(), canvas);
    EXPECT_TRUE(AuditPage(*page).empty()) << fmt::format("{}", fmt::join(AuditPage(*page), "\n"));
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(node), 0) << "opened transparent";
    EXPECT_EQ(UniPage::Show<PageModel>(false), page) << "the open page, its opacity untouched";
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(node), 0);

    // The opening request, from the page's first frame; the reply draws and fades the page in.
    Frame();
    ASSERT_EQ(peer.Read(), "MsgGetTops");
    peer.Reply(Tops(0, 12));
    ASSERT_TRUE(RunUntil([&] { return UniTransform::GetOpacity(node) > 0; }));
    // The wait above ends as soon as the fade has begun; this gives it time to finish before the
    // opacity is compared with 1.
    engine.Run(0.4);
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(node), 1);
    EXPECT_EQ(UniTransform::GetText(node.Find("_dialog/_txtRank")), "第12名");

    // A tab: its suffix is its index.
    Tap(kTab1);
    ASSERT_EQ(peer.Read(), "MsgGetTops");
    peer.Reply(Tops(1, 3));
    ASSERT_TRUE(RunUntil([&] { return UniTransform::GetText(node.Find("_dialog/_txtRank")) == "第3名"; }));

    // Holding the claim button: the long press repeats, then the click claims, and the button
    // cannot be touched until the reply is in.
    Push(engine::InputEvent::Type::PointerDown, kClaim);
    // Long enough for three long-press calls and too short for a fourth. A change to the press
    // delay or the repeat interval changes the count expected below.
    engine.Run(0.65);
    Push(engine::InputEvent::Type::PointerUp, kClaim);
    EXPECT_EQ(page->seen, (std::vector<std::string>{"hold", "hold", "hold"}));
    const engine::Node claim = node.Find("_dialog/_btnClaim@");
    EXPECT_FALSE(claim.Get<engine::Image>()->raycastTarget) << "locked while the claim is out";
    ASSERT_EQ(peer.Read(), "MsgFinishTask");
    peer.Reply(Claimed(7, "赵云"));
    // back() needs a non-empty list; the three "hold" entries are already there.
    ASSERT_TRUE(RunUntil([&] { return page->seen.back() == "claimed 7"; }));
    EXPECT_TRUE(claim.Get<engine::Image>()->raycastTarget);
    EXPECT_TRUE(kept.empty()) << "a live page takes its own reply";

    // Dragging the hero.
    Push(engine::InputEvent::Type::PointerDown, kHero);
    // Five moves of 30 carry the pointer from x = -220 to -220 + 150 = -70, the x that onEndDrag
    // reports on release.
    for (int i = 1; i <= 5; ++i) Push(engine::InputEvent::Type::PointerMove, kHero + glm::vec2(30 * i, 0));
    Push(engine::InputEvent::Type::PointerUp, kHero + glm::vec2(150, 0));
    EXPECT_EQ(page->seen.back(), "dropped at -70");

    // Bus events and pushes arrive typed.
    UniBus::Post<BusEventType::EventUpdateMyInfo>();
    // No frame is stepped between the two posts and the checks, so both receivers must have run
    // before Post returned, in the order posted.
    MsgChat chat;
    chat.content = "你好";
    UniBus::Post(chat);
    EXPECT_EQ(page->seen.back(), "chat 你好");
    EXPECT_EQ(page->seen.end()[-2], "my info");

    // Back: a fade, then the page and everything it owned are gone.
    Tap(kBack);
    EXPECT_FALSE(node.Alive());
    EXPECT_EQ(unloaded, (std::vector<std::string>{"pages.pagemodel.ab", "pages.pagemodel.res.ab"}));
    EXPECT_FALSE(UniPage::GetPage<PageModel>());
    // Freeing the page must take its receivers off the bus; a count above zero would mean that the
    // bus can still call into a page that is gone.
    EXPECT_EQ(UniBus::Count(), 0u);
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(PageTest, TheAuditNamesEverySlipOfTemplateAndClass) {
    const std::vector<std::string> problems = AuditPage("PageSlips");
    // The order is part of what is compared: members without a node, nodes without a member,
    // buttons without a handler, then handlers without a button.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "PageSlips: 成员_txtRank没有节点",
                            "PageSlips: 节点_txtRnak没有成员",
                            "PageSlips: 节点btnBakc@没有处理ClickBtnBakc",
                            "PageSlips: ClickBtnBack没有按钮",
                        }));
    EXPECT_TRUE(log.Contains("scripts.PageSlips中未定义_txtRnak", engine::LogLevel::Error));
    EXPECT_FALSE(UniPage::GetPage<PageSlips>()) << "the audit closes what it opened";

    // The result holds just the pages with problems, so PageModel has no entry at all, not an
    // empty one.
    const auto all = AuditPages();
    EXPECT_FALSE(all.contains("PageModel"));
    ASSERT_TRUE(all.contains("PageSlips"));
    EXPECT_EQ(all.at("PageSlips"), problems);
    EXPECT_EQ(AuditPage("PageNowhere"), std::vector<std::string>{"PageNowhere: 页面无法打开"});
}

TEST_F(PageTest, TheAuditNamesALabelLaidAcrossAKitPieceThatItsTextOverflows) {
    struct Row {
        const char* picture;
        const char* text;
        bool wrap;
        bool across;  // stretched across the piece, or placed in it
        bool named;
    };
    // The first row meets every condition for a finding. Each later row changes one of them, in
    // turn the text's length, wrapping, the picture and the placing, and so must not be named.
    const Row rows[] = {
        {"imgs/common/panel_lacquer", "元宝 500000000", false, true, true},
        {"imgs/common/panel_lacquer", "元宝", false, true, false},
        {"imgs/common/panel_lacquer", "元宝 500000000", true, true, false},    // it wraps onto lines
        {"pages/PageShop/res/chip", "元宝 500000000", false, true, false},     // not a kit piece
        {"imgs/common/panel_lacquer", "元宝 500000000", false, false, false},  // placed, not laid across
    };
    for (const Row& row : rows) {
        engine::Node chip = engine::Node::CreateUI("chip", canvas);
        chip.SetSize({120, 40});
        auto* image = chip.Add<engine::Image>();
        image->SetType(engine::Image::Type::Sliced);
        image->SetSpriteName(row.picture);
        engine::Node txt = engine::build::Text(chip, "txt", row.text, 20, {1, 1, 1, 1}, {100, 40});
        txt.Get<engine::Label>()->SetWrap(row.wrap);
        if (row.across) {
            // Anchored to both edges, the label is as wide as the chip plus its size: 120 - 20 =
            // 100. A label placed in the chip is 100 wide as well, so the two cases differ in the
            // anchoring and not in the room for the text.
            txt.SetAnchors({0, 0}, {1, 1});
            txt.SetSize({-20, 0});
        }
        const std::vector<std::string> problems = AuditTextFit(chip, "PageChip");
        if (row.named) {
            ASSERT_EQ(problems.size(), 1u) << row.text;
            // The start and the end of the line are compared and the measured width between them
            // is left open, as it depends on the font.
            EXPECT_TRUE(problems[0].starts_with("PageChip: 节点chip/txt的文字“元宝 500000000”宽"))
                << problems[0];
            EXPECT_TRUE(problems[0].ends_with("文字区只有100")) << problems[0];
        } else {
            EXPECT_TRUE(problems.empty())
                << row.picture << " " << row.text << ": " << fmt::format("{}", fmt::join(problems, "\n"));
        }
        chip.Destroy();
    }
}

// The small-text list names a label by its type as drawn: its font size times the scale of the
// nodes above it, shown or hidden; large type and empty labels are left out.
TEST_F(PageTest, TheSmallTextListNamesTypeDrawnBelowTheReadableHeight) {
    // The height that counts is size times scale. "name" is set at 24 but drawn at 24 * 0.8 =
    // 19.2, below 20.5, and is listed; "grown" is set at 18 but drawn at 18 * 1.25 = 22.5 and is
    // not.
    struct Row {
        const char* name;
        int size;
        float scale;  // of the panel that holds the label
        const char* text;
        bool hidden;
        const char* listed;  // the line, or null
    } rows[] = {
        {"tip", 18, 1, "点击关闭", false, "PageSmall: 节点panel/tip的文字“点击关闭”字高18，小于20.5"},
        {"name", 24, 0.8f, "赵云", false, "PageSmall: 节点panel/name的文字“赵云”字高19.2，小于20.5"},
        {"title", 22, 1, "出征", false, nullptr},
        {"grown", 18, 1.25f, "出征", false, nullptr},
        {"empty", 14, 1, "", false, nullptr},
        {"hidden", 16, 1, "明日再来", true, "PageSmall: 节点panel/hidden的文字“明日再来”字高16，小于20.5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Node panel = engine::Node::CreateUI("panel", canvas);
        panel.SetScale({row.scale, row.scale, 1});
        engine::Node label =
            engine::build::Text(panel, row.name, row.text, row.size, {1, 1, 1, 1}, {200, 40});
        // Hidden after it is built, to show that the list covers inactive labels too.
        label.SetActive(!row.hidden);
        const std::vector<std::string> listed = AuditSmallText(panel, "PageSmall");
        if (row.listed)
            EXPECT_EQ(listed, std::vector<std::string>{row.listed});
        else
            EXPECT_TRUE(listed.empty()) << fmt::format("{}", fmt::join(listed, "\n"));
        panel.Destroy();
    }
}

TEST_F(PageTest, ANodePathThatFindsNothingIsLoggedOnceAndFailsTheAudit) {
    const std::vector<std::string> expected = {"PageMisses: 路径scrollView/content/list没有节点"};
    EXPECT_EQ(AuditPage("PageMisses"), expected);
    EXPECT_EQ(AuditPage("PageMisses"), expected) << "the second opening misses it again";
    // Two openings, one log line, while the audit reports the miss both times. This count has to
    // come before AuditPages(), which also opens PageSlips, a page that logs errors of its own.
    EXPECT_EQ(log.Errors(), 1) << "once per page class and path: " << log.All();
    EXPECT_TRUE(log.Contains("PageMisses: 找不到节点scrollView/content/list", engine::LogLevel::Error));
    EXPECT_TRUE(AuditPages().contains("PageMisses"));
}

// ---- binding by name, on nodes built in code ----------------------------------------------------

class PageNames final : public UniPage {
public:
    std::vector<std::string> clicks;
    engine::Node _tab0, _tab1, _title, _btnRound;

private:
    // Data() is the text after the @, so _tab@0 records "tab 0" and btnBack@ records "back []".
    // Handlers may take the event or, like ClickBtnRound, nothing.
    void ClickTab(const TouchEvent& e) { clicks.push_back("tab " + e.Data()); }
    void ClickBtnBack(const TouchEvent& e) { clicks.push_back("back [" + e.Data() + "]"); }
    void ClickBtnRound() { clicks.push_back("round"); }
    // One leading underscore is taken off the node's name before Click is put in front: __x@
    // becomes _x and then Click_x. There is no member for it, which the audit reports.
    void Click_x() { clicks.push_back("_x"); }
    // Throws on purpose, so that the test can check that another receiver of the same event is
    // still called.
    void EventTeamChanged() { throw std::runtime_error("receiver failed"); }
    VELKOR_PAGE(PageNames, _tab0, _tab1, _title, _btnRound, ClickTab, ClickBtnBack, ClickBtnRound, Click_x,
                EventTeamChanged);
};

// Sits on a node inside PageNames, to check that the outer page leaves the inner one's nodes and
// clicks alone.
class PageInner final : public UniPage {
    engine::Node _inner;
    void ClickBtnInner() {}
    VELKOR_PAGE(PageInner, _inner, ClickBtnInner);
};

TEST_F(PageTest, BindingReadsEveryNodeName) {
    engine::Node root = engine::Node::CreateUI("PageNames", canvas);
    // Kept inactive while the tree is built, so that all nodes and both pages are in place before
    // the root is switched on.
    root.SetActive(false);
    for (const char* name :
         {"_tab@0", "_tab@1", "btnBack@", "_btnRound@", "__x@", "btnNone@", "_nothing", "plain"})
        engine::Node::CreateUI(name, root);
    engine::Node outer = engine::Node::CreateUI("_title", root);
    engine::Node::CreateUI("_title", outer);
    engine::Node list = engine::Node::CreateUI("_listHeros", root);
    engine::Node::CreateUI("_inner", list);
    engine::Node::CreateUI("btnInner@", list);
    list.Add<PageInner>();
    auto* page = root.Add<PageNames>();
    root.SetActive(true);

    EXPECT_EQ(page->_tab0, root.FindChild("_tab@0"));
    EXPECT_EQ(page->_tab1, root.FindChild("_tab@1"));
    EXPECT_EQ(page->_title, outer) << "of two nodes of one member, the outer one stays";
    EXPECT_EQ(root.FindChild("_tab@1").Name(), "_tab@1") << "binding renames nothing";
    EXPECT_EQ(root.FindChild("plain").Get<UniButton>(), nullptr);
    EXPECT_EQ(AuditPage(*page),
              (std::vector<std::string>{"PageNames: 节点__x@没有成员", "PageNames: 节点_nothing没有成员",
                                        "PageNames: 节点_listHeros没有成员",
                                        "PageNames: 节点btnNone@没有处理ClickBtnNone"}))
        << "a name that begins with _ asks for a member; the inner page's own names are its business";

    // Calls the button's handler directly with the node as sender, so neither position nor size
    // matters and these nodes can do without both.
    auto click = [&](std::string_view name) {
        engine::Node n = root.FindChild(name);
        n.Get<UniButton>()->onClick(TouchEvent{{}, n, {}});
    };
    for (const char* name : {"_tab@0", "btnBack@", "_btnRound@", "__x@", "btnNone@", "btnNone@"}) click(name);
    // After the new name, the click goes to ClickBtnBack, but the data is still the 1 from _tab@1
    // and not the x. Hence "back [1]" in the list below.
    root.FindChild("_tab@1").SetName("btnBack@x");
    click("btnBack@x");
    EXPECT_EQ(page->clicks, (std::vector<std::string>{"tab 0", "back []", "round", "_x", "back [1]"}))
        << "dispatch reads the name at click time; the data stays with the node";
    EXPECT_EQ(log.All().find("按钮ClickBtnNone事件未定义") != std::string::npos, true);

    engine::Node inner = list.FindChild("btnInner@");
    EXPECT_EQ(UniTransform::GetDataText(inner), "");
    inner.Get<UniButton>()->onClick(TouchEvent{{}, inner, {}});
    EXPECT_FALSE(log.Contains("ClickBtnInner事件未定义")) << "the inner page owns its own clicks";

    bool heard = false;
    Lifetime other;
    UniBus::On<BusEventType::EventTeamChanged>(other, [&] { heard = true; });
    UniBus::Post<BusEventType::EventTeamChanged>();
    EXPECT_TRUE(heard) << "a receiver that throws ends only its own call";
    EXPECT_TRUE(log.Contains("receiver failed", engine::LogLevel::Error));
}

// ---- what holds for every page's requests -------------------------------------------------------

TEST_F(PageTest, AReplyThatOutlivesItsPageDrawsNothingButKeepsTheUserAndRewards) {
    Connect();
    PageModel* page = Open();
    Frame();
    ASSERT_EQ(peer.Read(), "MsgGetTops");
    peer.Reply(Tops(0, 1));
    ASSERT_TRUE(RunUntil([&] { return UniTransform::GetOpacity(page->GetNode()) > 0; }));
    Tap(kClaim);
    ASSERT_EQ(peer.Read(), "MsgFinishTask");
    // Freed after the server has the claim and before it answers; that order is the point of the
    // test. The page pointer must not be used from here on.
    page->Free(0, 0);
    peer.Reply(Claimed(7, "赵云"));
    ASSERT_TRUE(RunUntil([&] { return !kept.empty(); }));
    // The name and the single reward come from Claimed(), handed over through keepLateReply in
    // place of the page's own reply handler.
    EXPECT_EQ(kept, std::vector<std::string>{"赵云 with 1 rewards"});
}

TEST_F(PageTest, ATransparentPageWhoseFirstRequestFailsIsFreed) {
    Connect();
    PageModel* page = Open();
    const engine::Node node = page->GetNode();
    Frame();
    ASSERT_EQ(peer.Read(), "MsgGetTops");
    peer.Refuse<MsgGetTops>("排行未开放");
    ASSERT_TRUE(RunUntil([&] { return !node.Alive(); }));
    EXPECT_FALSE(UniPage::GetPage<PageModel>());

    // Opened visible, the same refusal leaves it.
    page = UniPage::Show<PageModel>(false);
    Frame();
    ASSERT_EQ(peer.Read(), "MsgGetTops");
    peer.Refuse<MsgGetTops>("排行未开放");
    // Nothing is expected to change, so there is no condition to wait for; the page is simply
    // given time in which it could wrongly go away.
    engine.Run(0.5);
    EXPECT_TRUE(page->GetNode().Alive());
}

TEST_F(PageTest, ALockedControlIsFreedWhateverEndsTheRequest) {
    Connect();
    PageModel* page = UniPage::Show<PageModel>(false);
    const engine::Node claim = page->GetNode().Find("_dialog/_btnClaim@");
    Frame();
    // Takes the opening request out of the way, so that the next Read() sees the claim. It is left
    // unanswered.
    ASSERT_EQ(peer.Read(), "MsgGetTops");
    auto* image = claim.Get<engine::Image>();

    Tap(kClaim);
    ASSERT_EQ(peer.Read(), "MsgFinishTask");
    EXPECT_FALSE(image->raycastTarget);
    peer.Refuse<MsgFinishTask>("任务未完成");
    ASSERT_TRUE(RunUntil([&] { return image->raycastTarget; })) << "refused";

    // The socket itself stays connected; pages are just no longer given it, so this claim ends
    // without reaching the server.
    connected = false;
    Tap(kClaim);
    EXPECT_TRUE(image->raycastTarget) << "not sent: free again by the next frame";
    EXPECT_TRUE(log.Contains("MsgFinishTask未发送"));

    // After a drop the retry connects, but until the new session id arrives nothing can be sent:
    // the request is refused and ends at once.
    connected = true;
    peer.Drop();
    ASSERT_TRUE(RunUntil([&] { return socket->State() == SocketState::RetryPending; }));
    // Steps past the retry delay, so that the client's new connection is on its way when the
    // server accepts.
    engine.Run(UniSocket::kRetrySeconds + 0.2);
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(RunUntil([&] { return socket->State() == SocketState::AwaitingSessionId; }));
    Tap(kClaim);
    EXPECT_TRUE(image->raycastTarget) << "refused before the session id";
    EXPECT_TRUE(log.Contains("webSocket 尚未连接,无法发送", engine::LogLevel::Error));
    EXPECT_EQ(std::count(page->seen.begin(), page->seen.end(), "not claimed"), 3)
        << "refused, not sent, refused before the session id";

    peer.SessionId();
    ASSERT_TRUE(RunUntil([&] { return socket->State() == SocketState::Ready; }));
    Tap(kClaim);
    // This claim gets no answer, so the check below finds no "claimed 7": none of the four claims
    // in this test was granted.
    EXPECT_EQ(peer.Read(), "MsgFinishTask") << "sent once the session id is there";
    EXPECT_EQ(std::count(page->seen.begin(), page->seen.end(), "claimed 7"), 0);
}

TEST_F(PageTest, AnOlderPageOfAListIsDroppedOnceANewerOneIsAsked) {
    Connect();
    PageModel* page = UniPage::Show<PageModel>(false);
    const engine::Node rank = page->GetNode().Find("_dialog/_txtRank");
    Frame();
    ASSERT_EQ(peer.Read(), "MsgGetTops");
    Tap(kTab1);
    ASSERT_EQ(peer.Read(), "MsgGetTops");
    // Both requests are out before either reply is sent, so when rank 40 arrives tab 1 has already
    // been asked for and the reply is out of date.
    peer.Reply(Tops(0, 40));
    peer.Reply(Tops(1, 2));
    ASSERT_TRUE(RunUntil([&] { return UniTransform::GetText(rank) == "第2名"; }));
    engine.Run(0.5);
    EXPECT_EQ(UniTransform::GetText(rank), "第2名") << "the first tab's late page never drew";
}

TEST_F(PageTest, AReplyThatThrowsEndsOnlyItselfAndTimersDieWithTheirPage) {
    Connect();
    PageModel* page = UniPage::Show<PageModel>(false);
    Frame();
    ASSERT_EQ(peer.Read(), "MsgGetTops");
    bool afterwards = false;
    // Both requests have the same action, so the replies are sent in the order of the requests.
    // The first callback throws, and the second must still get its own reply.
    page->Request(MsgFinishTask{.taskId = 1},
                  [](const MsgFinishTask&) { throw std::runtime_error("bad reply"); });
    page->Request(MsgFinishTask{.taskId = 2}, [&](const MsgFinishTask&) { afterwards = true; });
    peer.Reply(Tops(0, 1));
    peer.Reply(Claimed(1, "甲"));
    peer.Reply(Claimed(2, "乙"));
    ASSERT_TRUE(RunUntil([&] { return afterwards; }));
    EXPECT_TRUE(log.Contains("bad reply", engine::LogLevel::Error));

    // Within the fade of 0.3 seconds the interval fires once, at 0.2. Its next tick at 0.4 and the
    // single timer at 0.5 would come after the page is gone, so the count stays 1 though a full
    // second is run.
    int fired = 0;
    page->After(0.5f, [&] { ++fired; });
    page->Every(0.2f, [&] { ++fired; });
    page->Free(0.3f);
    engine.Run(1);
    EXPECT_FALSE(page == nullptr || UniPage::GetPage<PageModel>());
    EXPECT_EQ(fired, 1) << "only the interval's tick during the fade";
}

}  // namespace
}  // namespace scripts
