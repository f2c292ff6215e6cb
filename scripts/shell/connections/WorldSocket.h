#pragma once
// WorldSocket: the connection to the world server while the world map is open. It speaks the same
// protocol as the game connection, with its own session id and key, and differs from GameSocket
// in three ways: pushes pass from the first frame (no StartWorking needed), the entry reply goes
// straight to the world scene, and every failure sends the player back to the city with a toast.
//
// Connection events count only for this wrapper's own socket. Server errors are logged and
// toasted while it is registered, as GameSocket does too, so after a visit to the world map each
// server error is shown by both. It registers on the bus when it connects and stays registered
// after Disconnect; a bus Clear removes it until the next Connect.
//
// The state lives in the one WorldSocket that the composition root makes; the static members act
// on it, and without one they do nothing. Main thread only.

#include <memory>
#include <string>

#include "framework/bus/Owner.h"
#include "framework/net/Schedule.h"
#include "framework/net/UniSocket.h"
#include "records/Forward.h"
#include "shell/GameUi.h"
#include "shell/connections/SocketForwarding.h"

namespace scripts {

class WorldSocket : public SocketForwarding<WorldSocket> {
public:
    // The three must outlive this object.
    WorldSocket(Schedule& schedule, Spinner& spinner, GameUi& ui);
    // Closes the connection.
    ~WorldSocket();
    WorldSocket(const WorldSocket&) = delete;
    WorldSocket& operator=(const WorldSocket&) = delete;

    static WorldSocket* Current();

    // Closes the connection that is open, registers on the bus, and connects a new socket that lets
    // pushes through at once.
    static void Connect(const std::string& host, int port);
    // Connects to the world server of Config.server: the loopback address while Config.debugMode is
    // set, else the server's ip; its worldPort read as a decimal number. Nothing without a server.
    static void ConnectToChosenServer();
    // Closes the connection, when there is one. Called when the world scene ends and by logout.
    static void Disconnect();
    // The current connection; null before the first Connect and after Disconnect.
    static std::shared_ptr<UniSocket> socket();

    // Send and SendCallBackError forward to the current connection (SocketForwarding).

private:
    friend class SocketForwarding<WorldSocket>;

    void DoConnect(const std::string& host, int port);
    void DoDisconnect();
    void Register();
    bool Mine(const UniSocket* s) const { return s != nullptr && s == socket_.get(); }
    void Enter();
    void BackToCity(float toastAfter);
    void FailLater(Owner owner, std::function<void()> fail);

    Schedule& schedule_;
    Spinner& spinner_;
    GameUi& ui_;
    std::shared_ptr<UniSocket> socket_;
    Lifetime life_;
    WorldSocket* previous_ = nullptr;
};

}  // namespace scripts
