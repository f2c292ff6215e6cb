// Controller "fight".

#include "localserver/Handlers.h"
#include "localserver/controllers/Controllers.h"

namespace localserver {

void AddFightHandlers(Handlers& handlers) {
    (void)handlers;
}

}  // namespace localserver
