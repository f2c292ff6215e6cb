#pragma once
// One function per controller file, each adding that controller's handlers.

namespace localserver {

class Handlers;

void AddUserHandlers(Handlers& handlers);
void AddHintHandlers(Handlers& handlers);
void AddWorldHandlers(Handlers& handlers);
void AddTaskHandlers(Handlers& handlers);
void AddFriendHandlers(Handlers& handlers);
void AddGmHandlers(Handlers& handlers);

}  // namespace localserver
