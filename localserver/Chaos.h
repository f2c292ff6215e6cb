#pragma once
// A misbehaving server, for trying the client against the worst a network and a faulty server
// can do. Off by default. When on, each game or world request is, with the given chance, met
// with one misdeed instead of its honest answer:
//
//   refuse    a refusal (code 1, a Chinese text, no data); the handler does not run
//   delay     served only after a few seconds of the server's clock
//   drop      the connection closes without a reply; the handler does not run
//   nonsense  the handler runs, but a success's data is replaced by a well-typed reply of the
//             message's own type whose every member is null, empty, zero or huge
//   mixed     one of the four above, by chance
//
// Every choice comes from the chaos's own generator, so the same seed and traffic give the same
// misdeeds. Runs on the server's thread, like the rest of its state.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace scripts {
struct RecordType;
}

namespace localserver {

enum class ChaosMode { Off, Refuse, Delay, Drop, Nonsense, Mixed };

struct ChaosSettings {
    ChaosMode mode = ChaosMode::Off;
    double rate = 0;  // the chance, 0 to 1, that a request is met with a misdeed
    std::uint64_t seed = 1;
};

// The mode named "off", "refuse", "delay", "drop", "nonsense" or "mixed"; null for anything else.
std::optional<ChaosMode> ChaosModeNamed(std::string_view name);

class Chaos {
public:
    enum class Deed { None, Refuse, Delay, Drop, Nonsense };

    void Set(const ChaosSettings& settings);
    bool On() const { return settings_.mode != ChaosMode::Off && settings_.rate > 0; }

    // What to do to the next request.
    Deed Next();
    // For Deed::Delay: how long, in milliseconds of the server's clock (1 to 8 s).
    std::int64_t DelayMillis();
    // A reply to the message of `type`: its own controller and action, and every other member
    // null, empty, zero or huge, nested records a level or two deep.
    std::string Nonsense(const scripts::RecordType& type);

private:
    void Write(const scripts::RecordType& type, int depth, std::string& out);

    ChaosSettings settings_;
    std::mt19937_64 random_{1};
};

}  // namespace localserver
