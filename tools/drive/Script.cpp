/*
 * Turns one script line into a command, or into an error that in most cases quotes the usage. A
 * table gives each verb its name and its arguments in order, and both the parser and the usage
 * text read it, so the two keep in step. The line loses its comment, then words are taken off the
 * front of a shrinking view while the verb's arguments are walked. The command is handed over only
 * once the whole line is used up; on a failure the result holds the reason alone.
 */
#include "tools/drive/Script.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace drive {

namespace {

enum class Arg { Path, Seconds, OptSeconds, Count, Word, OptPath, Text, OptText };

struct Spec {
    const char* name;
    Verb verb;
    std::vector<Arg> args;
};

const std::vector<Spec>& Specs() {
    // Built once and never changed, so a pointer to an entry stays good. A text argument takes the
    // rest of the line and must therefore come last, and an optional argument must not stand
    // before a required one.
    static const std::vector<Spec> specs = {
        {"wait", Verb::Wait, {Arg::Path, Arg::OptSeconds}},
        {"gone", Verb::Gone, {Arg::Path, Arg::OptSeconds}},
        {"see", Verb::See, {Arg::Text}},
        {"tap", Verb::Tap, {Arg::Path}},
        {"hold", Verb::Hold, {Arg::Path, Arg::Seconds}},
        {"drag", Verb::Drag, {Arg::Path, Arg::Path}},
        {"type", Verb::Type, {Arg::Path, Arg::OptText}},
        {"key", Verb::Key, {Arg::Word}},
        {"text", Verb::Text, {Arg::Path}},
        {"expect", Verb::Expect, {Arg::Path, Arg::OptText}},
        {"run", Verb::Run, {Arg::Seconds}},
        {"tree", Verb::Tree, {Arg::OptPath}},
        {"shot", Verb::Shot, {Arg::Word}},
        {"errors", Verb::Errors, {}},
        {"monkey", Verb::Monkey, {Arg::Count}},
        {"wire", Verb::Wire, {Arg::Word, Arg::OptText}},
        {"restart", Verb::Restart, {}},
        {"server", Verb::Server, {Arg::Word, Arg::OptText}},
        {"home", Verb::Home, {}},
    };
    return specs;
}

bool Space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && Space(s.front())) s.remove_prefix(1);
    while (!s.empty() && Space(s.back())) s.remove_suffix(1);
    return s;
}

// Takes the next word off the front of `rest`; empty when there is none.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    size_t end = 0;
    while (end < rest.size() && !Space(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// A finite number, at least 0.
bool ReadNumber(std::string_view word, double& out) {
    double v = 0;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // The whole word must be used, so "5s" fails. The finite check is needed because from_chars
    // also reads "inf" and "nan". A failure leaves out as it was.
    if (word.empty() || ec != std::errc{} || ptr != word.data() + word.size() || !std::isfinite(v) || v < 0)
        return false;
    out = v;
    return true;
}

bool ReadSeconds(std::string_view word, double& out) {
    return ReadNumber(word, out);
}

std::string Usage(const Spec& s) {
    std::string u = s.name;
    for (Arg a : s.args) {
        switch (a) {
            case Arg::Path:
                u += " PATH";
                break;
            case Arg::OptPath:
                u += " [PATH]";
                break;
            case Arg::Seconds:
                u += " SECONDS";
                break;
            case Arg::OptSeconds:
                u += " [SECONDS]";
                break;
            case Arg::Count:
                u += " N";
                break;
            case Arg::Word:
                u += s.verb == Verb::Shot ? " FILE" : " NAME";
                break;
            case Arg::Text:
                u += " TEXT";
                break;
            case Arg::OptText:
                u += s.verb == Verb::Wire ? " [JSON]" : " [TEXT]";
                break;
        }
    }
    return u;
}

}  // namespace

std::string StripComment(std::string_view line) {
    std::string out;
    // The line "see a#1 \#2 # note" becomes "see a#1 #2": a "#" within a word starts no comment,
    // and the escaped one loses only its backslash.
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < line.size() && line[i + 1] == '#') {
            out += '#';
            ++i;
            continue;
        }
        if (c == '#' && (i == 0 || Space(line[i - 1]))) break;
        out += c;
    }
    return std::string(Trim(out));
}

ParseResult ParseLine(std::string_view line) {
    ParseResult r;
    std::string clean = StripComment(line);
    // The views taken from here on point into clean, which has to outlive them; what goes into the
    // command is copied.
    std::string_view rest = clean;
    std::string_view verb = NextWord(rest);
    if (verb.empty()) return r;
    const Spec* entry = nullptr;
    for (const Spec& s : Specs())
        if (verb == s.name) entry = &s;
    if (!entry) {
        r.error = "unknown command \"" + std::string(verb) + "\"";
        return r;
    }
    Command c;
    c.verb = entry->verb;
    c.verbName = entry->name;
    int paths = 0;
    auto usage = [&](std::string why) {
        r.error = why + " (usage: " + Usage(*entry) + ")";
        return r;
    };
    if (c.verb == Verb::Tap) {
        // Two numbers are a point on the screen, for what no node names (bare ground on the map).
        std::string_view probe = rest;
        // Reads from a copy of the view, so rest is untouched when this is no point: "tap 10 20"
        // taps a point, while "tap 10" goes on to look for a node named "10".
        std::string_view xs = NextWord(probe), ys = NextWord(probe);
        if (ReadNumber(xs, c.x) && ReadNumber(ys, c.y)) {
            if (!Trim(probe).empty()) return usage("unexpected \"" + std::string(Trim(probe)) + "\"");
            c.atPoint = true;
            r.command = std::move(c);
            return r;
        }
    }
    for (Arg a : entry->args) {
        if (a == Arg::Text || a == Arg::OptText) {
            // Stays empty when an optional text is left out, so no text and blank text look the
            // same in the command.
            c.text = std::string(Trim(rest));
            rest = {};
            if (a == Arg::Text && c.text.empty()) return usage("missing text");
            continue;
        }
        std::string_view w = NextWord(rest);
        if (w.empty()) {
            // A missing [SECONDS] leaves seconds at its default of -1, and a missing [PATH] leaves
            // hasPath false.
            if (a == Arg::OptSeconds || a == Arg::OptPath) continue;
            return usage("missing argument");
        }
        switch (a) {
            case Arg::Path:
            case Arg::OptPath: {
                std::string why;
                auto p = Path::Parse(w, &why);
                if (!p) return usage(why);
                (paths++ == 0 ? c.path : c.path2) = std::move(*p);
                c.hasPath = true;
                break;
            }
            case Arg::Seconds:
            case Arg::OptSeconds:
                if (!ReadSeconds(w, c.seconds))
                    return usage("\"" + std::string(w) + "\" is not a number of seconds");
                break;
            case Arg::Count: {
                long long n = -1;
                auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
                // Refuses negative numbers, trailing letters as in "12x", and numbers too large
                // for a long long, for which from_chars reports an error.
                if (ec != std::errc{} || ptr != w.data() + w.size() || n < 0)
                    return usage("\"" + std::string(w) + "\" is not a count");
                c.count = n;
                break;
            }
            case Arg::Word:
                c.word = std::string(w);
                break;
            default:
                break;
        }
    }
    // Words beyond the last argument are an error, so "home now" is refused and does not run as
    // "home".
    if (!Trim(rest).empty()) return usage("unexpected \"" + std::string(Trim(rest)) + "\"");
    r.command = std::move(c);
    return r;
}

}  // namespace drive
