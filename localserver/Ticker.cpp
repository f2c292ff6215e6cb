#include "localserver/Ticker.h"

#include <random>

#include "localserver/Hub.h"
#include "records/UserMessages.h"

namespace localserver {

void Ticker::Start() {
    const ServerRules& rules = hub_.state().tables().rules;
    if (rules.tickerIntervalSeconds <= 0 || rules.tickerLines.empty()) return;
    running_ = true;
    Next();
}

void Ticker::Stop() {
    running_ = false;
    if (timer_) hub_.clock().Cancel(timer_);
    timer_ = 0;
}

void Ticker::Next() {
    // The rules are read again each time: a reload of the tables may have changed or ended them.
    const ServerRules& rules = hub_.state().tables().rules;
    if (rules.tickerIntervalSeconds <= 0 || rules.tickerLines.empty()) {
        running_ = false;
        timer_ = 0;
        return;
    }
    timer_ = hub_.clock().After(static_cast<std::int64_t>(rules.tickerIntervalSeconds) * 1000, [this] {
        if (!running_) return;
        const auto& lines = hub_.state().tables().rules.tickerLines;
        if (lines.empty()) return Next();
        std::uniform_int_distribution<std::size_t> pick(0, lines.size() - 1);
        scripts::MsgChat line;
        line.content = lines[pick(hub_.state().random())];
        line.kind = 1;
        hub_.PushAll(Door::Game, PushFrame(line));
        Next();
    });
}

}  // namespace localserver
