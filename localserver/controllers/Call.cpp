// Controller "call".

#include "localserver/Handlers.h"
#include "localserver/controllers/Controllers.h"

namespace localserver {

void AddCallHandlers(Handlers& handlers) {
    (void)handlers;
}

}  // namespace localserver
