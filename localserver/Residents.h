#pragma once
// The residents' own life: every SocialTable.lifeSeconds they accept the friend requests and the
// applications to the alliances they lead, and one of them makes one more act, in turn: a line in
// the world channel, a line in the alliance of a player who is online, a private line to such a
// friend, an application to such a player's alliance, or a friend request. The players touched are
// told by the pushes they would get from a real player. Runs on the server's thread.
#include "localserver/Clock.h"

namespace localserver {

class Hub;

class Residents {
public:
    explicit Residents(Hub& hub);
    void Start() { repeat_.Start(); }
    void Stop() { repeat_.Stop(); }
    // One round at once, for tests and for the timer.
    void Act();

private:
    Hub& hub_;
    Repeat repeat_;
};

}  // namespace localserver
