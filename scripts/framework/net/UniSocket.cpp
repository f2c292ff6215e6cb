/*
 * Keeps a TCP connection to a server, sends encrypted JSON requests over it and hands incoming
 * frames to whoever waits for them. A Link owns the socket and a thread that connects, writes and
 * reads; the thread reports through a queue, which Tick empties on the main thread, one entry at a
 * time. Requests can go out only after the server's session id has arrived, since the cipher key
 * is cut from it. A frame answers the oldest pending request with the same controller and action,
 * or else goes to the bus as a push. A lost connection fails the pending requests and schedules a
 * retry, while Disconnect is final.
 */
#include "framework/net/UniSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/platform/Log.h"
#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/net/Cipher.h"
#include "framework/net/FrameReader.h"
#include "framework/net/Traffic.h"

namespace scripts {

namespace {

using engine::Log;

// The most that one recv can take. The buffer of this size is allocated once per connection.
constexpr std::size_t kReadSize = 10'240'000;
// Only decides whether a frame's length is logged; longer frames are handled like the others.
constexpr std::size_t kLongFrame = 204'800;
// The cipher key is characters 5 to 20 of the session id.
constexpr std::size_t kKeyStart = 5;
// With kKeyStart this asks for a session id of at least 5 + 16 = 21 characters, which Submit
// checks before it encrypts.
constexpr std::size_t kKeyLength = 16;

std::string ErrorText(int error) {
    return std::strerror(error);
}

}  // namespace

// One connection: its socket, its thread and the queues between them. The thread connects, then
// reads and writes until the connection ends or Stop wakes it; the main thread only hands it bytes
// to write (Send) and, after Stop, closes. Nothing that the main thread does waits on the peer.
struct UniSocket::Link {
    // A connection queues either Connected or ConnectFailed first. Frames may follow Connected,
    // and Closed comes last. A thread ended by Stop adds nothing, so the main thread gets no
    // Closed for a connection it gave up itself.
    enum class Kind { Connected, ConnectFailed, Frame, Closed };
    struct Entry {
        Kind kind;
        std::string text;  // a frame, or why the connect failed
    };

    // The three descriptors are opened before the thread starts and closed after it is joined, so
    // the thread never uses a number that the system has given to something else.
    int fd = -1;
    // Never read back, so once signalled it stays readable and every later wait ends at once too.
    int wake = -1;              // Stop
    int kick = -1;              // bytes to write
    std::uint64_t traffic = 0;  // the key of this connection in NetTraffic; 0: not listed
    std::thread thread;
    std::mutex mutex;
    std::deque<Entry> queue;
    // The bytes still to write, from `outStart` on; guarded by `mutex`.
    std::string out;
    std::size_t outStart = 0;

    ~Link() { Stop(); }

    // Also used by connect() when it fails before there is a thread, so such failures reach the
    // main thread through Tick like the others.
    void Push(Entry entry) {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(entry));
    }
    std::optional<Entry> Take() {
        std::lock_guard lock(mutex);
        if (queue.empty()) return std::nullopt;
        Entry e = std::move(queue.front());
        queue.pop_front();
        return e;
    }

    // Adds 1 to the event's counter. A negative descriptor is skipped, as in a Link whose set-up
    // failed. A failed write to `kick` because its counter is full loses nothing: the event is
    // readable already.
    static void Signal(int event) {
        if (event < 0) return;
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(event, &one, sizeof one);
    }

    // The order matters: wake the thread, join it, and only then close what it was using. The
    // thread never blocks outside WaitFor, which watches `wake`, so the join is short. A second
    // call does nothing more, because the descriptors are -1 and `traffic` is 0 by then.
    void Stop() {
        Signal(wake);
        if (thread.joinable()) thread.join();
        if (traffic != 0) NetTraffic::Remove(std::exchange(traffic, 0));
        if (fd >= 0) ::close(fd);
        if (wake >= 0) ::close(wake);
        if (kick >= 0) ::close(kick);
        fd = wake = kick = -1;
        std::lock_guard lock(mutex);
        // Entries not yet taken are dropped, so nothing from an ended connection is handled later.
        queue.clear();
        out.clear();
        outStart = 0;
    }

    // Main thread: queues the bytes for the thread to write.
    void Send(std::string_view bytes) {
        {
            std::lock_guard lock(mutex);
            out.append(bytes);
        }
        // Counted now, so that a host watching the traffic sees them on their way.
        NetTraffic::Sent(traffic, bytes.size());
        // While there is nothing to write, the thread waits only for incoming data; the kick makes
        // it look at `out`.
        Signal(kick);
    }

    bool HasOut() {
        std::lock_guard lock(mutex);
        return outStart < out.size();
    }

    // Writes what the connection takes without waiting; `progress` tells whether it took any.
    // False, with the reason logged, when the connection refuses the bytes.
    bool Flush(bool& progress) {
        progress = false;
        // Held across the sends, which is acceptable because MSG_DONTWAIT keeps them from
        // blocking: Send on the main thread waits only briefly. MSG_NOSIGNAL turns a write to a
        // closed connection into EPIPE instead of a signal that would end the process.
        std::lock_guard lock(mutex);
        while (outStart < out.size()) {
            ssize_t n = ::send(fd, out.data() + outStart, out.size() - outStart, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            // The system's send buffer is full. The rest stays in `out` until poll reports room.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (n <= 0) {
                Log::Error("Socket发送失败 {}", ErrorText(n < 0 ? errno : EPIPE));
                return false;
            }
            outStart += static_cast<std::size_t>(n);
            progress = true;
        }
        // Written bytes are cut off only once they are more than half of the buffer, so each cut
        // moves fewer bytes than were sent. With 60 of 100 bytes written, 40 move to the front;
        // with 40 written, nothing moves yet.
        if (outStart == out.size()) {
            out.clear();
            outStart = 0;
        } else if (outStart > out.size() / 2) {
            out.erase(0, outStart);
            outStart = 0;
        }
        return true;
    }

    // Waits until the socket is ready for `events` or Stop is called (timeout < 0 waits for
    // ever). A kick only ends the wait when `kicks` is set.
    enum class Wait { Ready, Stopped, TimedOut, Failed, Kicked };
    Wait WaitFor(short events, int timeoutMs, bool kicks = false) const {
        pollfd fds[3] = {
            {fd, events, 0}, {wake, POLLIN, 0}, {kick, static_cast<short>(kicks ? POLLIN : 0), 0}};
        for (;;) {
            int n = ::poll(fds, 3, timeoutMs);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return Wait::Failed;
            if (n == 0) return Wait::TimedOut;
            // Checked first, so a stop wins over waiting data. Ready covers errors and hang-ups
            // too, since poll reports those unasked; the caller's next socket call finds out which
            // it was.
            if (fds[1].revents != 0) return Wait::Stopped;
            if (fds[0].revents != 0) return Wait::Ready;
            // Reading resets the counter, so several kicks collapse into one. A kick that arrives
            // together with socket activity stays readable and ends the next wait, which costs
            // just one extra turn.
            std::uint64_t count = 0;
            [[maybe_unused]] ssize_t r = ::read(kick, &count, sizeof count);
            return Wait::Kicked;
        }
    }

    // Every way out of Read has queued its last entry before the connection counts as ended.
    void Run(sockaddr_in address, int timeoutMs, std::chrono::milliseconds writeTimeout) {
        Read(address, timeoutMs, writeTimeout);
        NetTraffic::Ended(traffic);
    }

    void Read(sockaddr_in address, int timeoutMs, std::chrono::milliseconds writeTimeout) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            // The socket is non-blocking, so EINPROGRESS is the normal answer and means that the
            // connect goes on in the background.
            if (errno != EINPROGRESS) return Push({Kind::ConnectFailed, ErrorText(errno)});
            switch (WaitFor(POLLOUT, timeoutMs)) {
                case Wait::Stopped:
                    return;
                case Wait::TimedOut:
                    return Push({Kind::ConnectFailed, "连接超时"});
                case Wait::Failed:
                    return Push({Kind::ConnectFailed, ErrorText(errno)});
                case Wait::Ready:
                // Cannot occur here, because this wait does not ask for kicks.
                case Wait::Kicked:
                    break;
            }
            // Being writable only means that the attempt is over. SO_ERROR tells how it ended: 0
            // for connected, otherwise the reason, such as a refused connection.
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
            if (error != 0) return Push({Kind::ConnectFailed, ErrorText(error)});
        }
        // A request is one small write that waits for its answer; batching it only delays it.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Queued before the first recv, so the main thread sees Connected ahead of every frame.
        Push({Kind::Connected, {}});
        sockaddr_in local{};
        socklen_t localSize = sizeof local;
        int localPort = 0;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) == 0)
            localPort = ntohs(local.sin_port);
        NetTraffic::Connected(traffic, localPort, ntohs(address.sin_port));

        // Lives as long as the connection, because a frame may arrive spread over several reads.
        // The buffer is on the heap, as some 10 MB would be too much for a usual thread stack.
        FrameReader reader;
        std::vector<char> buffer(kReadSize);
        // Since when bytes have waited without the peer taking any.
        std::optional<std::chrono::steady_clock::time_point> stalledSince;
        for (;;) {
            // POLLOUT is asked for only while bytes wait. An idle socket is nearly always
            // writable, and the loop would spin.
            const bool writing = HasOut();
            int waitMs = -1;
            if (writing && stalledSince) {
                // Rounded up, so that 0.4 ms left becomes a wait of 1 ms and not 0, which would
                // count as expired too early.
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                    *stalledSince + writeTimeout - std::chrono::steady_clock::now());
                if (left.count() <= 0) {
                    Log::Error("Socket发送超时,{}毫秒内对方未接收数据,视为断开", writeTimeout.count());
                    return Push({Kind::Closed, {}});
                }
                waitMs = static_cast<int>(left.count());
            }
            switch (WaitFor(static_cast<short>(POLLIN | (writing ? POLLOUT : 0)), waitMs, true)) {
                case Wait::Stopped:
                    return;
                case Wait::Failed:
                    Log::Info("Socket接收线程错误 ");
                    Log::Info("{}", ErrorText(errno));
                    return Push({Kind::Closed, {}});
                case Wait::Kicked:
                case Wait::TimedOut:
                case Wait::Ready:
                    break;
            }
            bool progress = false;
            if (!Flush(progress)) return Push({Kind::Closed, {}});
            // The clock restarts whenever the peer takes some bytes, so the limit is on time
            // without progress, not on the whole write. A slow peer that keeps taking a little is
            // never cut off.
            if (!HasOut())
                stalledSince.reset();
            else if (progress || !stalledSince)
                stalledSince = std::chrono::steady_clock::now();
            // Tried after every wake-up, whatever its cause; with nothing to read it returns
            // EAGAIN and the loop goes on.
            ssize_t n = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            // The peer has closed its side in an orderly way.
            if (n == 0) {
                Log::Info("Socket接收数据长度为0");
                return Push({Kind::Closed, {}});
            }
            if (n < 0) {
                Log::Info("Socket接收线程错误 ");
                Log::Info("{}", ErrorText(errno));
                return Push({Kind::Closed, {}});
            }
            std::vector<std::string> frames = reader.Feed({buffer.data(), static_cast<std::size_t>(n)});
            if (!frames.empty()) {
                // One lock for the whole batch, which keeps the frames in the order they arrived.
                std::lock_guard lock(mutex);
                for (auto& f : frames) queue.push_back({Kind::Frame, std::move(f)});
            }
            NetTraffic::Received(traffic, static_cast<std::uint64_t>(n));
            // Checked after the complete frames are queued, so those are still handled before the
            // Closed entry.
            if (reader.Overflowed()) {
                Log::Error("接收到过长的未结束消息,超过{}字节,断开连接", FrameReader::kMaxPartial);
                return Push({Kind::Closed, {}});
            }
            if (reader.Partial() > 0) Log::Info("接收到未结束的消息 {}字节", reader.Partial());
        }
    }
};

std::shared_ptr<UniSocket> UniSocket::Create(Schedule& schedule, Spinner& spinner) {
    // The timer needs a weak pointer to the finished object, which a constructor cannot supply.
    // Being weak, it does not keep the socket alive.
    std::shared_ptr<UniSocket> socket(new UniSocket(schedule, spinner));
    socket->tick_ = schedule.Every(kTickSeconds, [weak = std::weak_ptr<UniSocket>(socket)] {
        if (auto s = weak.lock()) s->Tick();
    });
    return socket;
}

UniSocket::UniSocket(Schedule& schedule, Spinner& spinner) : schedule_(schedule), spinner_(spinner) {}

UniSocket::~UniSocket() {
    Disconnect();
}

// The flag keeps Show and Hide in pairs. ReConnect raises the spinner and the connect() that
// follows asks again, but only the first call shows it; the session id, a failed connect or
// Disconnect takes it down.
void UniSocket::RaiseConnectSpinner() {
    if (connectSpinner_) return;
    connectSpinner_ = true;
    spinner_.Show();
}

void UniSocket::LowerConnectSpinner() {
    if (!connectSpinner_) return;
    connectSpinner_ = false;
    spinner_.Hide();
}

// Waits for the connection's thread to end, so no entry can be queued once this returns.
void UniSocket::StopLink() {
    if (link_) link_->Stop();
    link_.reset();
    connected_ = false;
}

void UniSocket::connect(const std::string& ip, int port) {
    if (closed_) return;
    StopLink();
    // Otherwise a retry still waiting would later tear down the connection being made here. The
    // key goes as well, since it belongs to the old session.
    retry_.Cancel();
    key_.clear();
    RaiseConnectSpinner();
    Log::Info("正在连接 {}:{}", ip, port);
    // Kept for Connect(), which the retry uses to reach the same address.
    ip_ = ip;
    port_ = port;
    state_ = SocketState::Connecting;

    link_ = std::make_unique<Link>();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // inet_pton takes numeric IPv4 addresses only, so a host name fails here. The range check also
    // catches ports that the cast above has wrapped, such as 70000, which became 4464.
    if (port < 0 || port > 65535 || ::inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1) {
        link_->Push({Link::Kind::ConnectFailed, "地址无法解析"});
        return;
    }
    link_->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    link_->wake = ::eventfd(0, EFD_CLOEXEC);
    link_->kick = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (link_->fd < 0 || link_->wake < 0 || link_->kick < 0) {
        link_->Push({Link::Kind::ConnectFailed, ErrorText(errno)});
        return;
    }
    const int timeoutMs = static_cast<int>(connectTimeout_ * 1000);
    const auto writeTimeout = std::chrono::milliseconds(static_cast<std::int64_t>(writeTimeout_ * 1000));
    link_->traffic = NetTraffic::Open();
    // The raw pointer stays good because a Link joins its thread before it goes away. The
    // time-outs are copied, so changing them affects only the next connection.
    link_->thread = std::thread([link = link_.get(), address, timeoutMs, writeTimeout] {
        link->Run(address, timeoutMs, writeTimeout);
    });
}

void UniSocket::Connect() {
    if (!ip_.empty()) connect(ip_, port_);
}

void UniSocket::StartWorking() {
    // Moved to a local list, so a handler cannot disturb the loop. working_ is set only after it,
    // which puts the held pushes ahead of later ones.
    std::vector<SocketMessage> held = std::move(held_);
    held_.clear();
    for (const auto& push : held) {
        try {
            UniBus::PostPush(push.action, push.data);
            Log::Info("发送队列消息 {}", push.action.str());
        } catch (const std::exception& e) {
            Log::Error("处理消息出错 {}", push.action.str());
            Log::Error("{}", e.what());
        }
    }
    working_ = true;
}

void UniSocket::Disconnect() {
    if (closed_) return;
    // Set first, so that a call coming back in from the steps below finds the socket closed. From
    // then on connect, Tick and Submit refuse to work, and nothing here resets the flag.
    closed_ = true;
    working_ = false;
    key_.clear();
    manualDisconnect_ = true;
    tick_.Cancel();
    retry_.Cancel();
    StopLink();
    LowerConnectSpinner();
    FailPending();
    state_ = SocketState::Closed;
    Log::Info("关闭socket");
}

void UniSocket::Tick() {
    if (closed_ || !link_) return;
    auto self = shared_from_this();  // a handler may let go of this socket
    // One entry per tick: five frames read together are handled over five ticks. The entry is
    // moved out of the queue, so its text outlives a handler that stops the link.
    std::optional<Link::Entry> entry = link_->Take();
    if (!entry) return;
    switch (entry->kind) {
        case Link::Kind::Connected:
            return OnConnected();
        case Link::Kind::ConnectFailed:
            return OnConnectFailed(entry->text);
        case Link::Kind::Closed:
            return OnClose();
        case Link::Kind::Frame:
            return HandleFrame(entry->text);
    }
}

void UniSocket::OnConnected() {
    manualDisconnect_ = false;
    connected_ = true;
    // The connection is up but not yet usable: until the session id arrives key_ is empty and
    // Submit fails each request.
    state_ = SocketState::AwaitingSessionId;
    Log::Info("socket服务端已连接");
}

void UniSocket::OnConnectFailed(const std::string& reason) {
    StopLink();
    Log::Info("Socket连接失败 {}", reason);
    LowerConnectSpinner();
    state_ = SocketState::Failed;
    // The count is above 0 once a retry has been scheduled, which tells a failed reconnect from a
    // failed first connect. No further try is scheduled here.
    if (reConnectCount_ > 0)
        UniBus::Post<BusEventType::EventSocketReconnectFail>(this);
    else
        UniBus::Post<BusEventType::EventSocketConnectFail>(this);
}

void UniSocket::OnClose() {
    if (manualDisconnect_) return;
    // Each lost connection starts with a fresh count, so ReConnect gets past its limit and raises
    // it to 1.
    reConnectCount_ = 0;
    Log::Info("webSocket已断开,正在准备重连");
    StopLink();
    FailPending();
    ReConnect();
}

void UniSocket::ReConnect() {
    if (reConnectCount_ > 1) {
        UniBus::Post<BusEventType::EventSocketReconnectFail>(this);
        return;
    }
    ++reConnectCount_;
    key_.clear();
    RaiseConnectSpinner();
    UniHelper::log("10秒后重连服务器。");
    state_ = SocketState::RetryPending;
    retry_ = schedule_.After(kRetrySeconds, [weak = weak_from_this()] {
        if (auto s = weak.lock()) s->Connect();
    });
    // Posted last, when the timer and state are in place, so a handler that calls Disconnect or
    // connect cancels the retry.
    UniBus::Post<BusEventType::EventSocketDisconnected>(this);
}

void UniSocket::HandleFrame(const std::string& text) {
    // Declared outside the try so that the catch can name it; it is still empty if the frame could
    // not be read.
    std::string action;
    try {
        JsonError error;
        Ref<SocketMessage> frame = FromJson<SocketMessage>(text, &error);
        if (!frame) throw std::runtime_error("消息无法读取 " + error.Message());
        action = frame->action.str();
        if (frame->controller == "server" && frame->action == "OnSessionId") {
            LowerConnectSpinner();
            key_ = frame->msg.str();
            state_ = SocketState::Ready;
            Log::Info("接收sessionId");
            UniBus::Post<BusEventType::EventSocketConnected>(this);
            return;
        }
        if (text.size() > kLongFrame) Log::Info("接收超长消息 {}/{}", action, text.size());
        // The error event comes in addition: the frame still goes on to its request or to the bus.
        // The handler may disconnect, which has already failed the pending requests, hence the
        // check after it.
        if (frame->code > 0 && !frame->msg.empty()) {
            UniBus::Post<BusEventType::EventSocketError>(frame->msg.str());
            if (closed_) return;
        }
        // Frames carry no request number here, so two requests with the same controller and action
        // are answered in the order they were sent.
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if ((*it)->controller != frame->controller || (*it)->action != frame->action) continue;
            // The copy keeps the request alive after the erase. It leaves the list before its
            // callback runs, because the callback may send again and change pending_.
            std::shared_ptr<Request> request = *it;
            pending_.erase(it);
            Answer(request, *frame);
            return;
        }
        if (working_) {
            Dispatch(*frame);
        } else {
            Log::Info("储存队列消息 {}", action);
            held_.push_back(std::move(*frame));
        }
    } catch (const std::exception& e) {
        Log::Error("处理消息出错 {}", action);
        Log::Error("{}", e.what());
    }
}

void UniSocket::Dispatch(const SocketMessage& push) {
    UniBus::PostPush(push.action, push.data);
}

void UniSocket::EndRequest(Request& request) {
    request.ended = true;
    request.spinnerTimer.Cancel();
    // Hides the spinner only if this request had shown it, so a quick answer or a second call does
    // not upset the balance.
    if (request.spinnerUp) {
        request.spinnerUp = false;
        spinner_.Hide();
    }
}

void UniSocket::Answer(const std::shared_ptr<Request>& request, const SocketMessage& reply) {
    // Done before the callback, so the spinner is down even if the callback throws.
    EndRequest(*request);
    if (!request->answer) return;
    try {
        request->answer(reply);
    } catch (const std::exception& e) {
        Log::Error("消息回调出错 {}", request->action);
        Log::Error("{}", e.what());
    }
}

void UniSocket::Fail(const std::shared_ptr<Request>& request) {
    EndRequest(*request);
    if (!request->fail) return;
    // Put off to the schedule, so a caller whose request is refused never gets the failure in the
    // middle of its own call. The closure holds the callback and the action's name but no pointer
    // to this socket, which may be gone by then.
    schedule_.After(0, [fail = std::move(request->fail), action = request->action] {
        try {
            fail();
        } catch (const std::exception& e) {
            Log::Error("消息回调出错 {}", action);
            Log::Error("{}", e.what());
        }
    });
}

void UniSocket::FailPending() {
    std::deque<std::shared_ptr<Request>> pending = std::move(pending_);
    pending_.clear();
    for (const auto& request : pending) Fail(request);
}

void UniSocket::LogUnreadable(std::string_view action, const JsonError& error) {
    Log::Error("消息数据无法读取 {} {}", action, error.Message());
}

void UniSocket::SendRecord(const RecordType& type, const void* object) {
    // Gets no callbacks, but Submit still lists it as pending, so a matching reply ends there and
    // is not posted as a push.
    auto request = std::make_shared<Request>();
    request->controller = std::string(type.controller);
    request->action = std::string(type.action);
    std::string data;
    WriteJson(type, object, data);
    Submit(request, std::move(data));
}

void UniSocket::Submit(const std::shared_ptr<Request>& request, std::string data) {
    if (closed_ || !connected_) return Fail(request);
    if (key_.empty()) {
        UniHelper::error("webSocket 尚未连接,无法发送");
        return Fail(request);
    }
    // The first 21 bytes must exist and be ASCII, so that cutting by bytes gives 16 whole
    // characters. A 20-character id fails on length, and the loop then reads nothing.
    bool ascii = key_.size() >= kKeyStart + kKeyLength;
    for (std::size_t i = 0; ascii && i < kKeyStart + kKeyLength; ++i)
        ascii = static_cast<unsigned char>(key_[i]) < 0x80;
    if (!ascii) {
        Log::Error("sessionId过短,无法加密 {}", request->action);
        return Fail(request);
    }
    SocketMessage envelope;
    envelope.controller = request->controller;
    envelope.action = request->action;
    envelope.data = std::move(data);
    std::string frame =
        Cipher::Encrypt(ToJson(envelope), std::string_view(key_).substr(kKeyStart, kKeyLength));
    // The zero byte marks the end of the frame and is added after encryption.
    frame.push_back('\0');
    // The connection's thread writes it; a peer that takes none of it within the write time-out
    // costs the connection.
    link_->Send(frame);
    // Listing it after Send loses no reply, since replies are matched on this same thread, in a
    // later Tick.
    pending_.push_back(request);
    if (!request->withCallback) return;
    // The spinner appears only if the answer takes longer than the delay. The timer holds the
    // request weakly and skips one that has ended.
    request->spinnerTimer =
        schedule_.After(kSpinnerDelaySeconds, [&spinner = spinner_, weak = std::weak_ptr<Request>(request)] {
            auto r = weak.lock();
            if (!r || r->ended || r->spinnerUp) return;
            r->spinnerUp = true;
            spinner.Show();
        });
}

}  // namespace scripts
