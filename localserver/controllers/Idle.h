#pragma once
// What the "fight" controller offers the red-dot check: whether the idle battle has something to
// collect.

namespace localserver {

class Call;

// True while quick idle rewards are left today or more than an hour of idle income is waiting,
// the rule by which the idle page lights its own reward dot.
bool IdleHint(Call& call);

}  // namespace localserver
