// Controller "mail".

#include "localserver/Handlers.h"
#include "localserver/controllers/Controllers.h"

namespace localserver {

void AddMailHandlers(Handlers& handlers) {
    (void)handlers;
}

}  // namespace localserver
