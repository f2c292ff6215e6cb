/*
 * Parses script lines into commands and plays them against the engine: Line hands each parsed
 * command to Execute, which brings the layout up to date and dispatches on the verb. Commands that
 * wait poll a condition through RunUntil, which runs Frame between checks, and Frame either steps
 * the clock or ticks at a real pace. The driver keeps the painter's renderer for its whole life
 * and lends it back only around a drawn frame or a screenshot. Logged errors gather in a shared
 * list until TakeErrors empties it, for the errors command or at the end of a RunScript that stops
 * at errors.
 */
#include "tools/drive/Driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include <boost/json/array.hpp>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scene.h"
#include "records/Json.h"
#include "records/Registry.h"
#include "tools/drive/Inspect.h"

namespace drive {

using engine::Node;

// Error-level lines of the log (which spdlog's default logger writes to as well); written
// from any thread.
struct ErrorLog {
    // Held for every access to lines, by Add and by TakeErrors, so an append cannot collide with
    // the swap that empties the list.
    std::mutex mutex;
    std::vector<std::string> lines;
    void Add(std::string_view line) {
        std::lock_guard lock(mutex);
        lines.emplace_back(line);
    }
};

namespace {

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

std::string Seconds(double s) {
    // Two decimals, then trailing zeros go, and the point too if nothing follows it: 30 becomes
    // "30.00", "30." and then "30 s", while 0.25 stays "0.25 s". The point stops the loop, so the
    // zero of 30 itself survives.
    std::string t = fmt::format("{:.2f}", s);
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t + " s";
}

}  // namespace

Driver::Driver(engine::Engine& engine, std::uint64_t seed)
    : engine_(engine), rng_(seed), errors_(std::make_shared<ErrorLog>()) {
    // The callback holds its own share of the list, so the list lives at least as long as the hook
    // that writes to it.
    hook_ = std::make_unique<engine::LogHook>([log = errors_](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Error) log->Add(line);
    });
    // Without a painter, or with one that has no renderer, renderer_ stays null: Frame then never
    // draws and Shot answers with an error.
    if (auto* painter = engine_.FindService<engine::Painter>()) {
        renderer_ = painter->GetRenderer();
        painter->SetRenderer(nullptr);
    }
}

Driver::~Driver() {
    // Gives back what the constructor took, so the engine must outlive the driver.
    if (auto* painter = engine_.FindService<engine::Painter>()) painter->SetRenderer(renderer_);
    hook_.reset();
}

// Swaps in an empty list under the lock, so a line logged meanwhile lands in this batch or the
// next, never in both.
std::vector<std::string> Driver::TakeErrors() {
    std::lock_guard lock(errors_->mutex);
    return std::exchange(errors_->lines, {});
}

void Driver::Frame() {
    auto* painter = engine_.FindService<engine::Painter>();
    // The count goes up before the version is compared and runs on past 60 while nothing changes.
    // After a long quiet spell the first change is therefore drawn at once, not up to 60 frames
    // later.
    bool draw = painter && renderer_ && ++sinceDrawn_ >= 60 && engine_.GetWorld().Version() != drawnVersion_;
    if (draw) {
        sinceDrawn_ = 0;
        // Read before the step, so what the step itself changes still counts as new for a later
        // picture.
        drawnVersion_ = engine_.GetWorld().Version();
        painter->SetRenderer(renderer_);
    }
    if (engine_.Stepped()) {
        if (traffic_) {
            // Every request gets its reply; one that never comes must not hang the run. What the
            // clock was already held for in vain holds it no longer, until something moves.
            auto give_up = std::chrono::steady_clock::now() + trafficPatience_;
            // The deadline is set once per frame on the real clock, since the engine's stands
            // still here; traffic that changes while waiting does not extend it. The comparison is
            // by text: as long as InFlight gives the words that patience last ran out on, the loop
            // is not entered.
            for (std::string waiting = traffic_->InFlight(); !waiting.empty() && waiting != heldInVain_;
                 waiting = traffic_->InFlight()) {
                if (std::chrono::steady_clock::now() > give_up) {
                    // Logged as an error, so it also reaches the driver's own list and fails a
                    // script run with stopAtError unless an errors command takes it first.
                    engine::Log::Error("drive: bytes in flight for {} ({}); the clock goes on",
                                       Seconds(std::chrono::duration<double>(trafficPatience_).count()),
                                       waiting);
                    heldInVain_ = waiting;
                    break;
                }
                traffic_->Wait();
            }
        }
        engine_.Step(1.0 / 60);
        if (traffic_) traffic_->Advance(1.0 / 60);
    } else {
        Pace();
        engine_.Tick();
    }
    if (draw) painter->SetRenderer(nullptr);
}

void Driver::Pace() {
    // Frame pacing on the real clock: the one place where the driver waits for time.
    double now = engine_.Realtime();
    // A negative time means no frame has been paced yet. When 0.1 s late, frames run without sleep
    // until they catch up; when 0.3 s late, the debt is dropped and the schedule restarts from
    // now, which avoids a long burst.
    if (nextFrame_ < 0 || nextFrame_ < now - 0.25) nextFrame_ = now;
    if (nextFrame_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrame_ - now));
    // Added to the due time rather than to now, so a sleep that overshoots does not slow the
    // average rate.
    nextFrame_ += 1.0 / 60;
}

bool Driver::RunUntil(double seconds, const std::function<bool()>& done) {
    if (done && done()) return true;
    if (engine_.Stepped()) {
        // Counting frames keeps a stepped run exact: 1 s is always 60 frames.
        long long frames = static_cast<long long>(std::ceil(seconds * 60 - 1e-6));
        // Part frames round up: 0.61 s is 36.6 frames, so 37 run. The 1e-6 keeps a product that
        // rounding left a hair above a whole number from costing an extra frame. Zero seconds run
        // none.
        for (long long i = 0; i < frames; ++i) {
            Frame();
            if (done && done()) return true;
        }
        return false;
    }
    double end = engine_.Realtime() + seconds;
    while (engine_.Realtime() < end) {
        Frame();
        if (done && done()) return true;
    }
    return false;
}

void Driver::RunFor(double seconds) {
    RunUntil(seconds, nullptr);
}

bool Driver::Shot(const std::string& file, std::string& error) {
    auto* painter = engine_.FindService<engine::Painter>();
    if (!painter || !renderer_) {
        error = "nothing is drawn";
        return false;
    }
    std::error_code ec;
    std::filesystem::path path(file);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // An old picture is removed first because the file's existence is the only sign of success
    // below; left in place, it would pass for the new one.
    std::filesystem::remove(path, ec);
    // The painter reads the picture back before presenting it, which a window's renderer needs.
    painter->SetRenderer(renderer_);
    painter->RequestShot(file);
    painter->DrawIfNeeded();
    // Taken back before the result is checked, so both ways out leave the painter without a
    // renderer.
    painter->SetRenderer(nullptr);
    if (!std::filesystem::exists(path)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

std::optional<Answer> Driver::Line(std::string_view line) {
    ParseResult r = ParseLine(line);
    if (!r.error.empty()) return Answer::Error(r.error);
    if (!r.command) return std::nullopt;
    return Execute(*r.command);
}

Answer Driver::Execute(const Command& c) {
    // Whatever changed since the last frame is laid out before anything is read off the screen.
    engine_.GetWorld().RunLayout();
    // Negative means that no time was given. Zero is kept: the condition is then checked once and
    // no frame runs.
    double timeout = c.seconds >= 0 ? c.seconds : kDefaultTimeout;
    switch (c.verb) {
        case Verb::Wait:
            return Wait(c.path, timeout);
        case Verb::Gone:
            return Gone(c.path, timeout);
        case Verb::See:
            return See(c.text);
        case Verb::Tap:
            return c.atPoint ? TapAt(c.x, c.y) : Tap(c.path, kTapHold);
        case Verb::Hold:
            return Tap(c.path, c.seconds);
        case Verb::Drag:
            return Drag(c.path, c.path2);
        case Verb::Type:
            return Type(c.path, c.text);
        case Verb::Key:
            return Key(c.word);
        case Verb::Text:
            return TextCommand(c.path);
        case Verb::Expect:
            return Expect(c.path, c.text);
        case Verb::Run:
            RunFor(c.seconds);
            return Answer::Ok();
        case Verb::Tree:
            return Tree(c);
        case Verb::Shot: {
            std::string why;
            return Shot(c.word, why) ? Answer::Ok() : Answer::Error(why);
        }
        case Verb::Errors: {
            // TakeErrors empties the list whatever the text, so expected lines are gone too and
            // cannot fail the script at its end. With the text "timeout", "timeout at login" is
            // dropped and "bad file" is listed.
            boost::json::array list;
            // With a text, the lines that contain it are expected and left out; "*" expects them all.
            for (auto& l : TakeErrors())
                if (c.text != "*" && (c.text.empty() || l.find(c.text) == std::string::npos))
                    list.emplace_back(l);
            return Answer::Value(list);
        }
        case Verb::Monkey:
            return Monkey(c.count);
        case Verb::Restart:
        case Verb::Server:
            if (!host_) return Answer::Error(c.verbName + " needs a client that the driver started");
            return host_(c);
        case Verb::Wire:
            return Wire(c.word, c.text);
        case Verb::Home:
            return Home();
    }
    return Answer::Error("unknown command");
}

Answer Driver::Await(const Path& p, double seconds, Node& out) {
    // The result is whether out is alive, so it must come in as an empty Node. The loop does not
    // break at a hit: of several matches that are faded in, the last one is kept.
    bool done = RunUntil(seconds, [&] {
        for (Node n : p.Matches())
            if (Opacity(n) >= 0.999f) out = n;
        return out.Alive();
    });
    if (done) return Answer::Ok();
    // Tells a node that matches but has not faded in from one that does not match, since the two
    // need different fixes in a script.
    if (Node n = p.Resolve())
        return Answer::Error(fmt::format("{} is still fading in (opacity {:.2f}) after {}", p.Text(),
                                         Opacity(n), Seconds(seconds)));
    return Answer::Error(
        fmt::format("{} not there after {}: {}", p.Text(), Seconds(seconds), p.WhyNoMatch()));
}

Answer Driver::Wait(const Path& p, double seconds) {
    Node n;
    return Await(p, seconds, n);
}

Answer Driver::Gone(const Path& p, double seconds) {
    // Goes by matches alone and, unlike Await, does not look at opacity.
    if (RunUntil(seconds, [&] { return p.Matches().empty(); })) return Answer::Ok();
    return Answer::Error(fmt::format("{} still there after {}", p.Text(), Seconds(seconds)));
}

Answer Driver::See(const std::string& text) {
    // Searches for a part of the label's plain text, so an empty text is found in any visible
    // label.
    auto seen = [&] {
        for (Node n : NodesInDrawingOrder())
            if (auto* l = n.Get<engine::Label>();
                l && l->PlainText().find(text) != std::string::npos && Visible(n))
                return true;
        return false;
    };
    if (RunUntil(kDefaultTimeout, seen)) return Answer::Ok();
    return Answer::Error(
        fmt::format("no visible label says {} after {}", Quote(text), Seconds(kDefaultTimeout)));
}

Answer Driver::TextCommand(const Path& p) {
    Node n;
    // Takes the node as soon as it resolves, without waiting for a fade. A node that has no text
    // then fails at once.
    if (!RunUntil(kDefaultTimeout, [&] { return (n = p.Resolve()).Alive(); }))
        return Answer::Error(
            fmt::format("{} not there after {}: {}", p.Text(), Seconds(kDefaultTimeout), p.WhyNoMatch()));
    auto t = TextOf(n);
    if (!t) return Answer::Error(p.Text() + " has neither a label nor a text field");
    return Answer::Value(boost::json::value(*t));
}

Answer Driver::Expect(const Path& p, const std::string& text) {
    std::optional<std::string> last;
    bool found = false;
    // Resolves and reads afresh on each poll, so a node replaced meanwhile is followed. The text
    // must match whole, unlike in See. What the last poll saw is kept outside the lambda and picks
    // the error: no node, no text, or the wrong text.
    bool done = RunUntil(kDefaultTimeout, [&] {
        Node n = p.Resolve();
        found = n.Alive();
        last = found ? TextOf(n) : std::nullopt;
        return last && *last == text;
    });
    if (done) return Answer::Ok();
    if (!found)
        return Answer::Error(
            fmt::format("{} not there after {}: {}", p.Text(), Seconds(kDefaultTimeout), p.WhyNoMatch()));
    if (!last) return Answer::Error(p.Text() + " has neither a label nor a text field");
    return Answer::Error(fmt::format("{} says {}, not {}, after {}", p.Text(), Quote(*last), Quote(text),
                                     Seconds(kDefaultTimeout)));
}

Answer Driver::Tree(const Command& c) {
    // The tree is a snapshot: a path that does not resolve now is an error at once, with no
    // waiting.
    if (!c.hasPath) return Answer::Value(SceneTree());
    Node n = c.path.Resolve();
    if (!n) return Answer::Error(c.path.Text() + ": " + c.path.WhyNoMatch());
    return Answer::Value(TreeOf(n));
}

Answer Driver::Wire(const std::string& name, const std::string& json) {
    // Records are looked up first, so a name that both tables hold means the record.
    const scripts::RecordType* type = scripts::FindType(name);
    if (!type) type = scripts::FindMessage(name);
    if (!type) return Answer::Error("no record or message is called " + Quote(name));
    scripts::JsonError err;
    auto object =
        scripts::ReadJson(*type, json.empty() ? std::string_view("{}") : std::string_view(json), &err);
    if (!object) return Answer::Error(std::string(type->name) + ": " + err.Message());
    // The writer's own text, as the client sends it: one line of JSON without white space.
    Answer a;
    scripts::WriteJson(*type, object.get(), a.value);
    return a;
}

int RunScript(Driver& driver, std::istream& in, std::ostream& out, bool stopAtError,
              const std::function<void(int, const std::string&, const Answer&)>& onError) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, though they get no answer, so the number given to
        // onError is the line's place in the script.
        ++number;
        auto answer = driver.Line(line);
        if (!answer) continue;
        out << answer->Line() << '\n' << std::flush;
        if (!answer->ok) {
            if (onError) onError(number, line, *answer);
            if (stopAtError) return 1;
        }
    }
    if (stopAtError) {
        // An error line that the script did not expect with `errors` fails it, as `errors` would.
        std::vector<std::string> left = driver.TakeErrors();
        if (!left.empty()) {
            boost::json::array list;
            for (std::string& l : left) list.emplace_back(std::move(l));
            const Answer answer = Answer::Error("error lines in the log: " + Answer::Value(list).value);
            out << answer.Line() << '\n' << std::flush;
            if (onError) onError(number, "(end)", answer);
            return 1;
        }
    }
    return 0;
}

}  // namespace drive
