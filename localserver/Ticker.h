#pragma once
// The notice ticker: every ServerRules.tickerIntervalSeconds a system line (MsgChat of kind 1),
// drawn from ServerRules.tickerLines, goes to every player in the game.

#include "localserver/Clock.h"

namespace localserver {

class Hub;

class Ticker {
public:
    explicit Ticker(Hub& hub) : hub_(hub) {}
    void Start();
    void Stop();

private:
    void Next();

    Hub& hub_;
    Clock::TimerId timer_ = 0;
    bool running_ = false;
};

}  // namespace localserver
