#include "localserver/controllers/Controllers.h"

#include "localserver/Handlers.h"

namespace localserver {

void AddAllHandlers(Handlers& handlers) {
    AddUserHandlers(handlers);
    AddHintHandlers(handlers);
    AddWorldHandlers(handlers);
}

}  // namespace localserver
