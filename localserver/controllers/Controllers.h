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
void AddFightHandlers(Handlers& handlers);
void AddTowerHandlers(Handlers& handlers);
void AddTrialHandlers(Handlers& handlers);
void AddHeroHandlers(Handlers& handlers);
void AddEquipHandlers(Handlers& handlers);
void AddPropHandlers(Handlers& handlers);
void AddCallHandlers(Handlers& handlers);
void AddActivityHandlers(Handlers& handlers);
void AddShopHandlers(Handlers& handlers);
void AddPayHandlers(Handlers& handlers);
void AddPvpHandlers(Handlers& handlers);
void AddTopHandlers(Handlers& handlers);
void AddMailHandlers(Handlers& handlers);
void AddGuildHandlers(Handlers& handlers);

}  // namespace localserver
