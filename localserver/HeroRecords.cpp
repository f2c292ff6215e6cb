/*
 * Defines in one place the record support for the structs the header declares.
 */
#include "localserver/HeroRecords.h"

#include "records/Reflect.h"

namespace localserver {

VELKOR_DEFINE_RECORDS(HeroRecords, SavedHeroes, SharedHero, VeteranHero, VeteranHeroes, RoleTable, SkillTable,
                      YokeTable, EquipSeed, EquipTable, CallTable)

}  // namespace localserver
