/*
 * Shows the tries left for the three trials and starts their fights. GetData turns the server's
 * used counts into texts and red dots through CountTries; the three fight buttons share Begin,
 * which locks them, sends the start message and hands the reply to the fight. EventEndFight asks
 * for the counts again.
 */
#include "battle/PageTrial.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "battle/FightRoutes.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/GameUi.h"
#include "shell/connections/GameSocket.h"

namespace scripts {

TrialTries CountTries(int used, int base, const DBVip* vip, int func) {
    int bonus = 0;
    if (vip) {
        for (const auto& f : vip->funcList) {
            if (f && f->func == func) {
                // With a bonus of 2, a base of 3 and 4 used, the result is 1 left of 5.
                bonus = f->count;
                break;
            }
        }
    }
    // The counts come from the server: sums beyond an int saturate rather than wrap.
    const auto clamp = [](std::int64_t v) {
        return static_cast<int>(
            std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    const std::int64_t total = std::int64_t{bonus} + base;
    // The used count is taken from the unsaturated 64-bit total, so what is left is not distorted
    // when the total itself had to be cut.
    return {clamp(total - used), clamp(total)};
}

void PageTrial::Start() {
    GetData();
}

void PageTrial::GetData() {
    Request(MsgGetTrialInfo{}, [this](const MsgGetTrialInfo& reply) {
        // Without a tuning record a default one is used; binding it to the reference keeps that
        // temporary alive to the end of the callback.
        const DBSetupTrial& setup = Config::Get().setupTrial ? *Config::Get().setupTrial : DBSetupTrial{};
        struct Row {
            int used, base;
            VIPFunc func;
            engine::Node text, hint;
        };
        const Row rows[] = {
            {reply.activityMoneyCount, setup.trialMoneyCount, VIPFunc::劫富济贫活动次数, _txt_count1, _hint1},
            {reply.activityExpCount, setup.trialExpCount, VIPFunc::保卫主公活动次数, _txt_count2, _hint2},
            {reply.activityBossCount, setup.trialBossCount, VIPFunc::神魔之巅活动次数, _txt_count3, _hint3},
        };
        for (const Row& row : rows) {
            const TrialTries tries =
                CountTries(row.used, row.base, reply.vip.get(), static_cast<int>(row.func));
            UniTransform::SetText(row.text, fmt::format("剩余次数 {}/{}", tries.left, tries.total));
            // The rows are const, so the node is copied into a handle that can be changed.
            engine::Node hint = row.hint;
            hint.SetActive(tries.left > 0);
        }
        Show(_groupInfo);
    });
}

void PageTrial::Lock(bool locked) {
    for (engine::Node button : {_btnFight1, _btnFight2, _btnFight3}) {
        if (locked) {
            UniTransform::Lock(button);
        } else {
            UniTransform::UnLock(button);
        }
    }
}

// Msg is both the request and the reply type, and open passes the reply to the matching fight. The
// template is defined here, so its callers must stand in this source file.
template <class Msg, class Open>
void PageTrial::Begin(Open open) {
    Lock(true);
    RequestOptions options;
    options.onFail = [this] { Lock(false); };
    Request(
        Msg{},
        [this, open](const Msg& reply) {
            EnterFight(GetNode(), [this, open, reply] {
                // The fight gets its data before the buttons unlock and the page hides; the reply
                // is captured by value because this runs after the request has returned.
                open(reply);
                Lock(false);
                Hide();
            });
        },
        options);
}

void PageTrial::ClickBtnFight1() {
    Begin<MsgStartTrialMoney>([](const MsgStartTrialMoney& reply) {
        GameUi::Call(FightRoutes::Get().initTrialMoney, "initTrialMoney", reply);
    });
}

void PageTrial::ClickBtnFight2() {
    Begin<MsgStartTrialExp>([](const MsgStartTrialExp& reply) {
        GameUi::Call(FightRoutes::Get().initTrialExp, "initTrialExp", reply);
    });
}

void PageTrial::ClickBtnFight3() {
    Begin<MsgStartTrialBoss>([](const MsgStartTrialBoss& reply) {
        GameUi::Call(FightRoutes::Get().initTrialBoss, "initTrialBoss", reply);
    });
}

void PageTrial::EventEndFight(bool) {
    UniTransform::SetOpacity(GetNode(), 1);
    GetData();
}

void PageTrial::ClickBtnBack() {
    GameSocket::CheckHint(HintType::活动);
    Free(0.3f);
}

}  // namespace scripts
