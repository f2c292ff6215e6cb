// Controller "activity".

#include "localserver/Handlers.h"
#include "localserver/controllers/Controllers.h"

namespace localserver {

void AddActivityHandlers(Handlers& handlers) {
    (void)handlers;
}

}  // namespace localserver
