/*
 * Groups the eight tuning records under one VELKOR_DEFINE_RECORDS name, including headers for the
 * records they link to.
 */
#include "records/TuningRecords.h"

#include "records/CampaignRecords.h"
#include "records/Reflect.h"
#include "records/TemplateRecords.h"

namespace scripts {

VELKOR_DEFINE_RECORDS(TuningRecords, DBSetup, DBSetupFight, DBSetupHero, DBSetupEquip, DBSetupTrial,
                      DBSetupActivity, DBSetupGuild, DBSetupWorld)

}  // namespace scripts
