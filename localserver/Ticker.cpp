#include "localserver/Ticker.h"

#include <random>

#include "localserver/Hub.h"
#include "records/UserMessages.h"

namespace localserver {

// The rules are read again before each wait: a reload of the tables may have changed or ended them.
Ticker::Ticker(Hub& hub)
    : hub_(hub),
      repeat_(
          hub.clock(),
          [this] {
              const ServerRules& rules = hub_.state().tables().rules;
              if (rules.tickerIntervalSeconds <= 0 || rules.tickerLines.empty()) return std::int64_t{0};
              return static_cast<std::int64_t>(rules.tickerIntervalSeconds) * 1000;
          },
          [this] { Say(); }) {}

void Ticker::Say() {
    const auto& lines = hub_.state().tables().rules.tickerLines;
    if (lines.empty()) return;
    std::uniform_int_distribution<std::size_t> pick(0, lines.size() - 1);
    scripts::MsgChat line;
    line.content = lines[pick(hub_.state().random())];
    line.kind = 1;
    hub_.PushAll(Door::Game, PushFrame(line));
}

}  // namespace localserver
