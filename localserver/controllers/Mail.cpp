// Controller "mail": the player's mails, newest first. Attachments are paid by their prop templates
// as the tables hold them now, never by what a mail's text says a prop is; an attachment whose prop
// is gone or cannot be paid stays in the mail.

#include <algorithm>

#include "localserver/Handlers.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/Social.h"
#include "localserver/State.h"
#include "localserver/controllers/Controllers.h"
#include "records/SocialMessages.h"

namespace localserver {
namespace {

using namespace scripts;

Refs<DBUserMail>& Mails(Call& call) {
    return Social(call.me()).mails;
}

DBUserMail* MailById(Call& call, int id) {
    return WithId(Mails(call), id).get();
}

bool HasItems(const DBUserMail& mail) {
    return !MailItems(mail).empty();
}

// Whether every attachment can be paid now.
bool Payable(Call& call, const DBUserMail& mail) {
    for (const auto& item : MailItems(mail)) {
        const DBProp* prop = call.state().tables().Prop(item->propId);
        if (!prop || !localserver::Payable(*prop)) return false;
    }
    return true;
}

void Pay(Call& call, DBUserMail& mail, Refs<DropItem>& drops) {
    for (const auto& item : MailItems(mail)) {
        const DBProp* prop = call.state().tables().Prop(item->propId);
        drops.push_back(std::make_shared<DropItem>(GiveProp(call.state(), call.me(), *prop, item->minCount)));
    }
    mail.geted = 1;
    mail.readed = 1;
}

Answer GetMails(Call& call, MsgGetMails& m) {
    Prepare(call);
    m.mails = Mails(call);
    m.mails.SetEmpty();
    for (const auto& mail : Mails(call))
        if (mail) m.mails.push_back(mail);
    return Ok(m);
}

Answer ReadMail(Call& call, MsgReadMail& m) {
    Prepare(call);
    DBUserMail* mail = MailById(call, m.mailId);
    if (!mail) return Refuse("该邮件不存在。");
    mail->readed = 1;
    return Ok(m);
}

Answer GetMailItems(Call& call, MsgGetMailItems& m) {
    Prepare(call);
    DBUserMail* mail = MailById(call, m.mailId);
    if (!mail) return Refuse("该邮件不存在。");
    if (!HasItems(*mail)) return Refuse("该邮件没有附件。");
    if (mail->geted) return Refuse("该邮件的附件已经领取过了。");
    if (!Payable(call, *mail)) return Refuse("该邮件的附件暂时无法领取。");
    m.items.SetEmpty();
    Pay(call, *mail, m.items);
    m.user = call.MyUser();
    return Ok(m);
}

Answer GetAllMailItems(Call& call, MsgGetAllMailItems& m) {
    Prepare(call);
    m.items.SetEmpty();
    for (auto& mail : Mails(call))
        if (mail && !mail->geted && HasItems(*mail) && Payable(call, *mail)) Pay(call, *mail, m.items);
    if (m.items.empty()) return Refuse("没有可以领取的附件。");
    m.user = call.MyUser();
    return Ok(m);
}

// A mail whose attachments are still waiting goes only when the player deletes that one mail.
Answer DelMail(Call& call, MsgDelMail& m) {
    Prepare(call);
    if (!MailById(call, m.mailId)) return Refuse("该邮件不存在。");
    auto& v = Mails(call).vector();
    v.erase(
        std::remove_if(v.begin(), v.end(), [&](const auto& mail) { return !mail || mail->id == m.mailId; }),
        v.end());
    return Ok(m);
}

Answer DelAllMail(Call& call, MsgDelAllMail& m) {
    Prepare(call);
    auto& v = Mails(call).vector();
    v.erase(std::remove_if(v.begin(), v.end(),
                           [](const auto& mail) { return !mail || mail->geted || !HasItems(*mail); }),
            v.end());
    return Ok(m);
}

}  // namespace

void AddMailHandlers(Handlers& handlers) {
    handlers.Add(GetMails);
    handlers.Add(ReadMail);
    handlers.Add(GetMailItems);
    handlers.Add(GetAllMailItems);
    handlers.Add(DelMail);
    handlers.Add(DelAllMail);
}

}  // namespace localserver
