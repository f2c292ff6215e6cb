// Controller "pay".

#include "localserver/Handlers.h"
#include "localserver/controllers/Controllers.h"

namespace localserver {

void AddPayHandlers(Handlers& handlers) {
    (void)handlers;
}

}  // namespace localserver
