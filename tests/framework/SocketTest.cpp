// The message socket against a scripted peer on a real loopback connection, with the cipher and
// the frame reader it is made of. Game time is a stepped schedule; the peer runs in the test's own
// thread, and every wait for the socket's thread is bounded polling.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "LoopbackPeers.h"
#include "NetTestSupport.h"
#include "engine/core/Engine.h"
#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/net/Cipher.h"
#include "framework/net/FrameReader.h"
#include "framework/net/UniSocket.h"
#include "records/Records.h"

namespace scripts {
namespace {

using net_test::LogLines;
using net_test::PollUntil;

// ---- frame reader ---------------------------------------------------------------------------

TEST(FrameReaderTest, CutsFramesAtNulHoweverTheBytesArrive) {
    // A row feeds `pieces` to one reader in order; `frames` is what comes out over the whole row,
    // and `partial` the count of bytes still waiting for their NUL afterwards.
    struct Row {
        const char* name;
        std::vector<std::string> pieces;
        std::vector<std::string> frames;
        std::size_t partial;
    };
    // Pieces that hold a NUL are built with an explicit length, since std::string made from a bare
    // literal would stop at the first NUL and the reader would never see it.
    const std::vector<Row> rows = {
        {"two frames in one piece", {std::string("a\0b\0", 4)}, {"a", "b"}, 0},
        {"one frame in three pieces", {"ab", "c", std::string("d\0", 2)}, {"abcd"}, 0},
        {"a character cut between pieces", {"\xe4\xbd", std::string("\xa0\0", 2)}, {"\xe4\xbd\xa0"}, 0},
        {"empty frames are skipped", {std::string("\0\0a\0\0", 5)}, {"a"}, 0},
        {"an unfinished tail waits", {std::string("a\0bc", 4)}, {"a"}, 2},
    };
    for (const Row& row : rows) {
        // A fresh reader for each row, so an unfinished tail cannot leak into the next one.
        FrameReader reader;
        std::vector<std::string> frames;
        // Feed returns the frames which that piece completed. For "ab", "c", "d\0" the first two
        // calls give nothing and the third gives "abcd".
        for (const std::string& piece : row.pieces)
            for (std::string& f : reader.Feed(piece)) frames.push_back(std::move(f));
        EXPECT_EQ(frames, row.frames) << row.name;
        EXPECT_EQ(reader.Partial(), row.partial) << row.name;
    }
}

TEST(FrameReaderTest, AnUnfinishedFramePastTheLimitSpendsTheReader) {
    FrameReader reader(8);
    EXPECT_TRUE(reader.Feed(std::string("12345678")).empty());
    EXPECT_FALSE(reader.Overflowed()) << "a frame of exactly the limit is still whole";
    EXPECT_EQ(reader.Feed(std::string("\0", 1)), std::vector<std::string>{"12345678"});

    // The literal is split because "\0" followed directly by "123" would be read as the octal
    // escape \012. The length is 12: three bytes for "ok" and its NUL, then nine that no NUL ends,
    // one past the limit of 8.
    EXPECT_EQ(reader.Feed(std::string("ok\0"
                                      "123456789",
                                      12)),
              std::vector<std::string>{"ok"});
    // Overflow is final: the nine held bytes are dropped, so Partial is 0, and a later Feed yields
    // nothing even for a properly ended frame. Frames completed before the overflow in the same
    // piece, here "ok", are still handed out.
    EXPECT_TRUE(reader.Overflowed());
    EXPECT_EQ(reader.Partial(), 0u);
    EXPECT_TRUE(reader.Feed(std::string("\0late\0", 6)).empty());
}

// ---- cipher ---------------------------------------------------------------------------------

// Vectors from `openssl enc -aes-128-cbc -K <hex of the key> -iv <the same> -base64 -A`.
TEST(CipherTest, MatchesTheOpensslCommand) {
    // Sixteen characters, the key size of AES-128. The same bytes serve as the initial vector, so
    // equal plain text under an equal key gives equal cipher text, which is what lets fixed
    // vectors be compared.
    const std::string key = "0123456789abcdef";
    // The lengths exercise the padding. The Chinese text is 15 bytes in UTF-8, so one byte of
    // padding fills its single block; the 16-byte row already fills a block and gains a whole
    // block of padding, hence its 32 bytes of cipher text, 44 characters in Base64.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {R"({"controller":"user","action":"MsgEnter","code":0,"msg":null,"backed":false,"data":"{\"token\":\"t\"}"})",
         "NuPDedjoLQs8T1NCexVAwiLsU/"
         "Srm382rFfnR0IvQzfyvedB+wCpPTriuaR7kCqw+ALFozrTKA73iiox3gcpSAhRKrH4gqxb7hhl81S5jTFtm"
         "u4r4ZRXZvLqqcIXKa687BtbCAu3SqNXlHx062hSCw=="},
        {"你好，世界", "SsVynZV2eYOa021QhLYUJQ=="},
        {"0123456789ABCDEF", "P5BowB1sV5Vl30R4tSdmN64+M9ibivslSwG28/7MfHQ="},
        {"", "7Uf+4FRcP6fdBw1EuG6Y2Q=="},
    };
    for (const auto& [plain, cipher] : rows) {
        EXPECT_EQ(Cipher::Encrypt(plain, key), cipher) << plain;
        EXPECT_EQ(Cipher::Decrypt(cipher, key), plain) << plain;
    }
}

TEST(CipherTest, RefusesBadKeysAndBadCipherText) {
    // Keys of 5 and of 17 characters are both refused: a long key is not cut down to 16, nor a
    // short one filled up.
    EXPECT_THROW(Cipher::Encrypt("x", "short"), std::invalid_argument);
    EXPECT_THROW(Cipher::Encrypt("x", "0123456789abcdefg"), std::invalid_argument);
    EXPECT_THROW(Cipher::Decrypt("SsVynZV2eYOa021QhLYUJQ==", "short"), std::invalid_argument);
    // The texts fail at different stages: "not base64!" has characters outside the alphabet,
    // "AAAA" is good Base64 but stands for three bytes, less than one 16-byte block, and the third
    // lacks one of its two padding signs.
    for (const char* text : {"not base64!", "AAAA", "SsVynZV2eYOa021QhLYUJQ=", ""})
        EXPECT_THROW(Cipher::Decrypt(text, "0123456789abcdef"), std::invalid_argument) << text;
    EXPECT_THROW(Cipher::Decrypt("SsVynZV2eYOa021QhLYUJQ==", "fedcba9876543210"), std::invalid_argument)
        << "the padding does not check out under another key";
}

TEST(Base64Test, EncodesAndDecodesStrictly) {
    // One, two and three bytes cover the three padding cases: two signs, one sign, none. The last
    // row shows that a NUL and a byte above 127 pass through unchanged.
    for (const auto& [bytes, text] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {std::string("\0\xff", 2), "AP8="}}) {
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), bytes);
    }
    // Strict means no repair: a missing padding sign, a trailing newline, a foreign character, too
    // much padding and padding at the front are each refused with an exception.
    for (const char* text : {"Zg=", "Zg==\n", "Z@==", "Z===", "=Zg="})
        EXPECT_THROW(Base64::Decode(text), std::invalid_argument) << text;
}

// ---- the socket -----------------------------------------------------------------------------

constexpr std::string_view kSession = "sess-ABCDEFGHIJKLMNOP-tail";  // characters 5 to 20: the key
// Sent as the MsgEnter token by the first socket test; TearDown then checks that the log never
// shows it.
constexpr std::string_view kToken = "tok-secret-9f8e7d";
constexpr std::string_view kSecretText = "hush-hush-content";

using net_test::Envelope;

std::string ChatData(std::string_view content) {
    MsgChat chat;
    chat.content = content;
    chat.kind = 2;
    return ToJson(chat);
}

// The server end, scripted by the test: one listening socket and the connection it accepted.
using Peer = net_test::ScriptedServer;

// What a request's callback reported. `called` tells a callback that never ran from one that ran
// with an error, and `taskId` stays empty when no reply object came. The callbacks write through a
// reference, so a Result has to outlive its request.
struct Result {
    bool called = false;
    bool error = false;
    std::optional<int> taskId;
};

// Fixture for the socket tests. Bus events and chat pushes go into `events` in the order they are
// posted, so a test can compare the whole history, including what must not appear in it.
class SocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes a handler that records one event name. Keeping the bare pointer is enough, because
        // the names passed in are string literals and live as long as the program.
        auto note = [this](const char* what) { return [this, what](UniSocket* s) { Note(what, s); }; };
        UniBus::On<BusEventType::EventSocketConnected>(life, note("connected"));
        UniBus::On<BusEventType::EventSocketDisconnected>(life, note("disconnected"));
        UniBus::On<BusEventType::EventSocketReconnectFail>(life, note("reconnect-fail"));
        UniBus::On<BusEventType::EventSocketConnectFail>(life, note("connect-fail"));
        UniBus::On<BusEventType::EventSocketError>(
            life, [this](const std::string& m) { events.push_back("error:" + m); });
        UniBus::On<MsgChat>(life,
                            [this](const MsgChat& chat) { events.push_back("chat:" + chat.content.str()); });
    }
    void TearDown() override {
        // The fixture lets go of the socket before the log is searched, so lines written while it
        // shuts down are covered too.
        socket.reset();
        // The last entry is characters 5 to 20 of kSession, the key itself. Looking for the whole
        // session id alone would miss a log line that shows just the key.
        for (std::string_view secret : {kSession, kToken, kSecretText, std::string_view("ABCDEFGHIJKLMNOP")})
            EXPECT_FALSE(log.Contains(secret)) << "the log shows " << secret << ":\n" << log.All();
    }

    // Connection events carry the socket they concern, which has to be the fixture's own.
    void Note(const char* what, UniSocket* s) {
        EXPECT_EQ(s, socket.get());
        events.emplace_back(what);
    }
    // Matches the whole string, not a prefix: "error:" counts just the error events with an empty
    // text.
    int Count(std::string_view event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), std::string(event)));
    }

    // Steps the main-thread side (ticks and work due now, no game time passing) until `done`.
    template <class Done>
    bool Run(Done&& done) {
        return PollUntil(
            [this] {
                // Tick comes first, so that work it leaves due now is run by Advance(0) in the
                // same pass, before `done` is asked again.
                socket->Tick();
                clock.Advance(0);
            },
            done);
    }
    // Brings the socket to Ready: connect, accept, session id, then ticks until the event. It
    // returns void because gtest's ASSERT macros need that.
    void Open() {
        socket->connect("127.0.0.1", peer.Port());
        ASSERT_TRUE(peer.Accept());
        peer.SessionId();
        // Counted before the first tick, so the wait below is for a further event and is not
        // satisfied by an earlier "connected" in the list.
        const int connected = Count("connected");
        ASSERT_TRUE(Run([&] { return Count("connected") > connected; }));
        ASSERT_EQ(socket->State(), SocketState::Ready);
    }
    // Sends MsgFinishTask through SendCallBackError, noting the outcome in `r`.
    void Ask(Result& r, int taskId = 1) {
        socket->SendCallBackError(MsgFinishTask{.taskId = taskId}, life,
                                  [&r](const MsgFinishTask* reply, bool error) {
                                      r.called = true;
                                      r.error = error;
                                      // The reply and the error flag are independent: `reply` is
                                      // null when there is no readable data, yet an error reply
                                      // that carries data gives both.
                                      if (reply) r.taskId = reply->taskId;
                                  });
    }
    // Send's callback has no error argument and does not run on a failure without data, so a
    // failed request shows here as `called` still false.
    void AskPlain(Result& r, int taskId = 1) {
        socket->Send(MsgFinishTask{.taskId = taskId}, life, [&r](const MsgFinishTask& reply) {
            r.called = true;
            r.taskId = reply.taskId;
        });
    }
    static std::string Task(int id) { return ToJson(MsgFinishTask{.taskId = id}); }

    LogLines log;
    // Members are destroyed in reverse order. The socket is declared last because it is created
    // from the clock and the spinner, and it must be gone before them and before the bus.
    SteppedSchedule clock;
    CountedSpinner spinner;
    UniBus bus;
    Lifetime life;
    std::vector<std::string> events;
    Peer peer;
    std::shared_ptr<UniSocket> socket = UniSocket::Create(clock, spinner);
};

TEST_F(SocketTest, ConnectsThenSendsEncipheredRequestsAndTakesTheirReplies) {
    socket->connect("127.0.0.1", peer.Port());
    EXPECT_EQ(spinner.Count(), 1) << "the spinner is up while connecting";
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(Run([&] { return socket->State() == SocketState::AwaitingSessionId; }));
    // An open TCP connection does not yet count as connected: the event waits for the session id,
    // which supplies the key for sending.
    EXPECT_TRUE(events.empty());
    peer.SessionId();
    ASSERT_TRUE(Run([&] { return Count("connected") == 1; }));
    EXPECT_EQ(spinner.Count(), 0);

    std::optional<std::string> user;
    MsgEnter enter;
    enter.token = kToken;
    socket->Send(enter, life,
                 [&](const MsgEnter& reply) { user = reply.user ? reply.user->nickName.str() : "none"; });
    Ref<SocketMessage> request = peer.Read();
    ASSERT_TRUE(request);
    // The fields not set here keep their defaults. Comparing the envelopes as JSON makes a single
    // changed or extra field fail the test.
    SocketMessage expected;
    expected.controller = "user";
    expected.action = "MsgEnter";
    expected.data = ToJson(enter);
    EXPECT_EQ(ToJson(*request), ToJson(expected)) << "code 0, msg null, backed false, data the whole message";
    EXPECT_EQ(socket->PendingCount(), 1u);

    // Game time is stepped by hand, so this second passes at once. The request has been waiting
    // for no game time until here, since Run advances by 0.
    clock.Advance(1.0);
    EXPECT_EQ(spinner.Count(), 1) << "a reply slower than 1 s raises the spinner";
    peer.Reply("user", "MsgEnter", R"({"user":{"nickName":"赵云"}})");
    ASSERT_TRUE(Run([&] { return user.has_value(); }));
    EXPECT_EQ(*user, "赵云");
    EXPECT_EQ(spinner.Count(), 0);
    EXPECT_EQ(socket->PendingCount(), 0u);
}

TEST_F(SocketTest, SplitAndJoinedFramesArriveWholeOnePerTick) {
    Open();
    const std::string first = Envelope("user", "MsgChat", 0, std::nullopt, ChatData("你好"));
    // The character takes three bytes in UTF-8; find gives the index of the first, so adding 1
    // leaves one byte in the first write and two in the second.
    const std::size_t cut = first.find("你") + 1;  // inside the character's three bytes
    peer.Write(first.substr(0, cut));
    // The step is empty: no tick runs, and the log line proves that the socket's thread has read
    // the bytes. Without this wait the check below could pass simply because nothing had arrived.
    ASSERT_TRUE(
        PollUntil([] {}, [&] { return log.Contains("接收到未结束的消息 " + std::to_string(cut) + "字节"); }));
    socket->StartWorking();
    for (int i = 0; i < 5; ++i) socket->Tick();
    EXPECT_TRUE(events.size() == 1) << "nothing of an unfinished frame is handled";

    // The first NUL ends the split frame and the second forms an empty frame. That one is skipped
    // without using up a tick, or the two ticks below would not reach "third".
    peer.Write(first.substr(cut) + std::string(2, '\0') +
               Envelope("user", "MsgChat", 0, std::nullopt, ChatData("second")) + '\0' +
               Envelope("user", "MsgChat", 0, std::nullopt, ChatData("third")) + '\0');
    ASSERT_TRUE(Run([&] { return Count("chat:你好") == 1; }));
    EXPECT_EQ(Count("chat:second"), 0) << "one frame per tick";
    socket->Tick();
    socket->Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "chat:你好", "chat:second", "chat:third"}));
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(SocketTest, GarbageCostsOnlyItsOwnFrame) {
    Open();
    // Needed here: before StartWorking pushes are held back, so neither the bad frames nor "after"
    // would be handled.
    socket->StartWorking();
    // The rows break at different depths: no JSON, JSON cut short, bytes that are not UTF-8, an
    // unknown action, a list in place of MsgChat's fields, and no data. The third holds a NUL of
    // its own, so the one appended on sending makes just an empty frame.
    const std::vector<std::string> garbage = {
        "not json at all",
        R"({"controller":"user","action":)",
        std::string("\xff\xfe\x00", 3),
        Envelope("user", "MsgNoSuchThing", 0, std::nullopt, "{}"),
        Envelope("user", "MsgChat", 0, std::nullopt, "[1,2]"),
        Envelope("user", "MsgChat", 0, std::nullopt, std::nullopt),
    };
    for (const std::string& g : garbage) peer.Write(g + '\0');
    // A good push behind the garbage shows that the connection and the framing survived it.
    peer.Push("after");
    ASSERT_TRUE(Run([&] { return Count("chat:after") == 1; }));
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "chat:after"}));
    EXPECT_GE(log.Errors(), 5) << log.All();
}

TEST_F(SocketTest, RefusalsAndErrorsReachTheCallbacks) {
    struct Row {
        const char* name;
        int code;
        std::optional<std::string> msg;
        std::optional<std::string> data;
        bool errorEvent;        // EventSocketError posted
        bool plainRuns;         // Send's callback runs
        bool flag;              // SendCallBackError's error flag
        std::optional<int> id;  // the reply that SendCallBackError gets
    };
    // The rows give three separate rules. The error event needs both a nonzero code and a text.
    // Send's callback needs readable data, whatever the code. The error flag is set by a nonzero
    // code, by a text, or by the lack of readable data. So code 0 with a text and Task(7) posts no
    // event, runs the plain callback and still sets the flag.
    const std::vector<Row> rows = {
        {"success", 0, std::nullopt, Task(5), false, true, false, 5},
        {"refusal with a text", 1, "体力不足", std::nullopt, true, false, true, std::nullopt},
        {"refusal without a text", 1, std::nullopt, std::nullopt, false, false, true, std::nullopt},
        {"an error reply that carries data", 1, "注意", Task(6), true, true, true, 6},
        {"a text without an error code", 0, "注意", Task(7), false, true, true, 7},
        {"unreadable data", 0, std::nullopt, "[1]", false, false, true, std::nullopt},
    };
    Open();
    for (const Row& row : rows) {
        // The rows share one connection, so the events of the row before are removed to keep the
        // counts per row.
        events.clear();
        Result withError, plain;
        Ask(withError);
        AskPlain(plain);
        // Two requests of the same kind are waiting, and both get the same frame. The oldest takes
        // the first reply, so SendCallBackError's is answered before Send's.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(peer.Read()) << row.name;
            peer.Frame(Envelope("task", "MsgFinishTask", row.code, row.msg, row.data));
        }
        ASSERT_TRUE(Run([&] { return socket->PendingCount() == 0; })) << row.name;
        // Two when an event is due, because both replies post it whichever way the request was
        // sent. In rows without a text this checks that no event with an empty text appears.
        EXPECT_EQ(Count(row.msg ? "error:" + *row.msg : "error:"), row.errorEvent ? 2 : 0) << row.name;
        EXPECT_TRUE(withError.called) << row.name;
        EXPECT_EQ(withError.error, row.flag) << row.name;
        EXPECT_EQ(withError.taskId, row.id) << row.name;
        EXPECT_EQ(plain.called, row.plainRuns) << row.name;
        EXPECT_EQ(spinner.Count(), 0) << row.name;
    }
}

TEST_F(SocketTest, TheOldestPendingRequestTakesTheReplyAndPushesMatchRequestsToo) {
    Open();
    socket->StartWorking();
    Result first, second;
    AskPlain(first, 1);
    AskPlain(second, 2);
    socket->Send(MsgChat{});  // no callback: still pending, and a MsgChat frame answers it
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(peer.Read());
    EXPECT_EQ(socket->PendingCount(), 3u);
    // The replies carry 10 and 20 where the requests carried 1 and 2: a reply is matched by its
    // kind and by age, not by the task id inside it.
    peer.Reply("task", "MsgFinishTask", Task(10));
    peer.Reply("task", "MsgFinishTask", Task(20));
    peer.Push("taken as the reply");
    peer.Push("a push");
    // Frames are handled in the order they arrive, so once the last push is seen the three before
    // it have been dealt with and the checks below need no further wait.
    ASSERT_TRUE(Run([&] { return Count("chat:a push") == 1; }));
    EXPECT_EQ(first.taskId, 10);
    EXPECT_EQ(second.taskId, 20);
    EXPECT_EQ(Count("chat:taken as the reply"), 0);
    EXPECT_EQ(socket->PendingCount(), 0u);
}

TEST_F(SocketTest, PushesWaitForStartWorkingButRepliesDoNot) {
    Open();
    Result r;
    AskPlain(r);
    ASSERT_TRUE(peer.Read());
    // The pushes are sent ahead of the reply, so the reply has to get past two held frames to
    // reach its callback.
    peer.Push("one");
    peer.Push("two");
    peer.Reply("task", "MsgFinishTask", Task(3));
    ASSERT_TRUE(Run([&] { return r.called; }));
    EXPECT_EQ(socket->HeldCount(), 2u);
    EXPECT_EQ(events, std::vector<std::string>{"connected"});

    // The held pushes are delivered inside this call, oldest first; no tick runs before the check.
    socket->StartWorking();
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "chat:one", "chat:two"}));
    EXPECT_EQ(socket->HeldCount(), 0u);
    peer.Push("three");
    ASSERT_TRUE(Run([&] { return Count("chat:three") == 1; }));
}

TEST_F(SocketTest, ADropFailsWhatIsPendingAndIsRetriedOnceAfterTenSeconds) {
    Open();
    Result withError, plain;
    Ask(withError, 1);
    AskPlain(plain, 2);
    ASSERT_TRUE(peer.Read());
    ASSERT_TRUE(peer.Read());
    clock.Advance(1.0);
    ASSERT_EQ(spinner.Count(), 2) << "each waiting request holds the spinner up";

    peer.Drop();
    ASSERT_TRUE(Run([&] { return Count("disconnected") == 1; }));
    EXPECT_EQ(socket->State(), SocketState::RetryPending);
    EXPECT_TRUE(withError.called);
    EXPECT_TRUE(withError.error);
    EXPECT_FALSE(withError.taskId);
    // A drop ends both requests, but Send's callback has no way to report a failure and so is not
    // run.
    EXPECT_FALSE(plain.called);
    EXPECT_EQ(socket->PendingCount(), 0u);
    EXPECT_EQ(spinner.Count(), 1) << "the requests' spinner is down, the retry's is up";

    Result duringRetry;
    Ask(duringRetry, 3);
    Run([&] { return duringRetry.called; });
    EXPECT_TRUE(duringRetry.error) << "refused while the retry waits";

    // 9.9 s and then 0.2 s bracket the delay: nothing has started just short of 10 s, and the
    // retry is under way at 10.1 s.
    clock.Advance(9.9);
    EXPECT_EQ(socket->State(), SocketState::RetryPending);
    clock.Advance(0.2);
    // The retry has started; its connect may already have been seen by a tick of the same step.
    EXPECT_TRUE(socket->State() == SocketState::Connecting ||
                socket->State() == SocketState::AwaitingSessionId);
    ASSERT_TRUE(peer.Accept());
    // Characters 5 to 20 differ from those of the first id, so the new connection has a new key.
    peer.SessionId("new1-QRSTUVWXYZ012345-tail");
    ASSERT_TRUE(Run([&] { return Count("connected") == 2; }));
    EXPECT_EQ(spinner.Count(), 0);

    Result after;
    AskPlain(after, 4);
    Ref<SocketMessage> next = peer.Read();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->data.str(), Task(4)) << "nothing of the old connection is sent again";

    // A second drop gets a retry of its own; this one finds nobody listening.
    peer.Drop();
    // The listener is closed before game time reaches the retry, so the second retry's connect
    // finds no one.
    peer.StopListening();
    ASSERT_TRUE(Run([&] { return Count("disconnected") == 2; }));
    clock.Advance(10.1);
    ASSERT_TRUE(Run([&] { return Count("reconnect-fail") == 1; }));
    // A failed retry ends in Failed, with no further retry waiting, and is reported by its own
    // event in place of the one for a first connect.
    EXPECT_EQ(socket->State(), SocketState::Failed);
    EXPECT_EQ(spinner.Count(), 0);
    EXPECT_EQ(Count("connect-fail"), 0);
}

TEST_F(SocketTest, DisconnectDuringTheRetryCancelsItAndHidesItsSpinner) {
    Open();
    peer.Drop();
    ASSERT_TRUE(Run([&] { return Count("disconnected") == 1; }));
    ASSERT_EQ(spinner.Count(), 1);
    socket->Disconnect();
    EXPECT_EQ(spinner.Count(), 0);
    EXPECT_EQ(socket->State(), SocketState::Closed);
    // Well past the 10 s delay. A retry timer that had outlived Disconnect would have left Closed
    // and raised the spinner again.
    clock.Advance(30);
    EXPECT_EQ(socket->State(), SocketState::Closed);
    EXPECT_EQ(spinner.Count(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"connected", "disconnected"}));
}

TEST_F(SocketTest, DisconnectFailsPendingRequestsAndPostsNothing) {
    Open();
    Result withError, plain;
    Ask(withError);
    AskPlain(plain);
    clock.Advance(1.0);
    ASSERT_EQ(spinner.Count(), 2);
    socket->Disconnect();
    EXPECT_EQ(spinner.Count(), 0);
    EXPECT_FALSE(withError.called) << "callbacks never run inside the call that ends them";
    // Runs the work due now without passing game time; this is where the failure reaches the
    // callback.
    clock.Advance(0);
    EXPECT_TRUE(withError.called);
    EXPECT_TRUE(withError.error);
    EXPECT_FALSE(plain.called);
    EXPECT_FALSE(socket->Working());

    // The peer closing its end after our own Disconnect must not show up as a drop: no event, and
    // no retry in 30 s.
    peer.Drop();
    clock.Advance(30);
    EXPECT_EQ(events, std::vector<std::string>{"connected"});
    EXPECT_TRUE(log.Contains("关闭socket"));
}

TEST_F(SocketTest, SendsBeforeTheSessionIdAreRefusedAndFail) {
    Result unconnected;
    // Sent before any connect. The refusal still comes through the callback, on the next Advance,
    // so a caller handles it like any other failure.
    Ask(unconnected);
    clock.Advance(0);
    EXPECT_TRUE(unconnected.called);
    EXPECT_TRUE(unconnected.error);
    EXPECT_FALSE(log.Contains("webSocket 尚未连接,无法发送")) << "no connection: refused without a word";

    socket->connect("127.0.0.1", peer.Port());
    ASSERT_TRUE(peer.Accept());
    ASSERT_TRUE(Run([&] { return socket->State() == SocketState::AwaitingSessionId; }));
    Result early, plain;
    Ask(early);
    AskPlain(plain);
    clock.Advance(0);
    EXPECT_TRUE(early.error);
    EXPECT_FALSE(plain.called);
    // With a connection open but no session id yet, the refusal is logged as an error, unlike the
    // silent one above.
    EXPECT_TRUE(log.Contains("webSocket 尚未连接,无法发送", engine::LogLevel::Error));
    EXPECT_EQ(socket->PendingCount(), 0u);
}

TEST_F(SocketTest, AShortSessionIdGivesNoKeyAndTheSendFails) {
    socket->connect("127.0.0.1", peer.Port());
    ASSERT_TRUE(peer.Accept());
    // The session id travels in the envelope's msg field. "too-short" has 9 characters, so there
    // is no stretch from 5 to 20 to use as a key; the socket still reports itself connected, and
    // it is the send that fails.
    peer.Frame(Envelope("server", "OnSessionId", 0, "too-short", std::nullopt));
    ASSERT_TRUE(Run([&] { return Count("connected") == 1; }));
    Result r;
    Ask(r);
    clock.Advance(0);
    EXPECT_TRUE(r.error);
    EXPECT_EQ(socket->PendingCount(), 0u);
}

TEST_F(SocketTest, AFailedFirstConnectIsReported) {
    // A port that was just in use and has been given up, so a connect to it is refused.
    Peer closed;
    const int port = closed.Port();
    closed.StopListening();
    // A refused connection and a text that is no address end in the same event and state. The
    // second pass also shows that connect works again from Failed.
    for (const std::string& ip : {std::string("127.0.0.1"), std::string("not.an.address")}) {
        events.clear();
        socket->connect(ip, port);
        ASSERT_TRUE(Run([&] { return Count("connect-fail") == 1; })) << ip;
        EXPECT_EQ(socket->State(), SocketState::Failed) << ip;
        EXPECT_EQ(spinner.Count(), 0) << ip;
    }
}

TEST_F(SocketTest, AConnectThatHangsGivesUpWithoutBlocking) {
    // A listener whose queue is full leaves further connects unanswered.
    int full = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(full, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(full, 0), 0);
    // The socket was bound with port 0, which lets the system choose one; getsockname writes the
    // chosen port into `a` for the connects below.
    socklen_t size = sizeof a;
    ::getsockname(full, reinterpret_cast<sockaddr*>(&a), &size);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        int f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // Non-blocking: the connect is still under way when it returns.
        static_cast<void>(::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a));
        fillers.push_back(f);
    }

    // Real seconds, not game time: Run advances the schedule by 0, and the timeout still expires.
    socket->SetConnectTimeout(0.3);
    socket->connect("127.0.0.1", ntohs(a.sin_port));
    // Returned while the connect is under way: a connect that blocked would come back only once
    // its time was up, with the failure already told.
    EXPECT_EQ(socket->State(), SocketState::Connecting);
    EXPECT_EQ(Count("connect-fail"), 0);
    EXPECT_TRUE(Run([&] { return Count("connect-fail") == 1; }));
    EXPECT_TRUE(log.Contains("连接超时"));
    // Kept open until the outcome is known, since closing them earlier could free places in the
    // queue and let the connect succeed.
    for (int f : fillers) ::close(f);
    ::close(full);
}

TEST_F(SocketTest, WritingToAClosedConnectionIsAnErrorNotASignal) {
    Open();
    peer.Drop();
    // Until the drop is handled the socket still counts as connected, so the writes are tried,
    // on the connection's thread, which meets the closed connection (or its end) and lives on.
    std::vector<Result> results(64);
    // Stops as soon as the drop is handled. The remaining entries are never sent and keep `called`
    // false, which is why the loop below counts just those that were called.
    for (std::size_t i = 0; i < results.size() && Count("disconnected") == 0; ++i) {
        Ask(results[i], static_cast<int>(i));
        socket->Tick();
        std::this_thread::yield();
    }
    ASSERT_TRUE(Run([&] { return Count("disconnected") == 1; }));
    clock.Advance(0);
    int sent = 0;
    for (const Result& r : results)
        if (r.called) {
            ++sent;
            EXPECT_TRUE(r.error);
        }
    EXPECT_GT(sent, 0);
    EXPECT_EQ(socket->PendingCount(), 0u);
}

TEST_F(SocketTest, APeerThatStopsReadingNeitherBlocksTheGameNorHoldsItForever) {
    socket->SetWriteTimeout(0.3);  // of the default 10 s
    Open();
    // The peer reads nothing more: requests of 4 MB each, more than both ends' buffers hold. Each
    // send hands its bytes to the connection's thread and returns; a blocking write would never
    // return here.
    MsgChat big;
    big.content = std::string(4'000'000, 'x');
    std::vector<Result> results(12);
    // The vector has its full size beforehand, so the references to its elements stay valid while
    // the callbacks are pending.
    for (std::size_t i = 0; i < results.size(); ++i)
        socket->SendCallBackError(big, life, [&r = results[i]](const MsgChat*, bool error) {
            r.called = true;
            r.error = error;
        });
    // Twelve requests of 4 MB, 48 MB in all, are pending with no tick run in between: sending did
    // not wait for the peer.
    EXPECT_EQ(socket->PendingCount(), results.size());

    ASSERT_TRUE(Run([&] { return Count("disconnected") == 1; }));
    EXPECT_EQ(socket->State(), SocketState::RetryPending) << "a stalled write is a drop, retried as one";
    EXPECT_TRUE(log.Contains("Socket发送超时", engine::LogLevel::Error));
    clock.Advance(0);
    for (const Result& r : results) {
        EXPECT_TRUE(r.called);
        EXPECT_TRUE(r.error);
    }
}

TEST_F(SocketTest, AnEndlessFrameDropsTheConnection) {
    Open();
    // One byte past the limit with no NUL: the point at which the reader overflows, and the socket
    // then gives up the connection.
    peer.Write(std::string(FrameReader::kMaxPartial + 1, 'x'));
    ASSERT_TRUE(Run([&] { return Count("disconnected") == 1; }));
    EXPECT_TRUE(log.Contains(std::to_string(FrameReader::kMaxPartial) + "字节", engine::LogLevel::Error));
}

TEST_F(SocketTest, AGoneOwnerGetsNoCallbackButWhatMustBeKeptIsKept) {
    Open();
    // Held in an optional so that the owner can be ended in the middle of the test; std::in_place
    // builds the Lifetime inside it.
    std::optional<Lifetime> page(std::in_place);
    bool called = false;
    std::string kept;
    // The first callback is tied to the page and dies with it. The second takes what has to be
    // stored from a reply, and runs although the page is gone.
    socket->Send(
        MsgFinishTask{.taskId = 1}, *page, [&](const MsgFinishTask&) { called = true; },
        [&](const MsgFinishTask& reply) { kept = reply.user ? reply.user->nickName.str() : "none"; });
    ASSERT_TRUE(peer.Read());
    page.reset();
    peer.Reply("task", "MsgFinishTask", R"({"taskId":1,"user":{"nickName":"关羽"}})");
    // An empty pending list shows that the reply was handled, so `called` being false is not
    // merely a check made too early.
    ASSERT_TRUE(Run([&] { return socket->PendingCount() == 0; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(kept, "关羽");
}

TEST_F(SocketTest, AThrowingCallbackIsLoggedAndTheSocketGoesOn) {
    Open();
    socket->StartWorking();
    socket->Send(MsgFinishTask{}, life, [](const MsgFinishTask&) { throw std::runtime_error("boom"); });
    ASSERT_TRUE(peer.Read());
    peer.Reply("task", "MsgFinishTask", Task(1));
    // Queued behind the reply whose callback throws; its arrival shows that later frames are still
    // handled.
    peer.Push("next");
    ASSERT_TRUE(Run([&] { return Count("chat:next") == 1; }));
    EXPECT_TRUE(log.Contains("boom", engine::LogLevel::Error));
}

TEST(SocketOnEngineTest, TicksAndRetriesRunOnTheEnginesTimers) {
    engine::Engine engine(std::make_unique<engine::SteppedClock>());
    engine::Node canvas = engine::Node::CreateUI("Canvas");
    EngineSchedule schedule(engine);
    UniHelperSpinner spinner;
    UniBus bus;
    Lifetime life;
    Peer peer;
    int connected = 0;
    int dropped = 0;
    UniBus::On<BusEventType::EventSocketConnected>(life, [&](UniSocket*) { ++connected; });
    UniBus::On<BusEventType::EventSocketDisconnected>(life, [&](UniSocket*) { ++dropped; });
    auto socket = UniSocket::Create(schedule, spinner);
    // Unlike the fixture's Run, each pass moves the engine on by 0.1 s, and the socket's ticks
    // come from the engine's timers instead of direct calls.
    auto frames = [&](auto done) { return PollUntil([&] { engine.Step(0.1); }, done); };

    socket->connect("127.0.0.1", peer.Port());
    ASSERT_TRUE(peer.Accept());
    peer.SessionId();
    ASSERT_TRUE(frames([&] { return connected == 1; }));
    std::optional<int> reply;
    socket->Send(MsgFinishTask{.taskId = 1}, life, [&](const MsgFinishTask& r) { reply = r.taskId; });
    ASSERT_TRUE(peer.Read());
    peer.Reply("task", "MsgFinishTask", ToJson(MsgFinishTask{.taskId = 8}));
    ASSERT_TRUE(frames([&] { return reply.has_value(); }));
    EXPECT_EQ(*reply, 8);

    peer.Drop();
    ASSERT_TRUE(frames([&] { return dropped == 1; }));
    engine.Step(0.1);
    EXPECT_EQ(UniHelper::Loading().Parent(), canvas) << "the game's spinner is up while the retry waits";
    // With the time scale at 0 the 20 s run below adds nothing to the retry's delay, though it is
    // twice as long.
    engine.SetTimeScale(0);
    engine.Run(20);
    EXPECT_EQ(socket->State(), SocketState::RetryPending) << "a paused game does not retry";
    engine.SetTimeScale(1);
    engine.Run(10.2);
    // Only the end of the wait is checked, since by now the retry may be connecting or already
    // awaiting its session id.
    EXPECT_NE(socket->State(), SocketState::RetryPending);
    ASSERT_TRUE(peer.Accept());
    peer.SessionId();
    ASSERT_TRUE(frames([&] { return connected == 2; }));
    EXPECT_FALSE(UniHelper::Loading());
}

}  // namespace
}  // namespace scripts
