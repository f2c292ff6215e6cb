/*
 * Decides at random whether and how an answer is disturbed, and builds JSON objects with random
 * values for a given record type. Set stores the settings and seeds the one generator that Next,
 * DelayMillis and Nonsense all draw from, so a run repeats only with the same seed and the same
 * order of calls. Nonsense hands over to Write, which walks the type's members and calls itself
 * for nested records.
 */
#include "localserver/Chaos.h"

#include <iterator>

#include "records/Schema.h"

namespace localserver {

namespace {

// Nested records and lists go this deep before they are only ever null or empty.
constexpr int kDeepest = 2;

// Zero stands twice, so it comes up about two times in five and each other value once. The entries
// are texts because they are copied into the JSON as they stand.
const char* const kInts[] = {"0", "0", "2147483647", "-2147483648", "-1"};
const char* const kLongs[] = {"0", "0", "9223372036854775807", "-9223372036854775808", "-1"};
const char* const kReals[] = {"0", "0", "3.4e38", "-3.4e38", "-1"};

}  // namespace

std::optional<ChaosMode> ChaosModeNamed(std::string_view name) {
    if (name == "off") return ChaosMode::Off;
    if (name == "refuse") return ChaosMode::Refuse;
    if (name == "delay") return ChaosMode::Delay;
    if (name == "drop") return ChaosMode::Drop;
    if (name == "nonsense") return ChaosMode::Nonsense;
    if (name == "mixed") return ChaosMode::Mixed;
    return std::nullopt;
}

void Chaos::Set(const ChaosSettings& settings) {
    settings_ = settings;
    // Seeding restarts the sequence, even when the settings are the same as before.
    random_.seed(settings.seed);
}

Chaos::Deed Chaos::Next() {
    if (!On()) return Deed::None;
    // The draw lies in [0, 1), so a rate of 0 never acts and a rate of 1 acts every time.
    if (std::uniform_real_distribution<double>(0, 1)(random_) >= settings_.rate) return Deed::None;
    switch (settings_.mode) {
        case ChaosMode::Refuse:
            return Deed::Refuse;
        case ChaosMode::Delay:
            return Deed::Delay;
        case ChaosMode::Drop:
            return Deed::Drop;
        case ChaosMode::Nonsense:
            return Deed::Nonsense;
        case ChaosMode::Mixed: {
            static constexpr Deed kAll[] = {Deed::Refuse, Deed::Delay, Deed::Drop, Deed::Nonsense};
            return kAll[random_() % std::size(kAll)];
        }
        case ChaosMode::Off:
            break;
    }
    return Deed::None;
}

std::int64_t Chaos::DelayMillis() {
    // The remainder runs from 0 to 7000, which gives 1000 to 8000 ms, both ends included.
    return 1000 + static_cast<std::int64_t>(random_() % 7001);
}

std::string Chaos::Nonsense(const scripts::RecordType& type) {
    std::string out;
    Write(type, 0, out);
    return out;
}

void Chaos::Write(const scripts::RecordType& type, int depth, std::string& out) {
    using Kind = scripts::FieldType::Kind;
    auto pick = [&](auto& table) { return table[random_() % std::size(table)]; };
    // One value of a member's type.
    auto value = [&](auto& self, const scripts::FieldType& f, int level) -> void {
        // A lambda cannot call itself by name, so it is handed in as `self` for list elements.
        switch (f.kind) {
            case Kind::Int:
                out += pick(kInts);
                return;
            case Kind::Long:
                out += pick(kLongs);
                return;
            case Kind::Float:
            case Kind::Double:
                out += pick(kReals);
                return;
            case Kind::Bool:
                out += random_() % 2 ? "true" : "false";
                return;
            case Kind::Text:
                out += random_() % 2 ? "null" : "\"\"";
                return;
            case Kind::Raw:
                out += "null";
                return;
            case Kind::Record:
                // The depth limit ends the recursion for a type that contains itself. A record in
                // the message is written at depth 1 and one inside that at depth 2, whose own
                // record members are then null.
                if (level >= kDeepest || random_() % 3 == 0 || !f.record)
                    out += "null";
                else
                    Write(*f.record(), level + 1, out);
                return;
            case Kind::List: {
                auto roll = random_() % 3;
                if (roll == 0) {
                    out += "null";
                } else if (roll == 1 || level >= kDeepest || !f.element) {
                    out += "[]";
                } else {
                    out += '[';
                    // The element counts as one level deeper, so a record in a list of the message
                    // is written at depth 2 and its own lists are null or empty.
                    self(self, *f.element, level + 1);
                    out += ']';
                }
                return;
            }
            case Kind::Dict:
                out += random_() % 2 ? "null" : "{}";
                return;
        }
        // A kind without a case still gets a value, or the member name would stand alone and break
        // the JSON.
        out += "null";
    };
    out += '{';
    bool first = true;
    for (const scripts::Member& m : type.members) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += m.name;
        out += "\":";
        // A reply names its own message, or the client could not tell what it answers.
        if (depth == 0 && (m.name == "controller" || m.name == "action")) {
            out += '"';
            out += m.name == "controller" ? type.controller : type.action;
            out += '"';
            continue;
        }
        value(value, *m.type, depth);
    }
    out += '}';
}

}  // namespace localserver
