#pragma once
// Every record and message, for code that uses many of them.

#include "records/CampaignRecords.h"
#include "records/CommerceMessages.h"
#include "records/CommerceRecords.h"
#include "records/Enums.h"
#include "records/FightMessages.h"
#include "records/LoginRecords.h"
#include "records/MessageRecords.h"
#include "records/PlayerRecords.h"
#include "records/ServerRecords.h"
#include "records/ServiceMessages.h"
#include "records/SocialMessages.h"
#include "records/SocialRecords.h"
#include "records/TemplateRecords.h"
#include "records/TuningRecords.h"
#include "records/UserMessages.h"
#include "records/WorldMessages.h"
