#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// A 2D affine map: (u, v) goes to (a*u + c*v + tx, b*u + d*v + ty).
// `l * r` applies r first, then l.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    glm::vec2 Apply(glm::vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float Determinant() const { return a * d - b * c; }
    friend Affine2D operator*(const Affine2D& l, const Affine2D& r) {
        return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,          l.a * r.c + l.c * r.d,
                l.b * r.c + l.d * r.d, l.a * r.tx + l.c * r.ty + l.tx, l.b * r.tx + l.d * r.ty + l.ty};
    }
};

// One picture of a posed skeleton, ready to draw.
// `transform` maps a point of the picture, in its pixels with u to the right and v down from its
// top-left corner, to skeleton space: pixels, x to the right, y up, origin at the skeleton's origin
// (between the feet of a figure). It contains the flip from the picture's y-down to y-up, so its
// determinant is negative unless an odd number of negative scales flips it back.
// `picture` names an asset in the rig's own bundle and stays valid while the SkeletonData lives.
struct PosedPart {
    std::string_view slot;
    std::string_view picture;
    Affine2D transform;
    float alpha = 1;
};

// A parsed rig: bones, slots, parts and animations, shared by every SkeletonState that plays it.
// Immutable once parsed, so one instance may serve many figures.
//
// The rig text is line based; `#` starts a comment, tokens are separated by blanks, attributes are
// KEY=VALUE, numbers are plain decimals, angles are degrees counter-clockwise, lengths are pixels in
// skeleton space (y up). The first line is `rig 1`. Declarations, each name unique in its kind:
//
//   part NAME [pivot=U,V]
//       A picture NAME of the rig's bundle; U,V (default 0,0) is its attachment point in picture
//       pixels (y down, as the picture is drawn).
//   bone NAME [parent=BONE] [x=] [y=] [rot=] [sx=] [sy=] [scale=]
//       Setup pose relative to the parent (declared earlier), or to the origin without one.
//       A bone's local transform is translate(x, y) * rotate(rot) * scale(sx, sy).
//   slot NAME bone=BONE [part=PART|none] [x=] [y=] [rot=] [sx=] [sy=] [scale=] [alpha=]
//       A place where a part is drawn, in bone space; the part's pivot lands at x,y. Slots are drawn
//       in the order they are declared, first at the back.
//   anim NAME [length=SECONDS]
//     bone BONE PROP KEY...      PROP: rot, x, y (added to the setup values), sx, sy, scale
//                                (multiplying the setup scale); KEY is TIME:VALUE or
//                                TIME:VALUE:CURVE, CURVE (towards the next key) being linear,
//                                step, in, out or ease (in and out); times strictly increase.
//     slot SLOT alpha KEY...     alpha replaces the setup alpha
//     slot SLOT part TIME:PART...  the part shown from TIME on (`none` hides the slot)
//     event TIME NAME
//   end
//       An animation's length defaults to its last key or event time. Before its first key a
//       timeline holds the first value, after its last key the last value; what an animation does
//       not key stays in the setup pose. Rotations interpolate as written (no shortest arc).
class SkeletonData {
public:
    // Null, with the line and reason logged as an error, when the text is not a valid rig.
    static std::shared_ptr<SkeletonData> Parse(std::string_view text);

    // Animation names in declaration order.
    const std::vector<std::string>& Animations() const { return animationNames_; }
    // The part pictures the rig declares, in declaration order.
    const std::vector<std::string>& Pictures() const { return pictureNames_; }
    bool HasAnimation(std::string_view name) const { return FindAnimation(name) >= 0; }
    // Length in seconds, or a negative number for an unknown animation.
    float Duration(std::string_view name) const;
    size_t BoneCount() const { return bones_.size(); }

private:
    friend class SkeletonState;
    friend class RigParser;

    enum class Curve { Linear, Step, In, Out, Ease };
    enum class Prop { Rot, X, Y, Sx, Sy };
    struct Key {
        float time = 0;
        float value = 0;
        Curve curve = Curve::Linear;
    };
    struct Bone {
        std::string name;
        int parent = -1;
        float x = 0, y = 0, rot = 0, sx = 1, sy = 1;
    };
    struct Part {
        std::string name;
        float pivotU = 0, pivotV = 0;
    };
    struct Slot {
        std::string name;
        int bone = 0;
        int part = -1;
        float alpha = 1;
        Affine2D place;  // bone space from the part's pivot-relative, y-up coordinates
    };
    struct BoneTimeline {
        int bone = 0;
        Prop prop = Prop::Rot;
        std::vector<Key> keys;
    };
    struct AlphaTimeline {
        int slot = 0;
        std::vector<Key> keys;
    };
    struct PartKey {
        float time = 0;
        int part = -1;
    };
    struct PartTimeline {
        int slot = 0;
        std::vector<PartKey> keys;
    };
    struct Event {
        float time = 0;
        std::string name;
    };
    struct Animation {
        std::string name;
        float length = 0;
        std::vector<BoneTimeline> bones;
        std::vector<AlphaTimeline> alphas;
        std::vector<PartTimeline> parts;
        std::vector<Event> events;  // sorted by time
    };

    int FindAnimation(std::string_view name) const;

    std::vector<Bone> bones_;
    std::vector<Part> parts_;
    std::vector<Slot> slots_;
    std::vector<Animation> animations_;
    std::vector<std::string> animationNames_;
    std::vector<std::string> pictureNames_;
};

// One figure playing a rig on a single track. Not thread-safe; one per figure.
//
// SetAnimation starts an animation at time 0 and shows its first frame at once. Update advances the
// track, recomputes the pose, then reports the events passed (an event at time 0 on the first update
// after SetAnimation, also with 0 seconds) and, at the end of each pass, the completion. A looping
// track wraps and reports completion once per Update in which a pass ended; a non-looping one stops
// on its last frame, reports completion once and then stays there. A callback may call
// SetAnimation or ClearTrack; what the interrupted Update had left to report is dropped. A callback
// must not destroy this state.
class SkeletonState {
public:
    explicit SkeletonState(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *data_; }

    // False, with a logged error, when the rig has no such animation; the track is then cleared.
    bool SetAnimation(std::string_view name, bool loop);
    // Empties the track; the pose stays as it is.
    void ClearTrack();
    // Negative seconds count as 0.
    void Update(float seconds);
    // Shows the setup pose until the next Update or SetAnimation; the track is kept.
    void SetToSetupPose();

    void OnComplete(std::function<void(std::string_view animation)> callback) {
        onComplete_ = std::move(callback);
    }
    void OnEvent(std::function<void(std::string_view animation, std::string_view event)> callback) {
        onEvent_ = std::move(callback);
    }

    // The animation on the track, or "" when it is empty.
    std::string_view Animation() const;
    bool Looping() const { return loop_; }
    // Seconds into the current pass.
    float Time() const { return time_; }

    // The visible parts (a part shown, alpha above 0) in drawing order.
    const std::vector<PosedPart>& Pose() const { return pose_; }

private:
    void Apply(bool withAnimation);

    std::shared_ptr<const SkeletonData> data_;
    int animation_ = -1;
    bool loop_ = false;
    bool started_ = false;
    bool finished_ = false;
    float time_ = 0;
    unsigned serial_ = 0;
    std::function<void(std::string_view)> onComplete_;
    std::function<void(std::string_view, std::string_view)> onEvent_;
    struct Local {
        float x, y, rot, sx, sy;
    };
    std::vector<Local> local_;
    std::vector<int> slotPart_;
    std::vector<float> slotAlpha_;
    std::vector<Affine2D> world_;
    std::vector<PosedPart> pose_;
};

}  // namespace engine
