/*
 * Holds the game-server socket and turns its bus events and pushes into UI calls and Config
 * changes. Static calls act on the instance in `current`. DoConnect drops the old socket,
 * registers the handlers and opens a new one; the connected event then leads to Enter, which sends
 * the token and stores the reply in Config before the city or the creation page opens.
 * ForcedReturn runs the other way, clearing the token and the bus before the login scene returns.
 * Delayed callbacks check life_ before they touch the object.
 */
#include "shell/connections/GameSocket.h"

#include <charconv>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/NativeSDK.h"

namespace scripts {

namespace {

// Not owned. The constructor puts the new instance here and remembers the one before it, and the
// destructor hands the place back, so instances nest like a stack.
GameSocket* current = nullptr;

constexpr const char* kLastPayTime = "lastPayTime";
constexpr const char* kLoopback = "127.0.0.1";

// The whole text must be a number. Empty text, "12x" or a value too large for 64 bits gives 0,
// which DoPay treats as no order in progress.
std::int64_t ReadMillis(const std::string& text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Follows the same rule: "8080" gives 8080, while " 8080" or "8080a" gives 0.
int ReadPort(std::string_view text) {
    int port = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    return ec == std::errc() && end == text.data() + text.size() ? port : 0;
}

}  // namespace

GameSocket::GameSocket(Schedule& schedule, Spinner& spinner, engine::Preferences& preferences, GameUi& ui)
    : schedule_(schedule), spinner_(spinner), preferences_(preferences), ui_(ui), previous_(current) {
    current = this;
}

GameSocket::~GameSocket() {
    DoDisconnect();
    // From here on, callbacks still waiting in the schedule find the owner dead and skip their
    // work, which would otherwise use a destroyed object.
    life_.End();
    // An instance that is no longer the newest leaves the pointer alone.
    if (current == this) current = previous_;
}

GameSocket* GameSocket::Current() {
    return current;
}

void GameSocket::Connect(const std::string& host, int port) {
    if (current != nullptr) current->DoConnect(host, port);
}

void GameSocket::Connect(const DBServer& server) {
    Connect(Config::Get().debugMode ? std::string(kLoopback) : server.ip.str(), ReadPort(server.port));
}

void GameSocket::Disconnect() {
    if (current != nullptr) current->DoDisconnect();
}

// Returns a shared pointer by value, so the socket stays alive while the caller uses it, even if a
// disconnect happens meanwhile.
std::shared_ptr<UniSocket> GameSocket::socket() {
    return current != nullptr ? current->socket_ : nullptr;
}

void GameSocket::StartWorking() {
    if (std::shared_ptr<UniSocket> s = socket()) s->StartWorking();
}

void GameSocket::DoConnect(const std::string& host, int port) {
    // The old connection would otherwise keep its tick, its thread and its retry alive beside the
    // new one, and its events would no longer be recognised as ours.
    DoDisconnect();
    // The handlers must be on the bus before the socket can report an outcome. After a bus Clear
    // this is also what brings them back.
    Register();
    // The member is set before connect is called, because Mine compares event senders with it.
    socket_ = UniSocket::Create(schedule_, spinner_);
    socket_->connect(host, port);
}

void GameSocket::DoDisconnect() {
    if (!socket_) return;
    // The member is null before Disconnect runs, so an event posted during the call fails the Mine
    // test and shows no toast, and a nested DoDisconnect returns at once. The local pointer keeps
    // the socket alive until the call ends.
    std::shared_ptr<UniSocket> s = std::move(socket_);
    s->Disconnect();
}

// Puts the failure on the schedule instead of running it inside the caller's own call. By then
// both this object and the requester must still be alive, or the failure is dropped.
void GameSocket::FailLater(Owner owner, std::function<void()> fail) {
    schedule_.After(0, [life = Owner(life_), owner = std::move(owner), fail = std::move(fail)] {
        if (life.Alive() && owner.Alive()) fail();
    });
}

void GameSocket::Register() {
    // A reconnect finds the handlers already present; adding them again would show each toast
    // twice.
    if (UniBus::IsRegistered(life_)) return;
    // The handlers copy this lambda, since the local one is gone by the time an event arrives.
    auto toast = [this](const std::string& text) { GameUi::Call(ui_.toast, "toast", text); };
    UniBus::Register(
        life_, {
                   BusHandler::Of<BusEventType::EventSocketConnected>([this](UniSocket* s) {
                       // The bus carries events of other sockets too, so each connection handler
                       // first checks the sender.
                       if (Mine(s)) Enter();
                   }),
                   BusHandler::Of<BusEventType::EventSocketDisconnected>([this, toast](UniSocket* s) {
                       if (Mine(s)) toast("已经和服务端断开连接，系统即将重新连接。");
                   }),
                   BusHandler::Of<BusEventType::EventSocketReconnectFail>([this](UniSocket* s) {
                       // The socket is not closed here; it stays in the member until the next
                       // DoConnect or DoDisconnect drops it.
                       if (Mine(s)) ForcedReturn("服务器连接失败，请稍后重新登录。", false);
                   }),
                   // The socket has already lowered the spinner that it raised for the connect.
                   BusHandler::Of<BusEventType::EventSocketConnectFail>([this, toast](UniSocket* s) {
                       if (Mine(s)) toast("服务器连接失败。");
                   }),
                   BusHandler::Of<BusEventType::EventSocketError>([toast](const std::string& msg) {
                       UniHelper::log("服务器返回错误消息:", msg);
                       toast(msg);
                   }),
                   BusHandler::Of<MsgChat>([this](const MsgChat& chat) {
                       if (chat.kind == 1 && !ui_.PageOpen("PageCall"))
                           GameUi::Call(ui_.showNotice, "showNotice", chat.content.str());
                   }),
                   BusHandler::Of<MsgKickOutGuild>([toast](const MsgKickOutGuild&) {
                       toast("您已经被请离了联盟。");
                       // The shared record is changed in place, so other holders of the same
                       // record see the new id without a fresh entry. There may be no record yet,
                       // hence the test.
                       if (Ref<DBUser> me = Config::Get().me) me->guildId = 0;
                   }),
                   BusHandler::Of<MsgDeleteGuild>([toast](const MsgDeleteGuild&) {
                       toast("您所在的联盟已经解散。");
                       if (Ref<DBUser> me = Config::Get().me) me->guildId = 0;
                   }),
                   BusHandler::Of<MsgJoinGuild>([toast](const MsgJoinGuild& join) {
                       toast("您已加入了联盟" + join.name.str() + "。");
                       if (Ref<DBUser> me = Config::Get().me) me->guildId = join.guildId;
                   }),
                   BusHandler::Of<MsgOtherLogin>([this](const MsgOtherLogin&) {
                       ForcedReturn("系统检测到您的帐号在别处登录，如果不是本人操作,请立即修改登录密码。",
                                    true);
                   }),
                   BusHandler::Of<MsgSysUpgrade>(
                       [this](const MsgSysUpgrade& upgrade) { ForcedReturn(upgrade.text.str(), true); }),
                   BusHandler::Of<MsgShowDirectGift>([this](const MsgShowDirectGift& offer) {
                       UniHelper::log("接收定向礼包消息");
                       // The offer is copied into the callback, because the pushed message is only
                       // borrowed here and the dialog variant opens three seconds later.
                       schedule_.After(offer.showDialog ? 3.0f : 0.0f, [this, life = Owner(life_), offer] {
                           if (life.Alive()) GameUi::Call(ui_.openDirectGift, "openDirectGift", offer);
                       });
                   }),
                   BusHandler::Of<MsgPayed>([this, toast](const MsgPayed& payed) {
                       // Storing 0 ends the wait: the next order compares the current time with 0
                       // and passes at once.
                       SetLastPayTime(0);
                       toast("购买的" + (payed.goods ? payed.goods->name.str() : std::string()) + "已领取。");
                       if (payed.user) GameUi::Call(ui_.updateMyInfo, "updateMyInfo", payed.user);
                       if (!payed.items.empty()) GameUi::Call(ui_.openGetItems, "openGetItems", payed.items);
                   }),
                   BusHandler::Of<MsgAccountBlack>([this](const MsgAccountBlack&) {
                       GameUi::Call(ui_.logout, "logout");
                       schedule_.After(3, [this, life = Owner(life_)] {
                           if (life.Alive())
                               GameUi::Call(
                                   ui_.showDialog, "showDialog",
                                   std::string("你的账号已经被系统列入黑名单，如有疑问请联系官方客服咨询。"));
                       });
                   }),
                   BusHandler::Of<MsgReset>([toast](const MsgReset&) { toast("系统已重置每日数据。"); }),
               });
}

void GameSocket::Enter() {
    UniHelper::log("EventSocketConnected");
    MsgEnter enter;
    enter.token = Config::Get().token;
    // Every new connection starts with a session id, so a reconnect in the city enters again: the
    // player record and the tuning are refreshed, and EventEnterCity finds no login scene to move.
    socket_->Send(enter, life_, [this](const MsgEnter& reply) {
        if (!reply.user) {
            // The server's fault, handled: the player keeps what they had and may enter again.
            engine::Log::Warn("进入游戏的回复没有玩家");
            return;
        }
        UniHelper::log(reply.user->id, "已登入服务器");
        // Config is brought up to date before any page opens or the event is posted, so whoever
        // reacts reads the new player and tuning.
        Config& config = Config::Get();
        config.me = reply.user;
        config.setup = reply.setup;
        config.setupTrial = reply.setupTrial;
        config.setupEquip = reply.setupEquip;
        config.setupFight = reply.setupFight;
        config.setupHero = reply.setupHero;
        config.setupActivity = reply.setupActivity;
        // State 1 sends the player to the creation page, and no city event is posted on that path.
        if (reply.user->state == 1) {
            GameUi::Call(ui_.openCreate, "openCreate");
        } else {
            UniBus::Post<BusEventType::EventEnterCity>(false);
        }
    });
}

// Ends the session in stages: token and bus at once, the login scene after 0.5 s and the dialog
// after 3 s. That leaves 2.5 s for the scene to change, so the dialog is not opened in the scene
// being left.
void GameSocket::ForcedReturn(const std::string& dialog, bool disconnect) {
    Config::Get().token.clear();
    // This object's own handlers go as well, before the disconnect below, so the player sees only
    // the dialog and no reconnect toast.
    UniBus::Clear();
    if (disconnect) DoDisconnect();
    // Timers of nobody's node: they outlive the scene change, so the dialog shows in the login scene.
    schedule_.After(0.5f, [this, life = Owner(life_)] {
        if (life.Alive()) GameUi::Call(ui_.changeScene, "changeScene", std::string("login"));
    });
    // The text is captured by value, as the parameter is a reference that may end long before the
    // timer fires.
    schedule_.After(3, [this, life = Owner(life_), dialog] {
        if (life.Alive()) GameUi::Call(ui_.showDialog, "showDialog", dialog);
    });
}

void GameSocket::GetUserInfo(int id) {
    GameSocket* g = current;
    if (g == nullptr) return;
    // The callback keeps a raw pointer, so life_ goes along as the owner to tie the reply to this
    // object's lifetime.
    Send(MsgGetUserInfo{.userId = id}, g->life_, [g](const MsgGetUserInfo& reply) {
        GameUi::Call(g->ui_.openUserInfo, "openUserInfo", reply.user, reply.heros);
    });
}

void GameSocket::AddFriend(int id) {
    Send(MsgRequestFriend{.targetId = id});
}

void GameSocket::CheckHint(HintType type) {
    GameSocket* g = current;
    if (g == nullptr) return;
    // The city polls every few seconds; a poll that falls between a reconnect and its session id
    // cannot go out and is left to the next one.
    if (auto s = socket(); s && s->State() == SocketState::AwaitingSessionId) return;
    // The reply goes to the bus, not to a caller, so any page that listens updates itself and the
    // sender needs no knowledge of it.
    Send(MsgCheckHint{.type = static_cast<int>(type)}, g->life_,
         [](const MsgCheckHint& reply) { UniBus::Post<BusEventType::EventFuncHint>(reply); });
}

void GameSocket::Pay(int goodId) {
    if (current != nullptr) current->DoPay(goodId);
}

void GameSocket::SetLastPayTime(std::int64_t millis) {
    // The time is kept in the preferences and not in a member, so the guard outlasts this object.
    preferences_.SetString(kLastPayTime, std::to_string(millis));
}

void GameSocket::DoPay(int goodId) {
    if (Config::Get().whiteMode) {
        GameUi::Call(ui_.toast, "toast", std::string("暂未开放"));
        return;
    }
    const std::int64_t last = ReadMillis(preferences_.GetString(kLastPayTime, "0"));
    const std::int64_t now = UniHelper::TimeStamp();
    // With the default wait of 30000, an order at 1000000 blocks one at 1020000, as 20000 is less,
    // and admits one at 1030000, where the difference is exactly 30000.
    if (now - last < payWaitTime) {
        GameUi::Call(ui_.toast, "toast", std::string("有订单进行中,请等待上一个订单完成"));
        return;
    }
    // Written before the request leaves, so a second tap during the wait for the reply is already
    // refused.
    SetLastPayTime(now);
    // This variant also reports errors to the callback, which is why the reply comes as a pointer
    // that may be null.
    SendCallBackError(MsgPay{.goodsId = goodId}, life_, [this](const MsgPay* reply, bool error) {
        // The server's text has already been toasted through EventSocketError.
        if (error) {
            SetLastPayTime(0);
            return;
        }
        // Without a priced order there is nothing to hand to the native payment. The guard stays
        // set on this path until a MsgPayed push clears it or the wait runs out.
        if (reply == nullptr || !reply->order || reply->order->price <= 0) return;
        const DBUserPayRecord& order = *reply->order;
        try {
            NativeSDK::Pay(std::to_string(order.goodsId), order.goodsName.str(), 1, order.price, order.id);
        } catch (...) {
            // No payment started, so no order is in progress.
            SetLastPayTime(0);
            // Only the guard is undone here; the exception travels on, so the failure is not
            // swallowed.
            throw;
        }
    });
}

}  // namespace scripts
