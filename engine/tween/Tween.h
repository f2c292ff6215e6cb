#pragma once
// Tweens: values that change over time, and sequences of them.
//
// A tween belongs to a target node and plays by itself: it starts advancing on the frame
// after it was made, in scaled game time (or unscaled with SetUnscaled). Steps can be
// appended to a sequence only until it has started. Appended steps run one after
// another; Insert places a step at a time position beside them. A step captures its start
// value when it first plays.
//
// Safety: a tween whose target node is dead is killed silently (no completion), before it
// touches the node and again after each of its callbacks, so a callback may destroy the
// target, kill its own tween or kill all tweens. Kill() never runs the completion action
// unless asked to.
//
// Loops: SetLoops(n) plays n times, -1 for ever; Restart starts each loop from the
// beginning, Yoyo plays every other loop backwards, Incremental continues each loop from
// where the last ended. A looping tween never completes.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    // A step from the getter's value (read when the step starts) to `to`.
    static TweenPtr Float(Node target, std::function<float()> get, std::function<void(float)> set, float to,
                          float duration);
    static TweenPtr Vector(Node target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                           glm::vec3 to, float duration);
    // A step that calls `apply` with the eased progress; `capture` runs once when it starts.
    static TweenPtr Custom(Node target, std::function<void()> capture, std::function<void(float)> apply,
                           float duration);
    static TweenPtr Sequence(Node target = {});

    // Steps on nodes (local coordinates).
    static TweenPtr Move(Node n, glm::vec3 to, float duration);
    static TweenPtr MoveX(Node n, float to, float duration);
    static TweenPtr MoveY(Node n, float to, float duration);
    static TweenPtr MoveZ(Node n, float to, float duration);
    static TweenPtr ScaleTo(Node n, glm::vec3 to, float duration);
    static TweenPtr ScaleX(Node n, float to, float duration);
    static TweenPtr ScaleY(Node n, float to, float duration);
    static TweenPtr ScaleZ(Node n, float to, float duration);
    // The z angle along the shorter arc.
    static TweenPtr RotateZ(Node n, float degrees, float duration);
    // The three angles, each along its shorter arc.
    static TweenPtr Rotate(Node n, glm::vec3 degrees, float duration);
    // One arc of `height` while the position moves in a straight line to `to` (linear).
    static TweenPtr Jump(Node n, glm::vec3 to, float height, float duration);

    Tween& SetEase(Ease ease);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUnscaled(bool unscaled);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    bool HasOnComplete() const { return static_cast<bool>(onComplete_); }

    // Sequences only, before they start; anything else is ignored.
    Tween& Append(const TweenPtr& step);
    Tween& Insert(float at, const TweenPtr& step);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(std::function<void()> fn);

    // Stops the tween for good; with `complete` it first jumps to the end and completes.
    void Kill(bool complete = false);
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }
    bool IsActive() const { return !killed_ && !completed_; }
    bool Started() const { return started_; }
    // One loop's duration.
    float Duration() const;
    Node Target() const { return target_; }

    // Advances a top-level tween; the manager calls this.
    void Advance(float dt);
    // Jumps a tween to a time (within its loops) and applies it.
    void Goto(float t);

private:
    Tween() = default;
    static TweenPtr Make();
    static TweenPtr NodeStep(Node n, int kind, glm::vec3 to, float duration);
    float TotalDuration() const;
    void ApplyLocal(float loopTime, int loop);
    void Rewind();
    bool TargetDead() const { return hasTarget_ && !target_.Alive(); }

    struct Child {
        float at;
        TweenPtr tween;
    };
    Node target_;
    bool hasTarget_{};
    bool sequence_{};
    float duration_{};
    std::vector<Child> children_;
    std::function<void()> capture_;
    std::function<void(float)> apply_;
    std::function<void()> onUpdate_, onComplete_;
    Ease ease_{Ease::OutQuad};
    int loops_{1};
    LoopType loopType_{LoopType::Restart};
    float elapsed_{};
    float lastT_{-1};
    int lastLoop_{0};
    bool captured_{};
    bool nested_{};
    bool started_{};
    bool paused_{};
    bool killed_{};
    bool completed_{};
    bool unscaled_{};
    long long createdFrame_{};
    // Start and end values of the common node steps, kept here so that their closures stay small.
    glm::vec3 from_{0.f}, to_{0.f};
    friend class TweenManager;
};

// The per-engine list of playing tweens, advanced in the tween phase of each frame.
class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    void Add(const TweenPtr& t);
    void Update(float dt, float unscaledDt);
    // Kills every tween (no completion runs).
    void KillAll();
    size_t Playing() const;

private:
    Engine& engine_;
    std::vector<TweenPtr> tweens_;
};

// Kills every tween of the current engine.
void KillAllTweens();

}  // namespace engine
