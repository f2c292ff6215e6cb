/*
 * Fills one handler table by passing it to each controller's adder in turn, so a new controller
 * needs its own call here as well as its declaration in the header before its handlers are in the
 * table.
 */
#include "localserver/controllers/Controllers.h"

#include "localserver/Handlers.h"

namespace localserver {

void AddAllHandlers(Handlers& handlers) {
    AddUserHandlers(handlers);
    AddHintHandlers(handlers);
    AddWorldHandlers(handlers);
    AddTaskHandlers(handlers);
    AddFriendHandlers(handlers);
    AddGmHandlers(handlers);
    AddFightHandlers(handlers);
    AddTowerHandlers(handlers);
    AddTrialHandlers(handlers);
    AddHeroHandlers(handlers);
    AddEquipHandlers(handlers);
    AddPropHandlers(handlers);
    AddCallHandlers(handlers);
    AddActivityHandlers(handlers);
    AddShopHandlers(handlers);
    AddPayHandlers(handlers);
    AddPvpHandlers(handlers);
    AddTopHandlers(handlers);
    AddMailHandlers(handlers);
    AddGuildHandlers(handlers);
}

}  // namespace localserver
