/*
 * Reads a line-based text rig into bones, slots, parts and animations, then plays them back as a
 * list of placed pictures. The parser resolves names to indices as it goes, so a thing must be
 * declared before it is used, and a parent bone therefore comes before its children. Playback
 * relies on this, and on sorted events and strictly increasing keys, none of which it checks
 * again. Each pose is rebuilt from the setup values, with the current animation laid over them.
 * Update moves the time, poses, and only then calls the event and completion callbacks, which may
 * themselves switch the animation.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Scales first, then rotates, then moves. The first two numbers are where the x axis lands and the
// next two the y axis: with rot 90, sx 2 and x 5, the point (1, 0) goes to (5, 2).
Affine2D Compose(float x, float y, float rotDegrees, float sx, float sy) {
    const float r = rotDegrees * kPi / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

// Splits at blanks into views of the caller's text, which must outlive them. A '#' cuts the line
// even in the middle of a word, and '\r' counts as blank so that Windows line ends parse.
std::vector<std::string_view> Tokens(std::string_view line) {
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The characters are listed rather than asked of the locale. The separators of the format, '=',
// ':', ',' and '#', are thus kept out of names.
bool ValidName(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

std::optional<float> Number(std::string_view text) {
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "1.5x" and an empty string fail. from_chars accepts "inf"
    // and "nan", which isfinite then rejects so that they cannot spread through the transforms.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Raised inside the parser only; Parse turns it into a logged error and a null result.
struct RigError {
    std::string message;
};

}  // namespace

// Holds the state of a single run: the line count and the open animation are not reset, so each
// text needs a new parser.
class RigParser {
public:
    using Data = SkeletonData;

    std::shared_ptr<SkeletonData> Run(std::string_view text) {
        auto data = std::make_shared<SkeletonData>();
        data_ = data.get();
        size_t pos = 0;
        bool header = false;
        // With <=, an empty text still gives one empty line and ends in the "empty rig" error. A
        // last line without '\n' sets pos to size + 1, which stops the loop.
        while (pos <= text.size()) {
            size_t nl = text.find('\n', pos);
            std::string_view line =
                text.substr(pos, nl == std::string_view::npos ? text.size() - pos : nl - pos);
            pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
            ++lineNo_;
            auto tokens = Tokens(line);
            if (tokens.empty()) continue;
            // Blank and comment lines were skipped above, so they may come before the header.
            if (!header) {
                if (tokens.size() != 2 || tokens[0] != "rig") Fail("the first line must be 'rig 1'");
                if (tokens[1] != "1") Fail(fmt::format("unsupported rig version '{}'", tokens[1]));
                header = true;
                continue;
            }
            Line(tokens);
        }
        if (!header) Fail("empty rig");
        if (anim_) Fail(fmt::format("animation '{}' has no 'end'", anim_->name));
        // The name lists are filled once parsing has succeeded, in the same order as the entries,
        // so an index fits both.
        for (auto& part : data->parts_) data->pictureNames_.push_back(part.name);
        for (auto& anim : data->animations_) data->animationNames_.push_back(anim.name);
        return data;
    }

    // After a failure this is the line that raised it; for errors found at the end of the text it
    // is the last line.
    size_t LineNo() const { return lineNo_; }

private:
    using Attrs = std::vector<std::pair<std::string_view, std::string_view>>;

    // Being noreturn lets callers go on as if the check had passed, without a return value for the
    // failed branch.
    [[noreturn]] static void Fail(std::string message) { throw RigError{std::move(message)}; }

    void Line(const std::vector<std::string_view>& t) {
        // "bone" and "slot" declare things outside an animation but key them inside one, so the
        // open animation decides the meaning. It also means that animations cannot nest.
        if (anim_) {
            if (t[0] == "end" && t.size() == 1) return EndAnimation();
            if (t[0] == "bone") return BoneTimeline(t);
            if (t[0] == "slot") return SlotTimeline(t);
            if (t[0] == "event") return EventLine(t);
            Fail(fmt::format("'{}' is not allowed inside an animation", t[0]));
        }
        if (t[0] == "part") return PartLine(t);
        if (t[0] == "bone") return BoneLine(t);
        if (t[0] == "slot") return SlotLine(t);
        if (t[0] == "anim") return AnimLine(t);
        Fail(fmt::format("unknown statement '{}'", t[0]));
    }

    static std::string_view Name(const std::vector<std::string_view>& t, std::string_view what) {
        if (t.size() < 2 || !ValidName(t[1]))
            Fail(fmt::format("{} needs a name of letters, digits, _ - .", what));
        return t[1];
    }

    // Splits words at their first '=' and keeps their order. Values may be empty here; reading
    // them as a number or a name rejects that later. The key and value are views into the line.
    static Attrs Attributes(const std::vector<std::string_view>& t, size_t from,
                            std::initializer_list<std::string_view> allowed) {
        Attrs out;
        for (size_t i = from; i < t.size(); ++i) {
            auto eq = t[i].find('=');
            if (eq == std::string_view::npos || eq == 0)
                Fail(fmt::format("expected KEY=VALUE, got '{}'", t[i]));
            auto key = t[i].substr(0, eq);
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                Fail(fmt::format("unknown attribute '{}'", key));
            // Refusing repeats here means the callers need not care which of two values would win.
            for (auto& [k, v] : out)
                if (k == key) Fail(fmt::format("attribute '{}' given twice", key));
            out.emplace_back(key, t[i].substr(eq + 1));
        }
        return out;
    }

    static float Num(std::string_view text, std::string_view what) {
        auto v = Number(text);
        if (!v) Fail(fmt::format("{}: '{}' is not a number", what, text));
        return *v;
    }

    template <typename T>
    static int Find(const std::vector<T>& list, std::string_view name) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name) return static_cast<int>(i);
        return -1;
    }

    template <typename T>
    static void Unique(const std::vector<T>& list, std::string_view name, std::string_view what) {
        if (Find(list, name) >= 0) Fail(fmt::format("{} '{}' declared twice", what, name));
    }

    // A new entry of `list` named by the statement's second word, a name not used in it before.
    template <typename T>
    static T Declared(const std::vector<std::string_view>& t, const std::vector<T>& list,
                      std::string_view what) {
        auto name = Name(t, what);
        Unique(list, name, what);
        T item;
        item.name = name;
        return item;
    }

    // Only entries already stored are searched, so a forward reference fails as unknown.
    template <typename T>
    static int Known(const std::vector<T>& list, std::string_view name, std::string_view what) {
        int i = Find(list, name);
        if (i < 0) Fail(fmt::format("unknown {} '{}'", what, name));
        return i;
    }
    int BoneIndex(std::string_view name) const { return Known(data_->bones_, name, "bone"); }
    int SlotIndex(std::string_view name) const { return Known(data_->slots_, name, "slot"); }
    int PartIndex(std::string_view name) const {
        // -1 stands for no picture, and Apply skips such a slot.
        return name == "none" ? -1 : Known(data_->parts_, name, "part");
    }

    // Reads the placement attributes shared by bones and slots.
    struct Place {
        float x = 0, y = 0, rot = 0, sx = 1, sy = 1;
    };
    // Expects a key that the caller's allowed list has let through, so what is left after x, y and
    // rot is scale, sx or sy. scaleKinds must start at 0 for a statement and be passed to each
    // call for it.
    static void PlaceAttr(Place& p, std::string_view key, std::string_view value, int& scaleKinds) {
        float v = Num(value, key);
        if (key == "x")
            p.x = v;
        else if (key == "y")
            p.y = v;
        else if (key == "rot")
            p.rot = v;
        else {
            // Bit 1 records scale and bit 2 records sx or sy, so 3 means both kinds were given, in
            // either order.
            scaleKinds |= key == "scale" ? 1 : 2;
            if (scaleKinds == 3) Fail("'scale' given with 'sx' or 'sy'");
            // scale passes both tests and sets both factors, while sx=2 sets only p.sx and leaves
            // sy at 1.
            if (key != "sy") p.sx = v;
            if (key != "sx") p.sy = v;
        }
    }

    void PartLine(const std::vector<std::string_view>& t) {
        auto part = Declared(t, data_->parts_, "part");
        for (auto& [key, value] : Attributes(t, 2, {"pivot"})) {
            auto comma = value.find(',');
            if (comma == std::string_view::npos) Fail("pivot needs U,V");
            // The pivot is in picture pixels from the top-left corner, as Apply subtracts it from
            // pixel positions.
            part.pivotU = Num(value.substr(0, comma), key);
            part.pivotV = Num(value.substr(comma + 1), key);
        }
        data_->parts_.push_back(std::move(part));
    }

    void BoneLine(const std::vector<std::string_view>& t) {
        auto bone = Declared(t, data_->bones_, "bone");
        Place p;
        int scaleKinds = 0;
        for (auto& [key, value] : Attributes(t, 2, {"parent", "x", "y", "rot", "sx", "sy", "scale"})) {
            // The bone itself is stored only after its attributes are read, so it cannot name
            // itself as parent, and a parent's index is always lower than the child's.
            if (key == "parent")
                bone.parent = BoneIndex(value);
            else
                PlaceAttr(p, key, value, scaleKinds);
        }
        bone.x = p.x, bone.y = p.y, bone.rot = p.rot, bone.sx = p.sx, bone.sy = p.sy;
        data_->bones_.push_back(std::move(bone));
    }

    void SlotLine(const std::vector<std::string_view>& t) {
        auto slot = Declared(t, data_->slots_, "slot");
        Place p;
        int scaleKinds = 0;
        bool hasBone = false;
        for (auto& [key, value] :
             Attributes(t, 2, {"bone", "part", "x", "y", "rot", "sx", "sy", "scale", "alpha"})) {
            if (key == "bone")
                slot.bone = BoneIndex(value), hasBone = true;
            else if (key == "part")
                slot.part = PartIndex(value);
            else if (key == "alpha")
                slot.alpha = Num(value, key);
            else
                PlaceAttr(p, key, value, scaleKinds);
        }
        if (!hasBone) Fail(fmt::format("slot '{}' needs bone=", slot.name));
        // Timelines can key a slot's alpha and part but not its placement, so the matrix is built
        // once here.
        slot.place = Compose(p.x, p.y, p.rot, p.sx, p.sy);
        data_->slots_.push_back(std::move(slot));
    }

    void AnimLine(const std::vector<std::string_view>& t) {
        auto name = Name(t, "anim");
        Unique(data_->animations_, name, "animation");
        // The animation stays out of data_ until its "end", so an unfinished one is never found by
        // name.
        anim_.emplace();
        anim_->name = name;
        lengthGiven_ = false;
        for (auto& [key, value] : Attributes(t, 2, {"length"})) {
            anim_->length = Num(value, key);
            if (anim_->length < 0) Fail("length must not be negative");
            lengthGiven_ = true;
        }
    }

    void EndAnimation() {
        auto& a = *anim_;
        // Without length= the animation ends at its latest key or event: a last key at 0.8 and an
        // event at 1.2 give 1.2. With neither, the length is 0. The calls to back() rely on
        // timelines being refused when they have no keys.
        if (!lengthGiven_) {
            float last = 0;
            for (auto& tl : a.bones) last = std::max(last, tl.keys.back().time);
            for (auto& tl : a.alphas) last = std::max(last, tl.keys.back().time);
            for (auto& tl : a.parts) last = std::max(last, tl.keys.back().time);
            for (auto& e : a.events) last = std::max(last, e.time);
            a.length = last;
        }
        // Update stops at the first event past its range, so the order matters. The stable sort
        // keeps events of equal time in file order.
        std::stable_sort(a.events.begin(), a.events.end(),
                         [](const auto& l, const auto& r) { return l.time < r.time; });
        data_->animations_.push_back(std::move(a));
        anim_.reset();
    }

    static float Time(std::string_view text) {
        float v = Num(text, "key time");
        if (v < 0) Fail("key times must not be negative");
        return v;
    }

    static void CheckIncreasing(float previous, float time, bool first) {
        // The first key has nothing before it and may be at 0. Strict growth keeps the time
        // between two keys above zero, which the interpolation divides by.
        if (!first && time <= previous) Fail("key times must strictly increase");
    }

    // Reads TIME:VALUE or TIME:VALUE:CURVE words. "0.5:10:ease" gives time 0.5, value 10 and a
    // curve that shapes the stretch from this key to the next one.
    std::vector<SkeletonData::Key> Keys(const std::vector<std::string_view>& t, size_t from) const {
        if (from >= t.size()) Fail("a timeline needs at least one key");
        std::vector<SkeletonData::Key> keys;
        for (size_t i = from; i < t.size(); ++i) {
            auto c1 = t[i].find(':');
            if (c1 == std::string_view::npos) Fail(fmt::format("expected TIME:VALUE, got '{}'", t[i]));
            auto rest = t[i].substr(c1 + 1);
            auto c2 = rest.find(':');
            SkeletonData::Key key;
            key.time = Time(t[i].substr(0, c1));
            // When there is no second colon, c2 is npos and substr takes all of rest.
            key.value = Num(rest.substr(0, c2), "key value");
            if (c2 != std::string_view::npos) {
                auto curve = rest.substr(c2 + 1);
                using C = SkeletonData::Curve;
                if (curve == "linear")
                    key.curve = C::Linear;
                else if (curve == "step")
                    key.curve = C::Step;
                else if (curve == "in")
                    key.curve = C::In;
                else if (curve == "out")
                    key.curve = C::Out;
                else if (curve == "ease")
                    key.curve = C::Ease;
                else
                    Fail(fmt::format("unknown curve '{}'", curve));
            }
            CheckIncreasing(keys.empty() ? 0 : keys.back().time, key.time, keys.empty());
            keys.push_back(key);
        }
        return keys;
    }

    void AddBoneTimeline(int bone, SkeletonData::Prop prop, std::vector<SkeletonData::Key> keys) {
        // Apply would add or multiply both timelines, so a second one is refused. As scale is
        // stored as sx and sy, it also clashes with either of them.
        for (auto& tl : anim_->bones)
            if (tl.bone == bone && tl.prop == prop) Fail("a bone property is keyed twice in one animation");
        anim_->bones.push_back({bone, prop, std::move(keys)});
    }

    void BoneTimeline(const std::vector<std::string_view>& t) {
        if (t.size() < 3) Fail("expected 'bone BONE PROP KEY...'");
        int bone = BoneIndex(t[1]);
        using P = SkeletonData::Prop;
        auto keys = Keys(t, 3);
        auto prop = t[2];
        if (prop == "scale") {
            // The first call copies the keys because the second still needs them and moves them
            // away.
            AddBoneTimeline(bone, P::Sx, keys);
            AddBoneTimeline(bone, P::Sy, std::move(keys));
            return;
        }
        P p;
        if (prop == "rot")
            p = P::Rot;
        else if (prop == "x")
            p = P::X;
        else if (prop == "y")
            p = P::Y;
        else if (prop == "sx")
            p = P::Sx;
        else if (prop == "sy")
            p = P::Sy;
        else
            Fail(fmt::format("unknown bone property '{}'", prop));
        AddBoneTimeline(bone, p, std::move(keys));
    }

    void SlotTimeline(const std::vector<std::string_view>& t) {
        if (t.size() < 3) Fail("expected 'slot SLOT alpha|part KEY...'");
        int slot = SlotIndex(t[1]);
        if (t[2] == "alpha") {
            for (auto& tl : anim_->alphas)
                if (tl.slot == slot) Fail("a slot's alpha is keyed twice in one animation");
            anim_->alphas.push_back({slot, Keys(t, 3)});
            return;
        }
        if (t[2] != "part") Fail(fmt::format("unknown slot property '{}'", t[2]));
        // The check comes before the keys are read, so Apply finds at most one part timeline for a
        // slot.
        for (auto& tl : anim_->parts)
            if (tl.slot == slot) Fail("a slot's part is keyed twice in one animation");
        if (t.size() < 4) Fail("a timeline needs at least one key");
        SkeletonData::PartTimeline tl{slot, {}};
        for (size_t i = 3; i < t.size(); ++i) {
            auto c = t[i].find(':');
            if (c == std::string_view::npos) Fail(fmt::format("expected TIME:PART, got '{}'", t[i]));
            // Part keys take no curve: everything after the first colon is the part name.
            // "0.2:none" hides the slot from 0.2 on.
            SkeletonData::PartKey key{Time(t[i].substr(0, c)), PartIndex(t[i].substr(c + 1))};
            CheckIncreasing(tl.keys.empty() ? 0 : tl.keys.back().time, key.time, tl.keys.empty());
            tl.keys.push_back(key);
        }
        anim_->parts.push_back(std::move(tl));
    }

    void EventLine(const std::vector<std::string_view>& t) {
        if (t.size() != 3 || !ValidName(t[2])) Fail("expected 'event TIME NAME'");
        // Events may be written in any order, as EndAnimation sorts them. One placed after an
        // explicit length is not reached in playback.
        anim_->events.push_back({Time(t[1]), std::string(t[2])});
    }

    SkeletonData* data_ = nullptr;
    // Set from an "anim" line to its "end"; Line uses it to tell which statements are allowed.
    std::optional<SkeletonData::Animation> anim_;
    bool lengthGiven_ = false;
    size_t lineNo_ = 0;
};

std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view text) {
    // Declared outside the try so that the handler can still ask for the line number.
    RigParser parser;
    try {
        return parser.Run(text);
    } catch (const RigError& e) {
        spdlog::error("rig line {}: {}", parser.LineNo(), e.message);
        return nullptr;
    }
}

int SkeletonData::FindAnimation(std::string_view name) const {
    for (size_t i = 0; i < animations_.size(); ++i)
        if (animations_[i].name == name) return static_cast<int>(i);
    return -1;
}

// An unknown name gives -1, which cannot be confused with an animation of length 0.
float SkeletonData::Duration(std::string_view name) const {
    int i = FindAnimation(name);
    return i < 0 ? -1.0f : animations_[i].length;
}

SkeletonState::SkeletonState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // An empty skeleton replaces null, so the other methods use data_ without checking it.
    if (!data_) data_ = std::make_shared<SkeletonData>();
    world_.resize(data_->bones_.size());
    pose_.reserve(data_->slots_.size());
    // Gives a usable setup pose before the first Update.
    Apply(false);
}

// The view points into data_ and is empty when no animation is set.
std::string_view SkeletonState::Animation() const {
    return animation_ < 0 ? std::string_view() : std::string_view(data_->animations_[animation_].name);
}

// Starts from time 0 even when the same animation is already playing. The pose changes at once,
// but events at time 0 wait for the next Update. An unknown name stops the track and leaves the
// last pose standing.
bool SkeletonState::SetAnimation(std::string_view name, bool loop) {
    int index = data_->FindAnimation(name);
    if (index < 0) {
        spdlog::error("skeleton has no animation '{}'", name);
        ClearTrack();
        return false;
    }
    // Tells an Update that is in the middle of its callbacks that its track has been replaced.
    ++serial_;
    animation_ = index;
    loop_ = loop;
    time_ = 0;
    started_ = false;
    finished_ = false;
    Apply(true);
    return true;
}

// The pose is not rebuilt, so the last one stays visible until SetToSetupPose or a new animation.
void SkeletonState::ClearTrack() {
    ++serial_;
    animation_ = -1;
    loop_ = false;
    time_ = 0;
    started_ = false;
    finished_ = false;
}

// The track is kept, so with an animation set the next Update poses it again.
void SkeletonState::SetToSetupPose() {
    Apply(false);
}

void SkeletonState::Update(float seconds) {
    if (animation_ < 0) return;
    // Negative steps also become 0, so time never runs backwards.
    if (!(seconds > 0)) seconds = 0;  // also catches NaN
    const auto& anim = data_->animations_[animation_];
    const bool first = !started_;
    started_ = true;
    // A finished animation holds its last pose and sends no more callbacks, so completion is
    // reported once.
    if (finished_) {
        Apply(true);
        return;
    }
    const float from = time_;
    float to = from + seconds;
    bool completed = false, wrapped = false;
    // With no length there is nothing to advance. A looping animation never finishes here and
    // reports completion on every Update, a plain one only once.
    if (anim.length <= 0) {
        completed = true;
        to = 0;
        finished_ = !loop_;
    } else if (to >= anim.length) {
        completed = true;
        if (loop_) {
            wrapped = true;
            // With length 1, a step of 0.3 from 0.9 gives 1.2 and wraps to 0.2. A step over
            // several lengths wraps the same way, and still counts as one completion with one
            // round of events.
            to = std::fmod(to, anim.length);
        } else {
            to = anim.length;
            finished_ = true;
        }
    }
    // Time and pose are settled before the callbacks, so these see the new state, and an animation
    // they start is not overwritten afterwards.
    time_ = to;
    Apply(true);

    const unsigned serial = serial_;
    const std::string_view animName = anim.name;
    // Fires the events after lo up to and including hi. A step from 0.5 to 0.7 sends the event at
    // 0.7 but not the one at 0.5, which the step before has sent. loInclusive lets in events at
    // the very start. Returns false once a callback has changed the track, and the caller must
    // then stop.
    auto fire = [&](float lo, bool loInclusive, float hi) {
        for (const auto& e : anim.events) {
            if (e.time > hi) break;
            if (e.time < lo || (e.time == lo && !loInclusive)) continue;
            if (onEvent_) onEvent_(animName, e.name);
            if (serial != serial_) return false;
        }
        return true;
    };
    if (anim.length <= 0) {
        // Events at time 0 are sent on the first Update only, although the time stays at 0.
        if (first && !fire(0, true, 0)) return;
    } else if (wrapped) {
        // The rest of the old pass goes first, then the new pass from 0 inclusive. An event at 0
        // is therefore sent on each wrap, and not again by the next step, which leaves out its
        // start.
        if (!fire(from, first, anim.length) || !fire(0, true, to)) return;
    } else if (!fire(from, first, to)) {
        return;
    }
    if (completed && onComplete_) onComplete_(animName);
}

namespace {

template <typename Key>
size_t KeyBefore(const std::vector<Key>& keys, float t) {
    // The last key at or before t; keys are few, and a binary search keeps long timelines cheap.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    // For keys at 0, 0.5 and 1, t = 0.5 gives index 1. A time before the first key also gives 0,
    // so callers must test for that case themselves.
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin() - 1);
}

}  // namespace

// Starts again from the setup values on every call, so nothing adds up from frame to frame.
void SkeletonState::Apply(bool withAnimation) {
    const auto& bones = data_->bones_;
    const auto& slots = data_->slots_;
    // Scratch buffers are members so that a frame allocates nothing once they have grown.
    auto& local = local_;
    local.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
        local[i] = {bones[i].x, bones[i].y, bones[i].rot, bones[i].sx, bones[i].sy};
    auto& part = slotPart_;
    auto& alpha = slotAlpha_;
    part.resize(slots.size());
    alpha.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) part[i] = slots[i].part, alpha[i] = slots[i].alpha;

    if (withAnimation && animation_ >= 0) {
        const auto& anim = data_->animations_[animation_];
        const float t = time_;
        // Step stays at 0, holding the first key's value until the next key; the others run from 0
        // to 1. At f = 0.25, In gives 0.0625, Out 0.4375 and Ease 0.15625.
        auto eased = [](SkeletonData::Curve curve, float f) {
            using C = SkeletonData::Curve;
            switch (curve) {
                case C::Step:
                    return 0.0f;
                case C::In:
                    return f * f;
                case C::Out:
                    return 1 - (1 - f) * (1 - f);
                case C::Ease:
                    return f * f * (3 - 2 * f);
                case C::Linear:
                    break;
            }
            return f;
        };
        auto sample = [t, &eased](const std::vector<SkeletonData::Key>& keys) {
            // Outside the keys the end values hold. Returning here also ensures that key i + 1
            // exists below.
            if (t <= keys.front().time) return keys.front().value;
            if (t >= keys.back().time) return keys.back().value;
            size_t i = KeyBefore(keys, t);
            const auto& k0 = keys[i];
            const auto& k1 = keys[i + 1];
            float f = (t - k0.time) / (k1.time - k0.time);
            f = eased(k0.curve, f);
            // From 10 at time 0 to 20 at time 2, linear, time 0.5 gives f = 0.25 and 12.5. Angles
            // are blended as plain numbers, so 350 to 10 turns back through 180.
            return k0.value + (k1.value - k0.value) * f;
        };
        using P = SkeletonData::Prop;
        // Bone keys are relative to the setup pose. A bone with rot 30 and a key of 15 stands at
        // 45, and an sx of 2 with a key of 1.5 becomes 3.
        for (const auto& tl : anim.bones) {
            auto& l = local[tl.bone];
            float v = sample(tl.keys);
            switch (tl.prop) {
                case P::Rot:
                    l.rot += v;
                    break;
                case P::X:
                    l.x += v;
                    break;
                case P::Y:
                    l.y += v;
                    break;
                case P::Sx:
                    l.sx *= v;
                    break;
                case P::Sy:
                    l.sy *= v;
                    break;
            }
        }
        // Alpha keys replace the slot's own alpha, and the first key's value already holds before
        // its time.
        for (const auto& tl : anim.alphas) alpha[tl.slot] = sample(tl.keys);
        for (const auto& tl : anim.parts) {
            // Unlike alpha, the part stays at its setup value until the first key is reached.
            if (t < tl.keys.front().time) continue;
            part[tl.slot] = tl.keys[KeyBefore(tl.keys, t)].part;
        }
    }

    world_.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const auto& l = local[i];
        Affine2D m = Compose(l.x, l.y, l.rot, l.sx, l.sy);
        // One pass is enough because a parent's index is lower, so its world matrix is already up
        // to date.
        world_[i] = bones[i].parent < 0 ? m : world_[bones[i].parent] * m;
    }

    pose_.clear();
    for (size_t i = 0; i < slots.size(); ++i) {
        // The negated test also drops a NaN alpha. Slots that remain keep the order in which they
        // were declared.
        if (part[i] < 0 || !(alpha[i] > 0)) continue;
        const auto& p = data_->parts_[part[i]];
        // Picture pixels (y down) to the part's own y-up frame with its pivot at the origin.
        const Affine2D fromPicture{1, 0, 0, -1, -p.pivotU, p.pivotV};
        // The matrices apply from right to left: picture pixel, pivot frame, slot placement, bone.
        // With pivot 10,20, pixel (10, 20) becomes the origin and pixel (10, 0) lies 20 above it.
        pose_.push_back({slots[i].name, p.name, world_[slots[i].bone] * slots[i].place * fromPicture,
                         std::min(alpha[i], 1.0f)});
    }
}

}  // namespace engine
