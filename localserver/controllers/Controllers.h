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

// Red dots of the fight and hero areas, each read from the player's saved state.
class Call;
bool CampaignHint(Call& call);  // an earned star chest not yet claimed
bool IdleHint(Call& call);      // more than an hour of idle income waiting, or a quick reward left
bool TowerHint(Call& call);     // a sweep left today and a cleared floor to sweep
bool TrialHint(Call& call);     // a try left today in one of the trials
bool HeroHint(Call& call);      // a line-up hero can be levelled, have a skill raised or a star added
bool CallHint(Call& call);      // a free summon is due in either pool

}  // namespace localserver
