// Controller "hero".

#include "localserver/Handlers.h"
#include "localserver/controllers/Controllers.h"

namespace localserver {

void AddHeroHandlers(Handlers& handlers) {
    (void)handlers;
}

}  // namespace localserver
