#pragma once
// GameSocket: the one connection to the chosen game server. It opens the connection when the
// player enters a server, sends the game entry (MsgEnter with the login token) each time a session
// id arrives, stores what the entry returns in Config, and turns connection events and the pushes
// that concern the whole game into what the player sees: toasts, dialogs, the ticker, the return
// to the login scene. It also offers four shared requests: a player's profile, a friend request,
// the red-dot check and the guarded purchase order.
//
// Pages send their other game-server messages through GameSocket::Send, or on GameSocket::socket().
// The pushes of a new connection are held until the city calls StartWorking.
//
//   GameSocket::Send(MsgGetMails{}, life, [this](const MsgGetMails& reply) { Fill(reply); });
//
// Connection events count only for this wrapper's own socket, so the world connection's drops
// never move the player here. Each server error is logged and toasted (and once more by the world
// connection while it is registered). The wrapper registers on the bus when it connects; a bus
// Clear removes it until the next Connect.
//
// The state lives in the one GameSocket that the composition root makes; the static members act
// on it, and without one they do nothing. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/bus/Owner.h"
#include "framework/net/Schedule.h"
#include "framework/net/UniSocket.h"
#include "records/Enums.h"
#include "records/Forward.h"
#include "shell/GameUi.h"
#include "shell/connections/SocketForwarding.h"

namespace engine {
class Preferences;
}

namespace scripts {

class GameSocket : public SocketForwarding<GameSocket> {
public:
    // `preferences` keeps "lastPayTime", the purchase guard. All four must outlive this object.
    GameSocket(Schedule& schedule, Spinner& spinner, engine::Preferences& preferences, GameUi& ui);
    // Closes the connection.
    ~GameSocket();
    GameSocket(const GameSocket&) = delete;
    GameSocket& operator=(const GameSocket&) = delete;

    static GameSocket* Current();

    // Closes the connection that is open (its tick, its thread and its pending requests end with
    // it), registers on the bus, and connects a new socket to the IPv4 address and port. The
    // outcome arrives on a later tick.
    static void Connect(const std::string& host, int port);
    // Connects to a server of the login reply: the loopback address while Config.debugMode is set,
    // else its ip; its port read as a decimal number.
    static void Connect(const DBServer& server);
    // Closes the connection, when there is one; no retry follows.
    static void Disconnect();
    // The current connection; null before the first Connect and after Disconnect.
    static std::shared_ptr<UniSocket> socket();
    // Lets the held pushes through, then the later ones at once (the city calls it as it starts).
    static void StartWorking();

    // Send and SendCallBackError forward to the current connection (SocketForwarding).

    // Asks for a player's profile and opens the player-info page with it.
    static void GetUserInfo(int id);
    // Asks a player for friendship; nothing is shown.
    static void AddFriend(int id);
    // Asks for the red dots of one area (HintType::全部 for all) and posts EventFuncHint with the
    // reply.
    static void CheckHint(HintType type);
    // The purchase order: refused with "暂未开放" in white mode, and with "有订单进行中,请等待上一个订单完成"
    // while an order started less than payWaitTime ago is still in progress. A priced order goes to
    // the native payment; the goods arrive later by the MsgPayed push, which clears the guard, as
    // does a failed order.
    static void Pay(int goodId);

    // Milliseconds between two purchase orders.
    std::int64_t payWaitTime = 30000;

private:
    friend class SocketForwarding<GameSocket>;

    void DoConnect(const std::string& host, int port);
    void DoDisconnect();
    void Register();
    bool Mine(const UniSocket* s) const { return s != nullptr && s == socket_.get(); }
    void Enter();
    void ForcedReturn(const std::string& dialog, bool disconnect);
    void DoPay(int goodId);
    void SetLastPayTime(std::int64_t millis);
    void FailLater(Owner owner, std::function<void()> fail);

    Schedule& schedule_;
    Spinner& spinner_;
    engine::Preferences& preferences_;
    GameUi& ui_;
    std::shared_ptr<UniSocket> socket_;
    Lifetime life_;
    GameSocket* previous_ = nullptr;
};

}  // namespace scripts
