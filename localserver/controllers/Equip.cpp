// Controller "equip".

#include "localserver/Handlers.h"
#include "localserver/controllers/Controllers.h"

namespace localserver {

void AddEquipHandlers(Handlers& handlers) {
    (void)handlers;
}

}  // namespace localserver
