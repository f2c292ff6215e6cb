#include "shell/connections/WorldSocket.h"

#include <charconv>

#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "records/Records.h"
#include "shell/Config.h"

namespace scripts {

namespace {

WorldSocket* current = nullptr;

int ReadPort(std::string_view text) {
    int port = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    return ec == std::errc() && end == text.data() + text.size() ? port : 0;
}

}  // namespace

WorldSocket::WorldSocket(Schedule& schedule, Spinner& spinner, GameUi& ui)
    : schedule_(schedule), spinner_(spinner), ui_(ui), previous_(current) {
    current = this;
}

WorldSocket::~WorldSocket() {
    DoDisconnect();
    life_.End();
    if (current == this) current = previous_;
}

WorldSocket* WorldSocket::Current() {
    return current;
}

void WorldSocket::Connect(const std::string& host, int port) {
    if (current != nullptr) current->DoConnect(host, port);
}

void WorldSocket::ConnectToChosenServer() {
    const Config& config = Config::Get();
    if (!config.server) return;
    Connect(config.debugMode ? std::string("127.0.0.1") : config.server->ip.str(),
            ReadPort(config.server->worldPort));
}

void WorldSocket::Disconnect() {
    if (current != nullptr) current->DoDisconnect();
}

std::shared_ptr<UniSocket> WorldSocket::socket() {
    return current != nullptr ? current->socket_ : nullptr;
}

void WorldSocket::DoConnect(const std::string& host, int port) {
    DoDisconnect();
    Register();
    socket_ = UniSocket::Create(schedule_, spinner_);
    socket_->StartWorking();
    socket_->connect(host, port);
}

void WorldSocket::DoDisconnect() {
    if (!socket_) return;
    std::shared_ptr<UniSocket> s = std::move(socket_);
    s->Disconnect();
}

void WorldSocket::FailLater(Owner owner, std::function<void()> fail) {
    schedule_.After(0, [life = Owner(life_), owner = std::move(owner), fail = std::move(fail)] {
        if (life.Alive() && owner.Alive()) fail();
    });
}

void WorldSocket::Register() {
    if (UniBus::IsRegistered(life_)) return;
    UniBus::Register(life_,
                     {
                         BusHandler::Of<BusEventType::EventSocketConnected>([this](UniSocket* s) {
                             if (Mine(s)) Enter();
                         }),
                         BusHandler::Of<BusEventType::EventSocketDisconnected>([this](UniSocket* s) {
                             if (Mine(s))
                                 GameUi::Call(ui_.toast, "toast",
                                              std::string("和世界服务端断开连接，系统即将重新连接。"));
                         }),
                         BusHandler::Of<BusEventType::EventSocketReconnectFail>([this](UniSocket* s) {
                             if (Mine(s)) BackToCity(2);
                         }),
                         BusHandler::Of<BusEventType::EventSocketConnectFail>([this](UniSocket* s) {
                             if (Mine(s)) BackToCity(1);
                         }),
                         BusHandler::Of<BusEventType::EventSocketError>([this](const std::string& msg) {
                             UniHelper::log("服务器返回错误消息:", msg);
                             GameUi::Call(ui_.toast, "toast", msg);
                         }),
                     });
}

void WorldSocket::Enter() {
    MsgWorldUserEnter enter;
    enter.token = Config::Get().token;
    // A retry brings a new session id, so the world scene is filled again with the fresh reply.
    socket_->SendCallBackError(enter, life_, [this](const MsgWorldUserEnter* reply, bool error) {
        if (error || !reply) {
            // A refused entry, on a connection that stays, leaves no world to play in: the way on
            // is the city. A dropped one is entered again by the retry.
            if (socket_ && socket_->State() == SocketState::Ready) BackToCity(1);
            return;
        }
        GameUi::Call(ui_.initWorld, "initWorld", *reply);
        UniHelper::log("已登入世界服务器");
    });
}

void WorldSocket::BackToCity(float toastAfter) {
    GameUi::Call(ui_.changeScene, "changeScene", std::string("city"));
    // Nobody's node owns the timer, so the toast shows while the city loads.
    schedule_.After(toastAfter, [this, life = Owner(life_)] {
        if (life.Alive()) GameUi::Call(ui_.toast, "toast", std::string("连接世界服务端失败。"));
    });
}

}  // namespace scripts
