#include "records/TemplateRecords.h"

#include "records/Reflect.h"

namespace scripts {

// These tables refer only to each other, even circularly: DBProp to DBItem and back.
VELKOR_DEFINE_RECORDS(TemplateRecords, DBRole, DBRoleYoke, DBSkill, DBSkillBuff, DBEquip, DBEquipSuit, DBProp,
                      DBItem, DBCall)

}  // namespace scripts
