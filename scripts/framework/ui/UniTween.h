#pragma once
// A chainable builder around one tween sequence of the engine, for every animated change of a node:
// fades of pages, pop-ins of dialogs, the press scale of buttons, moving numbers, hops of fighters.
//
//   UniTransform::CreateTween(coin)->MoveBy({0, 80, 0}, 0.4f).Fade(0, 0.2f).Start(true);
//
// A UniTween animates one target node. It is normally made by UniTransform::CreateTween, which lists
// it with that node so that it ends with the node; UniTween::Make makes one that no node lists.
// Every builder appends one step (steps play one after another; Insert places one beside them) and
// returns the same tween. The sequence plays by itself from the next frame in scaled game time, so a
// chain plays even without Start, and nothing can be appended once it has started.
//
// Completion: `Start(true)` frees the target with a 0.3 s fade when the sequence ends, unless a
// completion action is set. `OnComplete(cb)` sets the action, replacing any earlier one (also
// FadeOut's deactivation): the tween leaves its node's list, `cb` runs, and then, when Start was
// given true, the target is freed. A tween that ends without a completion action stays listed until
// its node is cleaned. Kill and Stop end it without running any completion action; Stop also takes
// it off its node's list. A looping sequence never completes.
//
// Eases: moves, scales, rotations and hops are linear; the fades slow toward their end. SetEase
// gives every step made so far another curve.
//
// Callbacks run guarded (Guarded.h): an exception ends the callback and is logged. A tween whose
// target has died stops silently, without its completion action. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace scripts {

class UniTween;
using UniTweenPtr = std::shared_ptr<UniTween>;

class UniTween : public std::enable_shared_from_this<UniTween> {
    struct Key {};

public:
    // A tween that no node lists (UniTransform::CreateTween lists the ones it makes).
    static UniTweenPtr Make(engine::Node target);
    UniTween(Key, engine::Node target);
    UniTween(const UniTween&) = delete;
    UniTween& operator=(const UniTween&) = delete;

    // ----- steps ----------------------------------------------------------------------------

    // Local scale to (value, value, value); one factor of it.
    UniTween& Scale(float value, float time);
    UniTween& ScaleX(float value, float time);
    UniTween& ScaleY(float value, float time);
    UniTween& ScaleZ(float value, float time);
    // Local position to `value`; one coordinate of it.
    UniTween& Move(glm::vec3 value, float time);
    UniTween& MoveX(float value, float time);
    UniTween& MoveY(float value, float time);
    UniTween& MoveZ(float value, float time);
    // To the position at the moment of this call plus `value` (not the end of the steps before it).
    UniTween& MoveBy(glm::vec3 value, float time);
    // To `value` at `speed` units per 1/60 s, measured from the position at the moment of the call.
    UniTween& MoveUniformSpeed(glm::vec3 value, float speed);
    // Rotation to the Euler angles (0, 0, value) or `value` in degrees, along the shorter arc.
    UniTween& RotateZ(float value, float time);
    UniTween& Rotate(glm::vec3 value, float time);
    // The alpha of the target's canvas group (added when missing) from its value when the step
    // starts to `value`.
    UniTween& Fade(float value, float time);
    // At once: alpha 0 and the target activated; then Fade(1, time).
    UniTween& FadeIn(float time);
    // Fade(0, time), then a completion action that deactivates the target.
    UniTween& FadeOut(float time);
    // At once the target is activated; with `value` 1 its world sprite turns transparent and the
    // step takes it to opaque, with any other value the step takes it to transparent.
    UniTween& FadeSprite(int value, float time);
    // Hops toward −x of the parent's space by `lenght` in all (a negative length hops toward +x):
    // one hop of `height`; two (height, then half of it); three (height, 2/3 and 1/3 of it); each
    // hop's share of the time and length is equal. The first hop is a step of the sequence; each
    // later one starts when the one before ends, from where the target then is, and is made only
    // while the target lives. `onComplete`, when given, runs `time` seconds later from a timer of
    // the target (Kill and Stop do not cancel it; freeing the target's timers does).
    UniTween& Jump(float height, float lenght, float time, std::function<void()> onComplete = {});
    UniTween& Jump2(float height, float lenght, float time, std::function<void()> onComplete = {});
    UniTween& Jump3(float height, float lenght, float time, std::function<void()> onComplete = {});
    // An engine tween placed at `timePosition` of the sequence, beside the other steps.
    UniTween& Insert(float timePosition, const engine::TweenPtr& tween);

    // ----- control --------------------------------------------------------------------------

    UniTween& Start(bool completeFree = false);
    UniTween& OnComplete(std::function<void()> cb);
    // `cb(*this)` on every frame in which the sequence advances; replaces any earlier one.
    UniTween& OnUpdate(std::function<void(UniTween&)> cb);
    // Repeats for ever (true) or plays once (false); a repeating sequence never completes.
    UniTween& SetLoop(bool value, engine::LoopType type = engine::LoopType::Restart);
    UniTween& SetEase(engine::Ease ease);
    // Ends every step and the sequence without completing them.
    void Kill();
    // Takes the tween off its node's list, then Kill.
    void Stop();

    engine::Node Target() const { return target_; }
    const engine::TweenPtr& Sequence() const { return sequence_; }
    // Every step this tween made or was given, later hops included, in the order they were added.
    const std::vector<engine::TweenPtr>& Tweens() const { return tweens_; }
    bool CompleteFree() const { return state_->completeFree; }
    // Identifies the tween in its node's list for the whole run.
    std::uint64_t Id() const { return state_->id; }

private:
    // What completion actions need after the builder itself may be gone.
    struct State {
        std::uint64_t id{};
        engine::Node target;
        bool completeFree{};
    };
    struct Hop {
        float length, height, time;
    };

    UniTween& Append(const engine::TweenPtr& step);
    UniTween& Hops(std::vector<Hop> hops, float time, std::function<void()> onComplete);
    static void MakeHop(const std::weak_ptr<UniTween>& self, engine::Node target, std::vector<Hop> hops,
                        std::size_t index, bool inSequence, const engine::TweenPtr& sequence);

    engine::Node target_;
    engine::TweenPtr sequence_;
    std::vector<engine::TweenPtr> tweens_;
    std::shared_ptr<State> state_;
};

}  // namespace scripts
