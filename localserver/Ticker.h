#pragma once
// The notice ticker: every ServerRules.tickerIntervalSeconds a system line (MsgChat of kind 1),
// drawn from ServerRules.tickerLines, goes to every player in the game.

#include "localserver/Clock.h"

namespace localserver {

class Hub;

class Ticker {
public:
    explicit Ticker(Hub& hub);
    void Start() { repeat_.Start(); }
    void Stop() { repeat_.Stop(); }

private:
    void Say();

    Hub& hub_;
    Repeat repeat_;
};

}  // namespace localserver
