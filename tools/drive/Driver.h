#pragma once
// The command interpreter of velkor-drive. It plays a script against the client running in
// the current engine: it runs frames, reads nodes, and sends pointer, key and text input
// through the engine's own input queue and event system, the way a player's mouse would.
//
// Time: on a stepped clock every frame is 1/60 s and runs as fast as the machine allows; on a
// real clock frames are paced at 60 a second. Time-outs count clock seconds, so a paused game
// (time scale 0) still times out.
//
// Drawing into memory costs far more than a frame's update, and nothing but a screenshot looks
// at the picture, so the driver draws at most one frame in every 60, when something changed
// (which keeps the drawing code exercised, and its errors in the log), and one for every
// screenshot.
#include <chrono>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "tools/drive/Answer.h"
#include "tools/drive/Script.h"

namespace engine {
class Renderer;
}

namespace drive {

// What speaks to the client over sockets from inside the driver's process (the local server).
// While bytes are in flight the stepped clock holds: the driver waits instead of stepping, so
// that a reply arrives after the same number of frames in every run. After 30 s of real time (the
// driver's traffic patience) with bytes still in flight the driver logs an error, names what it waited for,
// and steps on without waiting again until that changes.
class Traffic {
public:
    virtual ~Traffic() = default;
    // What is on its way and not yet handed to the main thread (a request or a reply), in a few
    // words for the log; empty when nothing is.
    virtual std::string InFlight() = 0;
    // Blocks until something may have moved, for at most a short while.
    virtual void Wait() = 0;
    // The stepped clock has moved on by `seconds`; what keeps time of its own follows it.
    virtual void Advance(double seconds) { (void)seconds; }
};

class Driver {
public:
    static constexpr double kDefaultTimeout = 30;
    // Time that passes after a tap, so that the game never drops a tap as too quick.
    static constexpr double kAfterTap = 0.6;
    // How long a tap holds the pointer down.
    static constexpr double kTapHold = 0.1;
    // How many presses "home" may make on its way back to the city.
    static constexpr int kHomeSteps = 40;

    // Drives the current engine. `seed` makes the monkey's choices.
    Driver(engine::Engine& engine, std::uint64_t seed);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Parses and runs one line; null for a blank or comment line.
    std::optional<Answer> Line(std::string_view line);
    Answer Execute(const Command& c);

    void SetTraffic(Traffic* traffic) { traffic_ = traffic; }
    void SetTrafficPatience(std::chrono::milliseconds patience) { trafficPatience_ = patience; }
    // What runs the client answers "restart" and "server WORD"; without a host both are errors.
    void SetHost(std::function<Answer(const Command&)> host) { host_ = std::move(host); }

    // One frame: 1/60 s on a stepped clock, the next paced frame on a real one.
    void Frame();
    // Runs frames until `done` holds (checked first, so no frame runs when it already does) or
    // `seconds` of clock time have passed. True when `done` held.
    bool RunUntil(double seconds, const std::function<bool()>& done);
    void RunFor(double seconds);

    // Writes the current frame to a PNG file without letting time pass.
    bool Shot(const std::string& file, std::string& error);
    // The error-level log lines since the last call.
    std::vector<std::string> TakeErrors();

private:
    Answer Wait(const Path& p, double seconds);
    Answer Gone(const Path& p, double seconds);
    Answer See(const std::string& text);
    Answer TextCommand(const Path& p);
    Answer Expect(const Path& p, const std::string& text);
    Answer Tree(const Command& c);
    Answer Wire(const std::string& name, const std::string& json);
    Answer Tap(const Path& p, double hold);
    // A tap at a point of the screen (pixels, y down), wherever it lands; an error off the screen.
    Answer TapAt(double x, double y);
    Answer Drag(const Path& from, const Path& to);
    Answer Type(const Path& p, const std::string& text);
    Answer Key(const std::string& name);
    // N seeded random actions on what is on screen: taps on controls, drags on lists, text in
    // fields and, now and then, the back key. It never presses the quit question's OK (the back
    // key's question), so the program never ends under it.
    Answer Monkey(long long count);
    // The way back to the city: presses, topmost first, whatever closes, goes back, cancels,
    // skips or confirms (never the quit question's OK), or else the back key, at most
    // kHomeSteps times, until the city is on screen with no page above it that takes a press.
    // The number of presses it took; an error naming what is in the way when it cannot.
    Answer Home();
    // On the login form, types the account and password that the script last typed into it
    // where the fields hold anything else (after a logout they are empty): what a player who
    // knows their account does. True when it typed.
    bool RetypeLogin();
    // Whether the city is on screen with no page above it that would take a press; otherwise,
    // when `above` is given, what is in the way.
    bool AtHome(std::string* above = nullptr);

    // Waits for the topmost match to be active and fully faded in.
    Answer Await(const Path& p, double seconds, engine::Node& out);
    // Scrolls every scroll view around the node so that it lies inside their views.
    void ScrollIntoView(engine::Node n);
    // The point to press for a node (screen coordinates, y up), checked against the hit test:
    // an error when something other than the node would take the press.
    Answer Aim(engine::Node n, const std::string& what, glm::vec2& at);
    void Press(glm::vec2 at);
    void MoveTo(glm::vec2 at);
    void Release(glm::vec2 at);
    void PushKey(int key, unsigned mods = 0);
    void PushText(const std::string& text);

    // Waits until the next frame is due on a real clock.
    void Pace();
    std::uint64_t Next();
    int Below(int n);

    engine::Engine& engine_;
    engine::Renderer* renderer_{};  // the painter's, handed to it only for the frames drawn
    int sinceDrawn_{0};
    std::uint64_t drawnVersion_{0};
    Traffic* traffic_{};
    std::chrono::milliseconds trafficPatience_{30'000};
    std::string heldInVain_;  // what the clock last waited its patience out for
    std::function<Answer(const Command&)> host_;
    double nextFrame_{-1};
    std::mt19937_64 rng_;
    // What the script typed into the login form's account and password fields, for "home".
    std::string account_, passwd_;

    std::shared_ptr<struct ErrorLog> errors_;
    std::unique_ptr<engine::LogHook> hook_;
};

// Reads commands from `in` to its end and writes each answer on a line of `out`, flushed.
// With `stopAtError` it stops after the first error and gives 1, and a script that ends with
// error-level log lines that no `errors` command took ends with one more error that lists them;
// otherwise it gives 0.
// `onError` (when set) hears the line number, the line and the answer of each error.
int RunScript(Driver& driver, std::istream& in, std::ostream& out, bool stopAtError,
              const std::function<void(int, const std::string&, const Answer&)>& onError = {});

}  // namespace drive
