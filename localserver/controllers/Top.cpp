// Controller "top".

#include "localserver/Handlers.h"
#include "localserver/controllers/Controllers.h"

namespace localserver {

void AddTopHandlers(Handlers& handlers) {
    (void)handlers;
}

}  // namespace localserver
