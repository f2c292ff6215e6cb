// Controller "prop".

#include "localserver/Handlers.h"
#include "localserver/controllers/Controllers.h"

namespace localserver {

void AddPropHandlers(Handlers& handlers) {
    (void)handlers;
}

}  // namespace localserver
