#pragma once
// What the battle page tests share: the scripted page fixture with the fight tuning records and
// the routes into a fight written down.

#include <fmt/format.h>

#include <string>
#include <vector>

#include "../support/ScriptedPages.h"
#include "battle/FightRoutes.h"

namespace scripts::battle_test {

using page_test::PackedAssets;

class PageFixture : public page_test::ScriptedPageFixture {
protected:
    void SetUp() override {
        ScriptedPageFixture::SetUp();
        config.setupFight = std::make_shared<DBSetupFight>();
        config.setupFight->maxMap = 3;
        config.setupFight->maxRoundFightCount = 10;
        config.setupFight->addFightCountInterval = 600;
        config.setupTrial = std::make_shared<DBSetupTrial>();
        config.setupTrial->trialMoneyCount = 2;
        config.setupTrial->trialExpCount = 2;
        config.setupTrial->trialBossCount = 1;
        FightRoutes& r = FightRoutes::Get();
        r.initRound = [this](const MsgStartRoundFight& m) {
            fights.push_back(fmt::format("round {}", m.roundId));
        };
        r.initTower = [this](const MsgTowerStartFight& m) {
            fights.push_back(fmt::format("tower {}", m.tower ? m.tower->level : 0));
        };
        r.initTrialMoney = [this](const MsgStartTrialMoney&) { fights.push_back("money"); };
        r.initTrialExp = [this](const MsgStartTrialExp&) { fights.push_back("exp"); };
        r.initTrialBoss = [this](const MsgStartTrialBoss&) { fights.push_back("boss"); };
    }
    void TearDown() override {
        FightRoutes::Get() = {};
        ScriptedPageFixture::TearDown();
    }

    // The next request of class M; requests of other classes before it stay unanswered.
    template <class M>
    Ref<M> Next() {
        return NextOf<M>();
    }

    std::vector<std::string> fights;
};

}  // namespace scripts::battle_test
