#pragma once
// What the activity, task, shop and pay controllers share: the player's commerce section rolled to
// the current day, the periods of purchase limits, the comma lists of DBUserActivity, currency
// spending, the crediting of orders, the red dots of their areas and the directed-gift offer.
//
// Everything here changes the player in place inside one call; a refusal afterwards undoes it.

#include <cstdint>
#include <string>
#include <string_view>

#include "localserver/ServerRecords.h"

namespace localserver {

class Call;
class Hub;

inline constexpr std::int64_t kDayMillis = 24LL * 3600 * 1000;

// Day number (whole days since 1970, UTC) of a time in milliseconds.
int DayOf(std::int64_t millis);
// The period key of a purchase-limit kind (0 day, 1 week from Monday, 2 month) at a time; any other
// kind has one period for ever.
int PeriodOf(int limitKind, std::int64_t millis);
int DayOfMonth(std::int64_t millis);
int DaysInMonth(std::int64_t millis);

// The player's commerce section. On the first call of a day it carries out the day's turn: the cards'
// and hero gifts' daily rewards by mail for each day that passed, and the reset of the daily state (a new
// month also clears the sign-in). Creates the section when missing.
SavedCommerce& Commerce(Call& call);

// The comma int list of a DBUserActivity text field, and adding one entry to it.
List<int> IntList(const Text& text);
bool Contains(const Text& text, int value);
void Append(Text& text, const std::string& entry);

// The novice tasks' day: days since the role was created, the day of creation being day 1, at most 5.
int NoviceDay(Call& call);
// Whether the novice task `id` is marked claimed (-1) in a 新手任务信息 map.
bool NoviceClaimed(const Text& map, int id);

// Progress of a task type today: the growth of its counter since the day began.
int DailyProgress(Call& call, int type);
// The counters as a DBUserTask; `daily` gives today's growth, otherwise the lifetime values. The
// three alliance counters are written under the record's own names 联盟boss, 加入联盟 and 联盟签到次数.
Ref<scripts::DBUserTask> TaskRecord(Call& call, bool daily);
// The activity points of today: progress (up to the target) times the points of every daily task.
int ActivePoints(Call& call);

// Takes `amount` of a shop currency (DBShopGoods.moneyKind 0, 1, 2, 3 or 5); false, changing nothing,
// when the balance falls short. Spent ingots count towards the spending activity.
bool Spend(Call& call, int moneyKind, std::int64_t amount);
std::int64_t Balance(Call& call, int moneyKind);

// How often the goods was bought in the current period of its limit kind (or ever, `ever`).
int Bought(const SavedCommerce& c, int goodsId, int limitKind, std::int64_t now, bool ever);
// One DBUserAction (value = goods id) per purchase of the listed goods in their current periods.
Refs<scripts::DBUserAction> PurchaseActions(Call& call, const List<int>& goodsIds, bool ever);

// Why the goods cannot be ordered now, or "" when it can.
std::string OrderRefusal(Call& call, const scripts::DBPayGoods& goods);
// Credits an open order once: the payment total and VIP level, the activity counts, the goods' own
// state, the items; then MsgPayed is pushed to the player.
void Credit(Call& call, SavedOrder& order, const scripts::DBPayGoods& goods);

// The red dots of the commerce areas: of one activity module (lit while it has a reward to claim now;
// the purchase-only modules have none), and of the whole activities area.
bool ModuleHint(Call& call, std::string_view module);
bool ActivityHint(Call& call);
bool TaskHint(Call& call);
bool VipHint(Call& call);
bool FirstPayRemind(Call& call);  // paid, reward not yet taken
bool FirstPayHidden(Call& call);  // the reward is taken

// Offers the directed gift when enough fights were fought since the last offer, none is running and
// the basic tutorial is over; pushes MsgShowDirectGift.
void OfferDirectGift(Call& call);

// Pushes MsgReset to every player in the game at each midnight of the server's clock.
void StartDayTurn(Hub& hub);

}  // namespace localserver
