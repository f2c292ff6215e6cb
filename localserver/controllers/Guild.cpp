// Controller "guild".

#include "localserver/Handlers.h"
#include "localserver/controllers/Controllers.h"

namespace localserver {

void AddGuildHandlers(Handlers& handlers) {
    (void)handlers;
}

}  // namespace localserver
