#include "localserver/HeroRecords.h"

#include "records/Reflect.h"

namespace localserver {

VELKOR_DEFINE_RECORDS(HeroRecords, SavedHeroes, SharedHero, RoleTable, SkillTable, YokeTable, EquipSeed,
                      EquipTable, CallTable)

}  // namespace localserver
