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

// The red dots that controllers decide for the hint controller: each is true while the area has
// something for the player to take or do now.
class Call;
bool CallHint(Call& call);      // a free summon is due
bool CampaignHint(Call& call);  // a star chest is earned and not yet opened
bool IdleHint(Call& call);      // over an hour of idle income waits, or a quick idle reward is left
bool TowerHint(Call& call);     // a sweep of the floors already climbed is left today
bool TrialHint(Call& call);     // one of the trials has a try left today
bool ArenaHint(Call& call);     // a challenge token is in the bag
bool HeroHint(Call& call);      // a line-up hero can be levelled, have a skill raised or a star added
bool WorldHint(Call& call);     // the world map is not yet visited, or the stamina is full

}  // namespace localserver
