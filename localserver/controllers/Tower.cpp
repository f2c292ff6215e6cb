// Controller "tower".

#include "localserver/Handlers.h"
#include "localserver/controllers/Controllers.h"

namespace localserver {

void AddTowerHandlers(Handlers& handlers) {
    (void)handlers;
}

}  // namespace localserver
