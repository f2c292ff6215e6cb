#pragma once
// The kinds of events that cross pages on the bus, with the parameters that each one carries.
// A receiver of a kind is called with exactly these parameters, and a poster must give them, so a
// mismatch is a compile error. Records travel as shared references, messages by reference, and
// byte counts as floats.
//
// Value 0 is never delivered; the kinds that nobody posts are kept so that values stay stable.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>

#include "records/Forward.h"
#include "records/Types.h"

namespace scripts {

class UniSocket;
class Role;                  // a fighter on the battlefield
enum class UIMode : int;     // how the city hub lays out its controls, set by the fight map
enum class UpdateMsg : int;  // the updater's state

// X(value, member, parameter types...)
#define VELKOR_BUS_EVENTS(X)                    \
    X(0, EventEnterGameServer)                  \
    X(1, EventUpdateMyInfo)                     \
    X(2, EventSetHeroEquip, Ref<DBUserEquip>)   \
    X(3, EventQuitFight)                        \
    X(4, EventStrongEquip, Ref<DBUserEquip>)    \
    X(5, EventSplitEquip, Ref<DBUserEquip>)     \
    X(6, EventOutEquip)                         \
    X(7, EventTeamChanged)                      \
    X(8, EventSocketDisconnected, UniSocket*)   \
    X(9, EventSocketConnected, UniSocket*)      \
    X(10, EventSocketReconnectFail, UniSocket*) \
    X(11, EventSocketError, std::string)        \
    X(12, EventChatUser, Ref<DBUser>, bool)     \
    X(13, EventUpdateInfo, UpdateMsg)           \
    X(14, EventUpdateProgress, float, float)    \
    X(15, EventHeroDamage, float, Role*)        \
    X(16, EventRoleDie, Role*)                  \
    X(17, EventOnChat)                          \
    X(18, EventSocketNotify)                    \
    X(19, EventDropItem, Role*)                 \
    X(20, EventWorldBossInfo)                   \
    X(21, EventWorldBossDie)                    \
    X(22, EventFuncHint, const MsgCheckHint&)   \
    X(23, EventAddGuildRequest)                 \
    X(24, EventDelGuildRequest)                 \
    X(25, EventGuildMsg)                        \
    X(26, EventJoinGuild)                       \
    X(27, EventKickOutGuild)                    \
    X(28, EventUpdateLockInfo)                  \
    X(29, EventUseItem)                         \
    X(30, EventCurrentVersion, float, float)    \
    X(31, EventEnterCity, bool)                 \
    X(32, EventClickItemHero, Ref<DBUserHero>)  \
    X(33, EventHideHeroGet)                     \
    X(34, EventEndFight, bool)                  \
    X(35, EventGuideClicked, std::string)       \
    X(36, EventUpdateApkProgress, float, float) \
    X(37, EventQuitWorld)                       \
    X(38, EventShowCity)                        \
    X(39, EventChangeUIMode, UIMode)            \
    X(40, EventSocketConnectFail, UniSocket*)   \
    X(41, EventShowGuide)                       \
    X(42, EventOnLogined, const MsgLogin&)      \
    X(43, EventReloadFriend)                    \
    X(44, EventBossPowerChanged, Role*)         \
    X(45, EventEnterWorldServer)                \
    X(46, EventOnLoginFail)

enum class BusEventType : std::int32_t {
#define VELKOR_BUS_ENUM(value, member, ...) member = value,
    VELKOR_BUS_EVENTS(VELKOR_BUS_ENUM)
#undef VELKOR_BUS_ENUM
};

inline constexpr int kBusEventTypeCount = 47;

// The member's name, such as "EventSocketError"; empty for a value outside the list.
std::string_view BusEventName(BusEventType type);

// What a kind carries: `Tuple` holds the parameters as posted, and `Handler` is what receives them.
template <BusEventType K>
struct BusEventParams;

namespace detail {
template <class Tuple>
struct BusHandlerOf;
template <class... P>
struct BusHandlerOf<std::tuple<P...>> {
    using type = std::function<void(const P&...)>;
};
}  // namespace detail

#define VELKOR_BUS_PARAMS(value, member, ...)                       \
    template <>                                                     \
    struct BusEventParams<BusEventType::member> {                   \
        using Tuple = std::tuple<__VA_ARGS__>;                      \
        using Handler = typename detail::BusHandlerOf<Tuple>::type; \
    };
VELKOR_BUS_EVENTS(VELKOR_BUS_PARAMS)
#undef VELKOR_BUS_PARAMS

}  // namespace scripts
