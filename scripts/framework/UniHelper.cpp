// UniHelper's state, the random generator, the fields store, numbers and angles.

#include "framework/UniHelper.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/platform/Dates.h"
#include "framework/HelperNumbers.h"

namespace scripts {
namespace {

// The state that Current() hands out. Atomic because random draws look it up from any thread.
std::atomic<UniHelperState*> current{nullptr};

std::uint64_t TimeSeed() {
    auto wall = static_cast<std::uint64_t>(engine::UtcNowMillis());
    auto steady = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The product is formed before the XOR and may wrap, which is well defined for unsigned
    // numbers. The steady clock can tell apart two seeds taken within the same millisecond.
    return wall * 6364136223846793005ULL ^ steady;
}

// Takes the instant as an argument because the offset can change over the year. `tm_gmtoff` is in
// seconds east of UTC, so a zone eight hours ahead gives 28800 and thus 28800000 ms.
std::int64_t MachineLocalOffset(std::int64_t utcMillis) {
    std::time_t seconds = static_cast<std::time_t>(utcMillis / 1000);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return static_cast<std::int64_t>(tm.tm_gmtoff) * 1000;
}

// The machine's UTC time when an engine started, less the engine's clock then.
struct WallAnchor {
    // With the machine at 1000000 ms and the engine's clock at 2.5 s, the anchor is 997500. Once
    // that clock reads 4 s, UtcNowOnEngine gives 1001500, however much real time has gone by.
    explicit WallAnchor(engine::Engine& e)
        : utcAtStart(engine::UtcNowMillis() - std::llround(e.Realtime() * 1000)) {}
    std::int64_t utcAtStart;
};

std::int64_t UtcNowOnEngine() {
    engine::Engine* e = engine::Engine::Current();
    // The machine's clock serves when there is no engine or its clock is not stepped; only a
    // stepped run goes through the anchor.
    if (e == nullptr || e->Stepped() == nullptr) return engine::UtcNowMillis();
    return e->Service<WallAnchor>().utcAtStart + std::llround(e->Realtime() * 1000);
}

// A uniform draw from [0, span) without the bias of a plain modulo.
std::uint64_t Below(std::mt19937_64& ran, std::uint64_t span) {
    // The limit is a multiple of `span`, so the draws below it hit each remainder equally often.
    // If the generator's maximum were 15 and the span 6, the limit would be 12: 0 to 11 give each
    // remainder twice, and 12 to 15 are drawn again. `span` must not be 0.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
    std::uint64_t draw = 0;
    do {
        draw = ran();
    } while (draw >= limit);
    return draw % span;
}

}  // namespace

// ----- State ---------------------------------------------------------------------------------

UniHelperState::UniHelperState() : UniHelperState(TimeSeed()) {}

UniHelperState::UniHelperState(std::uint64_t seed) : UniHelperState(seed, true) {}

// `makeCurrent` is false only for the fallback in Current(), which must not take the place of a
// state made by a caller.
UniHelperState::UniHelperState(std::uint64_t seed, bool makeCurrent)
    : ran_(seed), clock_(DefaultWallClock()) {
    // The exchange installs this state and fetches the one it replaces in a single step; the
    // destructor puts that one back.
    if (makeCurrent) previous_ = current.exchange(this);
    current_ = makeCurrent;
}

UniHelperState::~UniHelperState() {
    if (current_) current.store(previous_);
}

UniHelperState& UniHelperState::Current() {
    if (UniHelperState* state = current.load()) return *state;
    // Never current and never destroyed, so states made later come and go around it.
    static UniHelperState* fallback = new UniHelperState(TimeSeed(), false);
    return *fallback;
}

UniHelperState::WallClock UniHelperState::DefaultWallClock() {
    return {.utcMillis = &UtcNowOnEngine, .localOffsetMillis = &MachineLocalOffset};
}

void UniHelperState::SetWallClock(WallClock clock) {
    // Each missing function is replaced on its own, so a caller may set just one of them. Readers
    // call both without a check, and calling an empty std::function throws.
    if (!clock.utcMillis) clock.utcMillis = &UtcNowOnEngine;
    if (!clock.localOffsetMillis) clock.localOffsetMillis = &MachineLocalOffset;
    clock_ = std::move(clock);
}

// ----- Random numbers ------------------------------------------------------------------------

int UniHelper::Random(int max, int min) {
    // Besides giving `min` for an empty range, this keeps the span above 0, which Below needs for
    // its modulo.
    if (max <= min) return min;
    // Widened before the subtraction, because the distance between two ints may not fit an int:
    // from -2147483648 to 2147483647 it is 4294967295.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    UniHelperState& state = UniHelperState::Current();
    // A draw changes the generator, which has no locking of its own, so draws from several threads
    // have to take turns here.
    std::lock_guard lock(state.syncLock_);
    return static_cast<int>(min + static_cast<std::int64_t>(Below(state.ran_, span)));
}

float UniHelper::RandomFloat(float value) {
    // Counts the whole hundredths: 1.5 gives 150 steps, Random draws 0 to 149, and the result lies
    // between 0 and 1.49.
    const double steps = std::trunc(static_cast<double>(value) * 100);
    // Written as a negation so that NaN, which fails every ordered comparison, also returns 0.
    if (!(steps >= 1)) return 0;
    // Capped before the cast, since converting a double that is out of int's range is undefined.
    const int bound =
        steps > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(steps);
    return static_cast<float>(Random(bound, 0)) / 100;
}

void UniHelper::Seed(std::uint64_t seed) {
    UniHelperState& state = UniHelperState::Current();
    std::lock_guard lock(state.syncLock_);
    state.ran_.seed(seed);
}

// ----- Fields store --------------------------------------------------------------------------

void UniHelper::StoreField(std::string_view name, std::any value) {
    UniHelperState::Current().fields_.insert_or_assign(std::string(name), std::move(value));
}

const std::any* UniHelper::GetFields(std::string_view name) {
    auto& fields = UniHelperState::Current().fields_;
    auto it = fields.find(std::string(name));
    // The pointer leads into the map and survives the storing of other names. Storing the same
    // name again replaces the value behind it.
    return it == fields.end() ? nullptr : &it->second;
}

namespace {

// A stored value as a number, when it is one or reads as one.
std::optional<double> NumberOf(const std::any& value) {
    // any_cast matches the exact type only. These four cases suffice because SetFields has already
    // widened the other integer and floating types.
    if (const auto* v = std::any_cast<std::int64_t>(&value)) return static_cast<double>(*v);
    if (const auto* v = std::any_cast<double>(&value)) return *v;
    if (const auto* v = std::any_cast<bool>(&value)) return *v ? 1 : 0;
    if (const auto* v = std::any_cast<std::string>(&value)) return helper::ParseDouble(*v);
    return std::nullopt;
}

std::optional<std::int64_t> LongOf(const std::any& value) {
    // Whole numbers are returned without passing through double, which is not exact above 2^53:
    // 9007199254740993 would come back as 9007199254740992.
    if (const auto* v = std::any_cast<std::int64_t>(&value)) return *v;
    if (const auto* v = std::any_cast<std::string>(&value)) {
        if (auto whole = helper::ParseLong(*v)) return whole;
    }
    // Reached by doubles, bools and texts that ParseLong did not accept; these are read as a
    // double and then rounded.
    std::optional<double> number = NumberOf(value);
    if (!number) return std::nullopt;
    return helper::RoundToLong(*number);
}

}  // namespace

int UniHelper::GetIntFields(std::string_view name) {
    const std::any* value = GetFields(name);
    std::optional<std::int64_t> number = value ? LongOf(*value) : std::nullopt;
    // A number outside int gives 0 instead of being cut to its low bits: a stored 3000000000 reads
    // 0 here but comes back whole from GetLongFields.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(*number);
}

std::int64_t UniHelper::GetLongFields(std::string_view name) {
    const std::any* value = GetFields(name);
    return value ? LongOf(*value).value_or(0) : 0;
}

float UniHelper::GetFloatFields(std::string_view name) {
    return static_cast<float>(GetDoubleFields(name));
}

double UniHelper::GetDoubleFields(std::string_view name) {
    const std::any* value = GetFields(name);
    return value ? NumberOf(*value).value_or(0) : 0;
}

bool UniHelper::GetBoolFields(std::string_view name) {
    const std::any* value = GetFields(name);
    if (value == nullptr) return false;
    if (const auto* v = std::any_cast<bool>(value)) return *v;
    // A text is judged by ParseBool alone. One that it cannot read is false and is not tried as a
    // number.
    if (const auto* v = std::any_cast<std::string>(value)) return helper::ParseBool(*v).value_or(false);
    std::optional<double> number = NumberOf(*value);
    // Any number other than zero is true, fractions such as 0.5 included.
    return number && *number != 0;
}

std::string UniHelper::GetStringFields(std::string_view name) {
    const std::any* value = GetFields(name);
    if (value == nullptr) return "";
    if (const auto* v = std::any_cast<std::string>(value)) return *v;
    if (const auto* v = std::any_cast<bool>(value)) return *v ? "true" : "false";
    if (const auto* v = std::any_cast<std::int64_t>(value)) return std::to_string(*v);
    // fmt writes the shortest digits that read back as the same double, so 0.1 gives "0.1" where
    // std::to_string would give "0.100000".
    if (const auto* v = std::any_cast<double>(value)) return fmt::format("{}", *v);
    return "";
}

// ----- Numbers -------------------------------------------------------------------------------

float UniHelper::GetPercent(float value, float percent) {
    return value * percent / 100;
}

int UniHelper::GetPercentAddValue(int value, float percent, int count) {
    const float factor = 1 + percent / 100;
    // A negative `count` undoes steps, as the power then divides: (121, 10, -1) gives 110.
    const double result = static_cast<double>(value) * std::pow(static_cast<double>(factor), count);
    const std::int64_t rounded = helper::RoundToLong(result);
    // Compounding can outgrow int quickly, so the result stops at int's limits instead of
    // wrapping.
    if (rounded > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (rounded < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

// ----- Angles and points ---------------------------------------------------------------------

namespace {
constexpr double kDegreesPerRadian = 57.29577951308232;
}

float UniHelper::GetAngle(glm::vec3 pos1, glm::vec3 pos2) {
    // Only x and y count. Two equal points have no direction and give 0, so GetPoint then moves
    // along +x.
    return std::atan2(pos2.y - pos1.y, pos2.x - pos1.x);
}

float UniHelper::GetRotation(glm::vec3 pos1, glm::vec3 pos2) {
    return static_cast<float>(static_cast<double>(GetAngle(pos1, pos2)) * kDegreesPerRadian);
}

glm::vec3 UniHelper::GetPoint(glm::vec3 pos1, glm::vec3 pos2, float length) {
    // Takes the angle from GetRotation and turns it back into radians. From (0, 0) towards (3, 4)
    // with length 10 this gives (6, 8): the distance to pos2 plays no part, so the point may lie
    // beyond it.
    const double r = static_cast<double>(GetRotation(pos1, pos2)) / kDegreesPerRadian;
    return {pos1.x + static_cast<float>(std::cos(r)) * length,
            pos1.y + static_cast<float>(std::sin(r)) * length, 0};
}

glm::vec3 UniHelper::GetPointByRotation(glm::vec3 pos, float rotation, float length) {
    const double r = static_cast<double>(rotation) / kDegreesPerRadian;
    // The sine is subtracted, so 90 degrees and length 10 from (0, 0, 5) give about (0, -10, 5).
    // An angle from GetRotation passed in here therefore leads to the mirror image, in y, of what
    // GetPoint returns.
    return {pos.x + static_cast<float>(std::cos(r)) * length,
            pos.y - static_cast<float>(std::sin(r)) * length, pos.z};
}

}  // namespace scripts
