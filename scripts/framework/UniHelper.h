#pragma once
// UniHelper: the framework's shared helpers, as static members so that any page may call them.
//
// - Timers in scaled game time (`SetTimeout`, `SetInterval`), a wall-clock wait for routines
//   (`Wait`) and the loading spinner (`ShowLoading`, `HideLoading`).
// - Clocks and time texts: `TimeStamp`, `TickCount`, `Now`, and the Chinese texts of countdowns,
//   remaining times and elapsed times (`FormatTime`, `FormatTimeAfter`, `FormatTimeAgo`,
//   `FormatTimeStr`). Server date texts are read as written, without a time zone.
// - JSON: `ToJson` and `ToObject` over the records' one reader and writer.
// - Comma lists, the one seeded random generator, members by name, copies, the process-wide
//   fields store, percentages, angles, colours, display widths of texts, files and the log.
//
// The state behind them (the generator, the fields store, the wall clock they read) lives in a
// UniHelperState that the composition root makes and keeps for the run; each test makes its own,
// so it starts clean. Without one, a process-wide default serves.
//
// Everything runs on the main thread, except the random draws, which any thread may make.

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>
#include <boost/json/value.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Timer.h"
#include "engine/platform/Log.h"
#include "records/Json.h"

namespace scripts {

// The state of UniHelper for one run. Making one makes it current until it is destroyed; the one
// that was current before comes back then, so states end in the reverse order of their making.
// The spinner belongs to the engine instead, and ends with it.
class UniHelperState {
public:
    // The wall clock: UTC milliseconds since 1970 now, and the local clock's offset from UTC at a
    // given instant. The machine's by default; tests and a repeatable run set their own.
    struct WallClock {
        std::function<std::int64_t()> utcMillis;
        std::function<std::int64_t(std::int64_t utcMillis)> localOffsetMillis;
    };

    // The wall clock by default: the machine's, except that while the current engine runs on a
    // stepped clock, the time moves with that clock from the machine's time when first read, so
    // that guards which compare two readings see the time that the run has stepped.
    static WallClock DefaultWallClock();

    // Seeds the generator from the time unless a seed is given.
    UniHelperState();
    explicit UniHelperState(std::uint64_t seed);
    ~UniHelperState();
    UniHelperState(const UniHelperState&) = delete;
    UniHelperState& operator=(const UniHelperState&) = delete;

    // The current state, or the process-wide default when none is current.
    static UniHelperState& Current();

    void SetWallClock(WallClock clock);
    const WallClock& GetWallClock() const { return clock_; }

private:
    friend class UniHelper;
    UniHelperState(std::uint64_t seed, bool makeCurrent);

    std::mt19937_64 ran_;
    std::mutex syncLock_;  // guards ran_
    std::unordered_map<std::string, std::any> fields_;
    WallClock clock_;
    UniHelperState* previous_ = nullptr;
    bool current_ = false;
};

// One member found by name (UniHelper::GetValue): its type and where it lies inside the object it
// was read from. Empty when no member had the name. It points into that object, so it is valid
// only while the object lives.
class MemberValue {
public:
    MemberValue() = default;
    MemberValue(const FieldType* type, const void* at) : type_(type), at_(at) {}

    bool IsNone() const { return type_ == nullptr; }
    explicit operator bool() const { return type_ != nullptr; }
    const FieldType* Type() const { return type_; }

    // The member itself when it has exactly the C++ type T (int, std::int64_t, Text, Ref<DBUser>,
    // List<int> ...), else null.
    template <class T>
    const T* As() const {
        return type_ == reflect::FieldOf<T>::Get() ? static_cast<const T*>(at_) : nullptr;
    }

    // A number member (int, long, float, double, bool) as a number: floats are truncated toward
    // zero by ToLong. 0 for none and for members that are no numbers.
    std::int64_t ToLong() const;
    double ToDouble() const;
    // A text member as it stands, a number or bool in its JSON form, a raw JSON member's text;
    // "" for none, for null and for records, lists and dictionaries.
    std::string ToText() const;

private:
    const FieldType* type_ = nullptr;
    const void* at_ = nullptr;
};

class UniHelper {
public:
    // ----- Timers -----------------------------------------------------------------------------

    // Calls `cb` once, `time` seconds of scaled game time later (0: on the next frame, never inside
    // this call), on the main thread between frames. It keeps running across page and scene
    // changes; with an `owner` it never runs once that node is dead. Disposing the handle stops
    // it; an empty handle (nothing is run) when no engine is running.
    static engine::TimerHandle SetTimeout(std::function<void()> cb, float time, engine::Node owner = {});
    // Calls `cb` every `time` seconds of scaled game time, the first call one period after the
    // start, until the handle is disposed (also from inside `cb`) or the owner dies. It stops
    // while the time scale is 0.
    static engine::TimerHandle SetInterval(std::function<void()> cb, float time, engine::Node owner = {});
    // For a routine: `co_await UniHelper::Wait(0.7f)` resumes on the main thread once `time`
    // seconds of the engine's clock (not game time) have passed, whatever the time scale.
    static engine::RealSeconds Wait(float time) { return engine::RealSeconds{time}; }

    // ----- Loading spinner --------------------------------------------------------------------

    // The spinner stays on screen while anything holds it. ShowLoading takes a hold for
    // `holder` (one hold per holder; asking again changes nothing) and shows the spinner under
    // the scene's "Canvas" once `delayTime` seconds of game time have passed, unless the hold is
    // given back first. A request that is answered within the delay thus never shows it; a
    // delay of 0 shows it on the next frame.
    static void ShowLoading(float delayTime, const void* holder = nullptr);
    // Gives back the hold of `holder`. When no hold is left, the spinner goes at once and no
    // pending show happens.
    static void HideLoading(const void* holder);
    // Gives back every hold: the spinner goes at once, whoever raised it.
    static void HideLoading();
    // The spinner while it is on screen, else an empty handle.
    static engine::Node Loading();
    // Makes the spinner node under the canvas; by default a plain UI node named "loading". The
    // asset layer sets the template loader here. Applies to the current engine.
    static void SetLoadingMaker(std::function<engine::Node(engine::Node canvas)> maker);
    // Whether a maker is set; without one the spinner is an empty node that draws nothing.
    static bool HasLoadingMaker();

    // ----- Clocks ---------------------------------------------------------------------------

    // Milliseconds since 1970 of a server date text ("yyyy-MM-dd HH:mm:ss"), counted as if the
    // text were UTC, whatever the machine's time zone; of the UTC time now when the text is
    // empty. 0 for a text that is no date.
    static std::int64_t TimeStamp(std::string_view time = {});
    // The local wall-clock time in milliseconds since 0001-01-01, or in whole seconds when
    // `secend` is true. Only differences of two readings mean anything.
    static std::int64_t TickCount(bool secend);
    // The local date and time now, as "yyyy-MM-dd HH:mm:ss".
    static std::string Now();

    // ----- Time texts -------------------------------------------------------------------------

    // A countdown as "HH:mm:ss" with `showHour`, else as "mm:ss" with the minutes counted past 59
    // (3661 s read "61:01"). Each number has at least two digits (100 hours read "100:00:00"). A
    // countdown that has run past zero reads as zero.
    static std::string FormatTime(std::int64_t secend, bool showHour);
    // A remaining time such as "1天1小时1分1秒", "1小时0分1秒", "1分1秒" or "59秒". The thresholds
    // are strict: 3600 s read "60分0秒" and 86400 s "24小时0分0秒". A negative time reads "-5秒".
    static std::string FormatTimeAfter(std::int64_t seconds);
    // How long ago a server date text lies on the local clock: "3天前", "5小时前", "2分钟前" or
    // "30秒前" (negative seconds for a date in the future). "" for a text that is no date.
    static std::string FormatTimeAgo(std::string_view time);
    // How long ago a timestamp (UniHelper::TimeStamp) lies: years, months (30 days), weeks, days,
    // hours, minutes or seconds, each threshold strict ("60秒前", then "1分钟前").
    static std::string FormatTimeAgo(std::int64_t time);
    // A server date text rewritten with a date pattern (yyyy, MM, dd, HH, mm, ss ...: see
    // engine::FormatDateTime), such as "MM-dd". A text that is no date comes back as it stands.
    static std::string FormatTimeStr(std::string_view time, std::string_view format);

    // ----- JSON -------------------------------------------------------------------------------

    // The JSON text of a record or message: members in declaration order, null members as null,
    // no white space. A null record gives "{}"; a list of records gives an array.
    template <class T>
    static std::string ToJson(const T& obj) {
        return scripts::ToJson(obj);
    }
    template <class T>
    static std::string ToJson(const Ref<T>& obj) {
        return obj ? scripts::ToJson(*obj) : std::string("{}");
    }
    template <class T>
    static std::string ToJson(const Refs<T>& list) {
        if (list.IsNull()) return "null";
        std::string out = "[";
        for (const Ref<T>& item : list) {
            if (out.size() > 1) out += ',';
            out += item ? scripts::ToJson(*item) : std::string("null");
        }
        return out + "]";
    }
    static std::string ToJson(const boost::json::value& obj);

    // Reads a JSON text into a new record of type T: null when the text is not JSON of T's
    // shape (with `error`, when given, naming where). Unknown keys are skipped; absent members
    // stay at their defaults. For a list type (`ToObject<Refs<MailItem>>`) the list itself comes
    // back, null on failure.
    template <class T>
    static auto ToObject(std::string_view str, JsonError* error = nullptr) {
        if constexpr (IsListOrDict<T>::value) {
            T out;
            if (!ReadJsonValue(*reflect::FieldOf<T>::Get(), &out, str, error)) out.SetNull();
            return out;
        } else {
            return FromJson<T>(str, error);
        }
    }
    // Converts an untyped JSON value, or another record, to T by a round trip through its text:
    // the `data` of a drop becomes the DBProp, DBUserEquip or DBUserHero of its kind this way.
    template <class T>
    static auto ToObject(const RawJson& data, JsonError* error = nullptr) {
        return ToObject<T>(data.IsNull() ? std::string_view("null") : std::string_view(data.str()), error);
    }
    template <class T, class V>
    requires std::is_same_v<V, boost::json::value>
    static auto ToObject(const V& data, JsonError* error = nullptr) {
        return ToObject<T>(ToJson(data), error);
    }
    template <class T, class U>
    static auto ToObject(const Ref<U>& data, JsonError* error = nullptr) {
        return ToObject<T>(ToJson(data), error);
    }
    // Reads a JSON text into the untyped tree of objects, arrays and values; a null value for a
    // text that is not JSON.
    static boost::json::value ToObject(std::string_view str);

    // ----- Comma lists ------------------------------------------------------------------------

    // "1,2,3" → {1, 2, 3}; empty for an empty or null text. Each part may carry a sign and blanks
    // around it. A part that is no integer (an empty part, or one out of range) reads as 0 and
    // keeps its place, so that an id list stays aligned with the count list beside it.
    static std::vector<int> GetIntList(std::string_view strings);
    // The parts between the commas as they stand, empty parts included (",": two empty texts);
    // empty for an empty or null text.
    static std::vector<std::string> GetStringList(std::string_view strings);

    // ----- Random numbers (any thread) --------------------------------------------------------

    // A uniform integer with min ≤ n < max. Mind the order: the upper bound comes first. Equal
    // bounds, or an upper bound below the lower one, give `min`.
    static int Random(int max, int min);
    // A value from 0 up to, not including, `value`, in steps of 0.01; 0 for a value below 0.01.
    static float RandomFloat(float value);
    // An element at random; T's default, without drawing, when there is none.
    template <class T, std::size_t N>
    static T RandomArray(const T (&items)[N]) {
        return items[static_cast<std::size_t>(Random(static_cast<int>(N), 0))];
    }
    template <class T>
    static T RandomArray(std::span<const T> items) {
        if (items.empty()) return T{};
        return items[static_cast<std::size_t>(Random(static_cast<int>(items.size()), 0))];
    }
    template <class T>
    static T RandomList(const std::vector<T>& items) {
        return RandomArray(std::span<const T>(items));
    }
    template <class T>
    static T RandomList(const List<T>& items) {
        return RandomArray(std::span<const T>(items.vector()));
    }
    // Restarts the current generator from a seed, so that a run can be repeated.
    static void Seed(std::uint64_t seed);

    // ----- Members by name and copies ---------------------------------------------------------

    // The member of a record called `name` (its wire name); a dotted path such as "user.level"
    // walks into linked records, to any depth. None when a step names no member, or passes
    // through a null record or a member that is no record.
    template <class T>
    static MemberValue GetValue(const T& data, std::string_view name) {
        return GetValue(TypeOf<T>(), &data, name);
    }
    template <class T>
    static MemberValue GetValue(const Ref<T>& data, std::string_view name) {
        return data ? GetValue(TypeOf<T>(), data.get(), name) : MemberValue();
    }
    static MemberValue GetValue(const RecordType& type, const void* data, std::string_view name);

    // A copy of a record: its own members, sharing the records and list elements it links to.
    template <class T>
    static T Clone(const T& source) {
        return source;
    }
    template <class T>
    static Ref<T> Clone(const Ref<T>& source) {
        return source ? std::make_shared<T>(*source) : nullptr;
    }

    // ----- Fields store -----------------------------------------------------------------------

    // Stores or replaces a value under a name, for the rest of the run. Numbers, bools and texts
    // are kept as 64-bit integers, doubles, bools and std::string; anything else as it is.
    template <class T>
    static void SetFields(std::string_view name, T value) {
        using V = std::decay_t<T>;
        if constexpr (std::is_same_v<V, bool>) {
            StoreField(name, std::any(value));
        } else if constexpr (std::is_integral_v<V>) {
            StoreField(name, std::any(static_cast<std::int64_t>(value)));
        } else if constexpr (std::is_floating_point_v<V>) {
            StoreField(name, std::any(static_cast<double>(value)));
        } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
            StoreField(name, std::any(std::string(std::string_view(value))));
        } else {
            StoreField(name, std::any(std::move(value)));
        }
    }
    // The stored value, or null.
    static const std::any* GetFields(std::string_view name);
    // The stored value converted: numbers between numeric types (a fraction rounded to the
    // nearest, ties to even), texts parsed, bools as 0 and 1. 0, false or "" when the name is
    // absent or the value does not convert.
    static int GetIntFields(std::string_view name);
    static std::int64_t GetLongFields(std::string_view name);
    static float GetFloatFields(std::string_view name);
    static double GetDoubleFields(std::string_view name);
    static bool GetBoolFields(std::string_view name);
    static std::string GetStringFields(std::string_view name);

    // ----- Numbers ----------------------------------------------------------------------------

    // value × percent / 100.
    static float GetPercent(float value, float percent);
    // value compounded by `percent` per step, `count` times, rounded to the nearest integer with
    // ties to even: (100, 10, 2) gives 121. The factor 1 + percent/100 is formed in single
    // precision and the power and product in double precision, so costs match the servers'.
    static int GetPercentAddValue(int value, float percent, int count);

    // ----- Angles and points ------------------------------------------------------------------

    // The direction from pos1 to pos2 in degrees, counter-clockwise from +x, from −180 to 180.
    static float GetRotation(glm::vec3 pos1, glm::vec3 pos2);
    // The same in radians.
    static float GetAngle(glm::vec3 pos1, glm::vec3 pos2);
    // The point `length` away from pos1 towards pos2, with z = 0.
    static glm::vec3 GetPoint(glm::vec3 pos1, glm::vec3 pos2, float length);
    // The point `length` away from pos at `rotation` degrees clockwise (as on a screen whose y
    // axis points down); z is kept.
    static glm::vec3 GetPointByRotation(glm::vec3 pos, float rotation, float length);

    // ----- Screen and canvas ------------------------------------------------------------------

    // The node's position in screen pixels (origin bottom-left, y up): a world node through the
    // main camera, a node under a canvas from its canvas position. z is 0: the view is flat.
    static glm::vec3 GetScreenPosition(engine::Node node);
    // The node's position taken as a screen point, brought into the world by the main camera.
    static glm::vec3 GetWorldPosition(engine::Node node);
    // A screen point in the coordinates of the root canvas (origin at its centre, y up), z = 0.
    static glm::vec3 GetUIPosition(glm::vec3 screen);
    // The canvas in canvas units. The canvas keeps its aspect on every window, with bars beside
    // it, so what is visible of it is always its whole width and height.
    static float GetScreenWidth();
    static float GetScreenHeight();
    // Draws the node's pictures lit (`light`) or plain. The node itself when it is named "mesh",
    // else its child "mesh"; nothing when there is none. Every sprite and image on that node
    // changes.
    static void LightMesh(engine::Node node, bool light);

    // ----- Colours and texts ------------------------------------------------------------------

    // An HTML colour text as RGBA from 0 to 1: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a name
    // such as "red" or "white". Transparent black (0, 0, 0, 0) for anything else.
    static glm::vec4 HexToColor(std::string_view hex);
    // The display width of a text in UTF-16 units: 2 for a unit of 128 or more and for "^", 1
    // for any other (a character outside the basic plane is two units).
    static int RealStringLength(std::string_view str);
    // The display width of a text by characters: 2 for a character that is not ASCII and for
    // "?", 1 for any other.
    static int GetStringRealLength(std::string_view str);

    // ----- Files ------------------------------------------------------------------------------

    // Replaces the file with `data`: a temporary file beside it is written and renamed into
    // place, so a failed write leaves the old file as it was. Creates missing folders. False,
    // with a logged error, when the file cannot be written.
    static bool SaveFile(const std::filesystem::path& path, std::string_view data);
    static bool SaveFile(const std::filesystem::path& path, std::span<const std::uint8_t> data);
    // Depth first: the files directly in `path` (by name) for one named exactly `fileName`, then
    // each subfolder by name, recursively. The full path of the first hit, or "". Symbolic links
    // to folders are not followed; unreadable folders are skipped.
    static std::string SearchFile(const std::filesystem::path& path, std::string_view fileName);

    // ----- Log --------------------------------------------------------------------------------

    // One info line, "\n信息：" followed by each value and three blanks after each.
    template <class... A>
    static void log(const A&... values) {
        std::string line = "\n信息：";
        (AppendValue(line, values, "   "), ...);
        engine::Log::Write(engine::LogLevel::Info, line);
    }
    // One error line, "\n错误：" followed by each value and two blanks after each.
    template <class... A>
    static void error(const A&... values) {
        std::string line = "\n错误：";
        (AppendValue(line, values, "  "), ...);
        engine::Log::Write(engine::LogLevel::Error, line);
    }

private:
    template <class T>
    struct IsListOrDict : std::false_type {};
    template <class T>
    struct IsListOrDict<List<T>> : std::true_type {};
    template <class T>
    struct IsListOrDict<Dict<T>> : std::true_type {};

    static void StoreField(std::string_view name, std::any value);

    template <class T>
    static void AppendValue(std::string& line, const T& value, std::string_view gap) {
        if constexpr (std::is_same_v<T, bool>) {
            line += value ? "true" : "false";
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            line += std::string_view(value);
        } else if constexpr (std::is_same_v<T, RawJson>) {
            line += value.str();
        } else {
            line += fmt::format("{}", value);
        }
        line += gap;
    }
};

}  // namespace scripts
