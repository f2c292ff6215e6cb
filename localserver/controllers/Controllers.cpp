#include "localserver/controllers/Controllers.h"

#include "localserver/Handlers.h"

namespace localserver {

void AddAllHandlers(Handlers& handlers) {
    AddUserHandlers(handlers);
    AddHintHandlers(handlers);
    AddWorldHandlers(handlers);
    AddTaskHandlers(handlers);
    AddFriendHandlers(handlers);
    AddGmHandlers(handlers);
}

}  // namespace localserver
