/*
 * Defines the record support for the records declared in the header; the list must name each one.
 */
#include "localserver/ServerRecords.h"

#include "records/Reflect.h"

namespace localserver {

VELKOR_DEFINE_RECORDS(ServerRecords, SavedAccount, SavedPlayer, SaveFile, SetupTable, ServerTable,
                      ServerRules, VeteranTable, MainTaskTable, PropTable, GiftCodeTable, StoryTable)

}  // namespace localserver
