/*
 * Runs one client connection as two asynchronous chains: a read chain that cuts incoming bytes
 * into frames for the hub, and a write chain that sends one queued string at a time. Replies join
 * the write queue directly, while pushes wait in a second queue until the pace lets the front one
 * move across. Finish shuts the socket and then tells the hub. The handlers keep the session alive
 * through shared_from_this, so a shared pointer must own it before Start is called.
 */
#include "localserver/Session.h"

#include <boost/asio/write.hpp>

#include "localserver/Crypto.h"
#include "localserver/Hub.h"
#include "localserver/Log.h"
#include "localserver/Wire.h"

namespace localserver {

Session::Session(Hub& hub, boost::asio::ip::tcp::socket socket, Door door)
    : hub_(hub),
      socket_(std::move(socket)),
      door_(door),
      id_(hub.NextSessionNumber()),
      sessionId_(RandomSecret(kSessionIdLength)) {}

void Session::Start() {
    boost::system::error_code ec;
    socket_.set_option(boost::asio::ip::tcp::no_delay(true), ec);
    auto local = socket_.local_endpoint(ec);
    ends_.serverPort = ec ? 0 : local.port();
    auto remote = socket_.remote_endpoint(ec);
    ends_.clientPort = ec ? 0 : remote.port();
    hub_.wire().Open(ends_);
    Reply(SessionIdFrame(sessionId_));
    Read();
}

void Session::Enter(int accountId, int userId, std::string token) {
    accountId_ = accountId;
    userId_ = userId;
    token_ = std::move(token);
}

void Session::Read() {
    auto self = shared_from_this();
    socket_.async_read_some(
        boost::asio::buffer(buffer_), [this, self](boost::system::error_code ec, std::size_t n) {
            // Also true while a close waits for queued writes, so a closing session takes no
            // further input.
            if (closed()) return;
            if (ec) return Close();
            hub_.wire().Read(ends_, n);
            for (auto& frame : reader_.Feed(std::span<const char>(buffer_.data(), n))) {
                // Returning without another Read ends the read chain for good.
                if (!hub_.Handle(*this, frame)) return;
                if (closed()) return;
            }
            if (reader_.Overflowed()) {
                Log(LogLevel::Warn, "连接 " + std::to_string(id_) + " 的未结束消息过长，已断开");
                return Close();
            }
            // Pushes wait until every request received so far has its reply queued.
            FlushPushes();
            Read();
        });
}

void Session::Reply(std::string frame) {
    if (closed()) return;
    hub_.wire().Written(ends_, frame.size());
    writes_.push_back(std::move(frame));
    Write();
}

void Session::Push(std::string frame) {
    if (closed()) return;
    pushes_.push_back(std::move(frame));
    FlushPushes();
}

void Session::SendAndClose(std::string frame) {
    if (closed()) return;
    pushes_.clear();
    hub_.wire().Written(ends_, frame.size());
    writes_.push_back(std::move(frame));
    CloseAfterWrites();
}

// Moves one push to the write queue if the interval has passed, else sets one timer for the rest.
// With an interval of 200 and a push sent at 1000, one queued at 1050 goes out at 1200.
void Session::FlushPushes() {
    if (closed() || pushes_.empty() || pushTimer_) return;
    Clock& clock = hub_.clock();
    std::int64_t interval = hub_.state().tables().rules.pushIntervalMillis;
    std::int64_t now = clock.Now();
    if (lastPush_ != 0 && now - lastPush_ < interval) {
        pushTimer_ = true;
        // A weak pointer keeps a waiting timer from prolonging the session's life.
        std::weak_ptr<Session> weak = shared_from_this();
        clock.At(lastPush_ + interval, [weak] {
            if (auto self = weak.lock()) {
                self->pushTimer_ = false;
                self->FlushPushes();
            }
        });
        return;
    }
    // Zero in lastPush_ means that no push has gone out, so a clock reading of 0 is stored as 1.
    lastPush_ = now == 0 ? 1 : now;
    hub_.wire().Written(ends_, pushes_.front().size());
    writes_.push_back(std::move(pushes_.front()));
    pushes_.pop_front();
    Write();
    if (!pushes_.empty()) FlushPushes();
}

void Session::Write() {
    if (writing_ || closed_) return;
    if (writes_.empty()) {
        if (closing_) Finish();
        return;
    }
    writing_ = true;
    // The buffer refers to the front string without owning it, so the string is popped only on
    // completion; appending to a deque leaves it in place.
    auto self = shared_from_this();
    boost::asio::async_write(socket_, boost::asio::buffer(writes_.front()),
                             [this, self](boost::system::error_code ec, std::size_t) {
                                 writing_ = false;
                                 if (closed_) return;
                                 if (ec) return Close();
                                 writes_.pop_front();
                                 Write();
                             });
}

void Session::CloseAfterWrites() {
    if (closing_ || closed_) return;
    closing_ = true;
    pushes_.clear();
    Write();
}

void Session::Close() {
    if (closed_) return;
    closing_ = true;
    Finish();
}

void Session::Finish() {
    if (closed_) return;
    // Set before the hub is told, so a Close, Reply or Push made from within hub_.Closed returns
    // at once.
    closed_ = true;
    boost::system::error_code ec;
    socket_.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
    socket_.close(ec);
    writes_.clear();
    pushes_.clear();
    hub_.wire().Close(ends_);
    hub_.Closed(*this);
}

}  // namespace localserver
