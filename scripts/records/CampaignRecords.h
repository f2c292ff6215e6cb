#pragma once
// Design tables of the campaign, tasks, achievements, mail templates, world elements and rewards.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// A campaign map (chapter).
struct DBMap {
    int id{};
    int number{};  // from 1
    Text name;
    Text imgName;  // the battlefield background of its fights and of the idle battle
    int nextId{};
    Ref<DBMap> nextData;
    int money{};
    int exp{};
    int heroExp{};
    Text itemIds;
    Refs<DBItem> itemList;
    Text monsterIds;
    Refs<DBRole> monsterList;
    int monsterLevel{};
    int state{};
};
VELKOR_RECORD(DBMap, id, number, name, imgName, nextId, nextData, money, exp, heroExp, itemIds, itemList,
              monsterIds, monsterList, monsterLevel, state)

// A campaign round (stage).
struct DBRound {
    int id{};
    int mapNumber{};  // the DBMap.number it belongs to
    int number{};     // its place on the map, 1 to 12
    Text name;
    int hard{};
    int power{};  // recommended fight power
    int lockRoundId{};
    Ref<DBRound> lockRoundData;
    int lockLevel{};
    Text fristItemIds;
    Refs<DBItem> fristItemList;  // first-clear rewards
    Text itemIds;
    Refs<DBItem> itemList;  // normal drops
    int monsterLevel{};
    Text monsterIds;
    Refs<DBRole> monsterList;
};
VELKOR_RECORD(DBRound, id, mapNumber, number, name, hard, power, lockRoundId, lockRoundData, lockLevel,
              fristItemIds, fristItemList, itemIds, itemList, monsterLevel, monsterIds, monsterList)

// A floor of the tower.
struct DBTower {
    int id{};
    int level{};  // the floor number, from 1
    Text fristItemIds;
    Refs<DBItem> fristItemList;  // first-clear rewards
    Text itemIds;
    Refs<DBItem> itemList;
    int monsterLevel{};
    Text monsterIds;
    Refs<DBRole> monsterList;  // the floor's enemies
};
VELKOR_RECORD(DBTower, id, level, fristItemIds, fristItemList, itemIds, itemList, monsterLevel, monsterIds,
              monsterList)

// One line of a round's story.
struct DBStory {
    int id{};
    int mapNumber{};
    int roundNumber{};
    int orderId{};
    int showType{};  // 0 a spoken line with portrait, 1 a narration line
    int showTime{};  // 2 on entering the round, before the battlefield; 0 when the fight starts; 1 after a
                     // win
    int pos{};       // 0: the speaker stands left; otherwise right
    int speaker{};   // index into the story page's speaker names; 1 is the player
    Text content;
};
VELKOR_RECORD(DBStory, id, mapNumber, roundNumber, orderId, showType, showTime, pos, speaker, content)

// A daily task or the main task.
struct DBTask {
    int id{};
    int kind{};
    Text name;
    int orderId{};
    int type{};  // a TaskType; its member name is the name of the DBUserTask counter
    int targetId{};
    int count{};  // the target
    Text itemIds;
    Refs<DBItem> itemList;  // rewards
    int activeValue{};      // activity points per unit of progress
};
VELKOR_RECORD(DBTask, id, kind, name, orderId, type, targetId, count, itemIds, itemList, activeValue)

// An achievement.
struct DBAchievement {
    int id{};
    Text name;
    int orderId{};
    int type{};   // a TaskType; its member name is the name of the lifetime counter
    int count{};  // the target
    Text itemIds;
    Refs<DBItem> itemList;  // rewards
    int state{};
};
VELKOR_RECORD(DBAchievement, id, name, orderId, type, count, itemIds, itemList, state)

// A mail template attached to goods or settings.
struct DBMail {
    int id{};
    int kind{};
    int sendDay{};
    int sendLevel{};
    Text name;
    Text content;
    Text itemIds;
    Refs<DBItem> itemList;  // the attachments
    int state{};
};
VELKOR_RECORD(DBMail, id, kind, sendDay, sendLevel, name, content, itemIds, itemList, state)

// The template of a world-map event.
struct DBWorldElement {
    int id{};
    int kind{};
    Text name;  // the dialog's title
    Text content;
    // Two lines split by "\n": "take label/toast when rewarded/toast when not", then the cancel label
    Text options;
    Text itemIds;
    Refs<DBItem> itemList;  // the possible rewards
    int needPower{};        // world stamina the event costs
    Text fileName;          // picture under "pages/MapWorld/res/"
    double rewardRate{};    // chance in percent that taking it yields the reward
};
VELKOR_RECORD(DBWorldElement, id, kind, name, content, options, itemIds, itemList, needPower, fileName,
              rewardRate)

// A reward tier of the spending, top-up, seven-day and first-purchase rewards.
struct DBReward {
    int id{};
    int kind{};
    int orderId{};
    int value{};  // the threshold: ingots spent, amount topped up, or the day number
    Text itemIds;
    Refs<DBItem> itemList;
};
VELKOR_RECORD(DBReward, id, kind, orderId, value, itemIds, itemList)

// A row of the growth fund.
struct DBRewardFund {
    int id{};
    int kind{};  // 0 the free reward of the level, 1 the reward for fund buyers
    Text name;
    int level{};    // lord level at which it can be claimed
    int diamond{};  // ingots it gives
};
VELKOR_RECORD(DBRewardFund, id, kind, name, level, diamond)

// A reward for time online today.
struct DBRewardOnLine {
    int id{};
    Text name;  // the label of the row's time
    int orderId{};
    int time{};  // seconds online needed
    Text itemIds;
    Refs<DBItem> itemList;
};
VELKOR_RECORD(DBRewardOnLine, id, name, orderId, time, itemIds, itemList)

// A day of the sign-in calendar.
struct DBRewardSign {
    int id{};
    int day{};  // the day of the month; for a cumulative entry, the number of signed days
    Text itemIds;
    Refs<DBItem> itemList;
    int addSign{};    // 0 a daily entry, 1 a cumulative entry
    int vipDouble{};  // above 0: the VIP level from which the reward is doubled
};
VELKOR_RECORD(DBRewardSign, id, day, itemIds, itemList, addSign, vipDouble)

// A star-count reward of a campaign map.
struct DBRewardStar {
    int id{};
    int hard{};  // difficulty 0, 1 or 2
    int map{};   // map number
    int star{};  // stars needed on that map and difficulty: 12, 24 or 36
    Text itemIds;
    Refs<DBItem> itemList;
};
VELKOR_RECORD(DBRewardStar, id, hard, map, star, itemIds, itemList)

// An arena reward band.
struct DBRewardTop {
    int id{};
    int kind{};
    int start{};  // the band's first rank
    int end{};    // the band's last rank, inclusive
    Text rewardItemIds;
    Refs<DBItem> rewardItemList;
};
VELKOR_RECORD(DBRewardTop, id, kind, start, end, rewardItemIds, rewardItemList)

}  // namespace scripts
