// Controller "trial".

#include "localserver/Handlers.h"
#include "localserver/controllers/Controllers.h"

namespace localserver {

void AddTrialHandlers(Handlers& handlers) {
    (void)handlers;
}

}  // namespace localserver
