#include "localserver/BattleRecords.h"

#include "records/Reflect.h"

namespace localserver {

VELKOR_DEFINE_RECORDS(BattleRecords, SavedBattle, SharedBattle)

}  // namespace localserver
