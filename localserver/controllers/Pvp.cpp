// Controller "pvp".

#include "localserver/Handlers.h"
#include "localserver/controllers/Controllers.h"

namespace localserver {

void AddPvpHandlers(Handlers& handlers) {
    (void)handlers;
}

}  // namespace localserver
