// Controller "shop".

#include "localserver/Handlers.h"
#include "localserver/controllers/Controllers.h"

namespace localserver {

void AddShopHandlers(Handlers& handlers) {
    (void)handlers;
}

}  // namespace localserver
