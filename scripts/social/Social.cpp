#include "social/Social.h"

#include "framework/ui/UniPage.h"
#include "shell/GameUi.h"
#include "social/chat/PageChat.h"
#include "social/friend/PageFriend.h"
#include "social/guild/PageGuild.h"
#include "social/guild/PageGuildList.h"

namespace scripts {

void RegisterSocial(GameUi& ui) {
    (void)ui;
    // The city, the task jumps and the chat open these by class name.
    UniPage::Register<PageFriend>();
    UniPage::Register<PageGuild>();
    UniPage::Register<PageGuildList>();
    UniPage::Register<PageChat>();
}

}  // namespace scripts
