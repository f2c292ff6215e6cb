/*
 * Runs tweens and sequences of tweens on the engine's frame. The factories build a tween and
 * register it with TweenManager, which calls Advance each frame; Advance adds up time, Goto turns
 * it into a loop and a local time, and ApplyLocal either writes a value or drives the children.
 * Adding a tween to a sequence marks it nested, after which only the sequence moves it. Steps must
 * be added before the sequence first advances.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include <spdlog/spdlog.h>

namespace engine {

namespace {
long long CurrentFrame() {
    return Engine::Current() ? Engine::Current()->Time().frameCount : 0;
}

// Gives the signed turn of at most 180 degrees: from 350 to 10 the difference of -340 becomes 20.
// Whole turns vanish, so 0 to 720 does not move.
float ShortArc(float from, float to) {
    float d = std::fmod(to - from, 360.f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Without a current engine the tween joins no list, so no frame update reaches it.
void Register(const TweenPtr& t) {
    if (Engine* e = Engine::Current()) e->Service<TweenManager>().Add(t);
}
}  // namespace

TweenPtr Tween::Make() {
    // The derived type has a public implicit constructor that make_shared can call even where
    // Tween's own is not public.
    struct Made : Tween {};
    return std::make_shared<Made>();
}

// The capture closure runs when the tween is first applied, not here, so a step late in a sequence
// starts from the value its predecessors left.
TweenPtr Tween::Custom(Node target, std::function<void()> capture, std::function<void(float)> apply,
                       float duration) {
    TweenPtr t = Make();
    t->target_ = target;
    // A key of 0 means no target, as for intervals and callbacks. Negative durations become 0.
    t->hasTarget_ = target.Key() != 0;
    t->duration_ = duration > 0 ? duration : 0;
    t->capture_ = std::move(capture);
    t->apply_ = std::move(apply);
    t->createdFrame_ = CurrentFrame();
    Register(t);
    return t;
}

TweenPtr Tween::Float(Node target, std::function<float()> get, std::function<void(float)> set, float to,
                      float duration) {
    // Both closures share this value: capture fills it and apply reads it at every update.
    auto from = std::make_shared<float>(0.f);
    return Custom(
        target, [from, get = std::move(get)] { *from = get ? get() : 0.f; },
        [from, set = std::move(set), to](float e) {
            if (set) set(*from + (to - *from) * e);
        },
        duration);
}

TweenPtr Tween::Vector(Node target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                       glm::vec3 to, float duration) {
    auto from = std::make_shared<glm::vec3>(0.f);
    return Custom(
        target, [from, get = std::move(get)] { *from = get ? get() : glm::vec3(0.f); },
        [from, set = std::move(set), to](float e) {
            if (set) set(*from + (to - *from) * e);
        },
        duration);
}

TweenPtr Tween::Sequence(Node target) {
    TweenPtr t = Make();
    t->target_ = target;
    t->hasTarget_ = target.Key() != 0;
    t->sequence_ = true;
    t->ease_ = Ease::Linear;
    t->createdFrame_ = CurrentFrame();
    Register(t);
    return t;
}

namespace {
enum StepKind { kMove = 0, kScale = 1 };  // plus the axis times 2, or 6 for all three
}  // namespace

// Bit 0 of kind picks scale over position and the bits above it pick the axis: ScaleY passes 3,
// which is scale on axis 1, and an axis of 3 means the whole vector.
TweenPtr Tween::NodeStep(Node n, int kind, glm::vec3 to, float duration) {
    TweenPtr t = Custom(n, nullptr, nullptr, duration);
    // Capturing the TweenPtr instead would make the tween own itself and never be freed.
    Tween* self = t.get();  // the closures belong to the tween, so they never outlive it
    t->to_ = to;
    t->capture_ = [self, kind] {
        self->from_ = (kind & kScale) ? self->target_.Scale() : self->target_.Position();
    };
    t->apply_ = [self, kind](float e) {
        Node node = self->target_;
        // The current vector is read again at each update and only the chosen axis replaced, so a
        // MoveX and a MoveY can run on one node together.
        glm::vec3 v = (kind & kScale) ? node.Scale() : node.Position();
        int axis = kind >> 1;
        if (axis == 3)
            v = self->from_ + (self->to_ - self->from_) * e;
        else
            v[axis] = self->from_[axis] + (self->to_[axis] - self->from_[axis]) * e;
        if (kind & kScale)
            node.SetScale(v);
        else
            node.SetPosition(v);
    };
    return t;
}

TweenPtr Tween::Move(Node n, glm::vec3 to, float duration) {
    return NodeStep(n, kMove | (3 << 1), to, duration);
}
TweenPtr Tween::MoveX(Node n, float to, float duration) {
    return NodeStep(n, kMove | (0 << 1), {to, 0, 0}, duration);
}
TweenPtr Tween::MoveY(Node n, float to, float duration) {
    return NodeStep(n, kMove | (1 << 1), {0, to, 0}, duration);
}
TweenPtr Tween::MoveZ(Node n, float to, float duration) {
    return NodeStep(n, kMove | (2 << 1), {0, 0, to}, duration);
}
TweenPtr Tween::ScaleX(Node n, float to, float duration) {
    return NodeStep(n, kScale | (0 << 1), {to, 0, 0}, duration);
}
TweenPtr Tween::ScaleY(Node n, float to, float duration) {
    return NodeStep(n, kScale | (1 << 1), {0, to, 0}, duration);
}
TweenPtr Tween::ScaleZ(Node n, float to, float duration) {
    return NodeStep(n, kScale | (2 << 1), {0, 0, to}, duration);
}
TweenPtr Tween::ScaleTo(Node n, glm::vec3 to, float duration) {
    return NodeStep(n, kScale | (3 << 1), to, duration);
}

TweenPtr Tween::Rotate(Node n, glm::vec3 to, float duration) {
    auto from = std::make_shared<glm::vec3>(0.f);
    // The turn is stored rather than the end angle, so going from 350 to 10 finishes at 370, the
    // same direction.
    auto delta = std::make_shared<glm::vec3>(0.f);
    return Custom(
        n,
        [n, from, delta, to] {
            *from = n.Rotation();
            for (int i = 0; i < 3; ++i) (*delta)[i] = ShortArc((*from)[i], to[i]);
        },
        [n, from, delta](float e) mutable { n.SetRotation(*from + *delta * e); }, duration);
}

TweenPtr Tween::RotateZ(Node n, float degrees, float duration) {
    auto from = std::make_shared<glm::vec3>(0.f);
    auto delta = std::make_shared<float>(0.f);
    return Custom(
        n,
        [n, from, delta, degrees] {
            *from = n.Rotation();
            *delta = ShortArc(from->z, degrees);
        },
        [n, from, delta](float e) mutable {
            glm::vec3 r = *from;
            r.z += *delta * e;
            n.SetRotation(r);
        },
        duration);
}

TweenPtr Tween::Jump(Node n, glm::vec3 to, float height, float duration) {
    auto from = std::make_shared<glm::vec3>(0.f);
    auto t = Custom(
        n, [n, from] { *from = n.Position(); },
        [n, from, to, height](float e) mutable {
            glm::vec3 p = *from + (to - *from) * e;
            // The factor 4e(1 - e) is 0 at both ends and 1 halfway: height 50 adds 37.5 at a
            // quarter of the way.
            p.y += height * 4 * e * (1 - e);
            n.SetPosition(p);
        },
        duration);
    t->ease_ = Ease::Linear;
    return t;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Zero loops would give a total length of 0, so it counts as one; a negative count means
    // endless.
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

Tween& Tween::Insert(float at, const TweenPtr& step) {
    if (!sequence_ || started_ || !step || step.get() == this || step->nested_) {
        if (started_) spdlog::warn("tween: a step was added to a sequence that has already started");
        return *this;
    }
    // From here the manager skips the step and later drops it from its list; the sequence's own
    // reference keeps it alive.
    step->nested_ = true;
    children_.push_back({at < 0 ? 0 : at, step});
    return *this;
}

Tween& Tween::Append(const TweenPtr& step) {
    // The end is that of the child finishing last, not of the one added last: after a 2-second
    // step inserted at 3, an appended step starts at 5.
    return Insert(Duration(), step);
}

Tween& Tween::AppendInterval(float seconds) {
    return Append(Custom({}, nullptr, nullptr, seconds));
}

Tween& Tween::AppendCallback(std::function<void()> fn) {
    return Append(Custom(
        {}, nullptr,
        [fn = std::move(fn)](float e) {
            // A zero-length step is applied with e = 1, so the callback fires as soon as the
            // sequence reaches it.
            if (e >= 1 && fn) fn();
        },
        0));
}

float Tween::Duration() const {
    if (!sequence_) return duration_;
    float d = 0;
    for (auto& c : children_) {
        // An endless child counts as one pass, since its infinite total would leave no finite
        // place for an appended step.
        float cd = c.tween->loops_ < 0 ? c.tween->Duration() : c.tween->TotalDuration();
        d = std::max(d, c.at + cd);
    }
    return d;
}

float Tween::TotalDuration() const {
    if (loops_ < 0) return INFINITY;
    return Duration() * static_cast<float>(loops_);
}

void Tween::Rewind() {
    if (sequence_) {
        // Children go back to their start in reverse order, so where several move the same
        // property the earliest one's starting value is written last. captured_ is left set, so a
        // restarted loop replays from the values first read.
        for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
            Tween& c = *it->tween;
            if (c.lastT_ >= 0 && !c.killed_) c.Goto(0);
            c.Rewind();
        }
    }
    lastT_ = -1;
    lastLoop_ = 0;
    completed_ = false;
}

// Takes time over all loops. With a duration of 2 and three loops, 5 gives loop 2 at local time 1.
void Tween::Goto(float t) {
    if (killed_) return;
    const float d = Duration();
    int loop = 0;
    float lt = d;
    if (d > 0) {
        loop = static_cast<int>(std::floor(t / d));
        lt = t - static_cast<float>(loop) * d;
        // At the very end the division points one loop too far: 6 in that example gives loop 3 at
        // time 0. It is held at loop 2, time 2, so the final value is applied.
        if (loops_ >= 0 && loop >= loops_) {
            loop = loops_ - 1;
            lt = d;
        }
    }
    if (loop != lastLoop_) {
        if (loopType_ == LoopType::Restart && sequence_) Rewind();
        // Here the children read their starting values afresh, and nothing is moved back first.
        if (loopType_ == LoopType::Incremental && sequence_)
            for (auto& c : children_) {
                c.tween->captured_ = false;
                c.tween->lastT_ = -1;
                c.tween->completed_ = false;
            }
        lastLoop_ = loop;
        // No local time is -1, so the first position in the new loop is applied even if it equals
        // the last one.
        lastT_ = -1;
    }
    // Odd loops run backwards: with a duration of 2, time 2.5 becomes local time 1.5. An even loop
    // count therefore ends at the start value.
    if (loopType_ == LoopType::Yoyo && (loop % 2) == 1) lt = d - lt;
    if (lt == lastT_) return;
    lastT_ = lt;
    ApplyLocal(lt, loop);
}

void Tween::ApplyLocal(float lt, int loop) {
    const float d = Duration();
    if (!sequence_) {
        if (!captured_) {
            captured_ = true;
            if (capture_) capture_();
        }
        float e = Evaluate(ease_, d > 0 ? lt / d : 1.f);
        // Each finished loop adds a whole step: from 0 to 10, halfway through the second loop e is
        // 1.5 and the value 15.
        if (loopType_ == LoopType::Incremental) e += static_cast<float>(loop);
        if (apply_ && !TargetDead()) apply_(e);
        return;
    }
    // A sequence's ease bends the time its children see, not their values.
    float st = d > 0 ? Evaluate(ease_, lt / d) * d : 0.f;
    auto self = shared_from_this();  // a child's callback may drop the last outside reference
    // A callback may kill this sequence, so killed_ is checked before each child.
    for (size_t i = 0; i < children_.size() && !killed_; ++i) {
        TweenPtr c = children_[i].tween;
        if (c->killed_ || c->TargetDead()) continue;
        float at = children_[i].at;
        if (st + 1e-6f >= at) {
            float total = c->TotalDuration();
            float ct = std::min(st - at, total);
            c->started_ = true;
            c->Goto(ct);
            if (c->onUpdate_) {
                // The copy keeps the function alive while it runs, even if it kills its own tween
                // and so clears onUpdate_.
                auto fn = c->onUpdate_;
                fn();
            }
            if (ct >= total && !c->completed_ && !c->killed_) {
                c->completed_ = true;
                if (c->onComplete_) {
                    auto fn = c->onComplete_;
                    fn();
                }
            }
        } else if (c->lastT_ > 0) {
            // Time has moved back before this child's start, as in a backward loop. It returns to
            // its first value, and its completion can fire again on the next forward pass. A child
            // not yet applied has lastT_ at -1 and is left alone.
            c->Goto(0);
            c->completed_ = false;
        }
        if (TargetDead()) return;
    }
}

void Tween::Advance(float dt) {
    if (!IsActive() || paused_) return;
    if (TargetDead()) {
        Kill();
        return;
    }
    auto self = shared_from_this();
    started_ = true;
    elapsed_ += dt;
    const float total = TotalDuration();
    // A long frame is cut to the exact end, so the last value applied is the final one.
    if (elapsed_ > total) elapsed_ = total;
    Goto(elapsed_);
    if (killed_) return;
    // Applying values or running a callback may destroy the target, hence the same test after
    // each.
    if (TargetDead()) {
        Kill();
        return;
    }
    if (onUpdate_) {
        auto fn = onUpdate_;
        fn();
        if (killed_) return;
        if (TargetDead()) {
            Kill();
            return;
        }
    }
    if (elapsed_ >= total && !completed_) {
        completed_ = true;
        // Moving the callback out lets it run once and frees its captures afterwards; completed_
        // is already set by then.
        auto fn = std::move(onComplete_);
        onUpdate_ = nullptr;
        if (fn) fn();
    }
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    auto self = shared_from_this();
    // Completing jumps to the end and fires onComplete_. Endless tweens have no end to jump to and
    // are just killed.
    if (complete && !completed_ && loops_ >= 0 && !TargetDead()) {
        Goto(TotalDuration());
        completed_ = true;
        auto fn = std::move(onComplete_);
        if (fn) fn();
    }
    // Set only after the jump, because Goto returns at once on a killed tween.
    killed_ = true;
    for (auto& c : children_) c.tween->Kill();
    // The step's own closures stay until the tween object goes: one of them may be running.
    onUpdate_ = nullptr;
    onComplete_ = nullptr;
}

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
    // The hook captures this, so the manager must live as long as the hook can be called.
    engine_.AddHook(Phase::Tween, [this](float dt) { Update(dt, engine_.Time().unscaledDeltaTime); });
}

void TweenManager::Add(const TweenPtr& t) {
    tweens_.push_back(t);
}

void TweenManager::Update(float dt, float unscaledDt) {
    const long long frame = engine_.Time().frameCount;
    // The count is taken up front, so tweens that callbacks add wait for a later frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenPtr t = tweens_[i];
        // A tween made this frame is not advanced until the next, which leaves its maker time to
        // set the ease, loops and steps.
        if (t->nested_ || !t->IsActive() || t->createdFrame_ >= frame) continue;
        t->Advance(t->unscaled_ ? unscaledDt : dt);
    }
    std::erase_if(tweens_, [](const TweenPtr& t) { return t->nested_ || !t->IsActive(); });
}

void TweenManager::KillAll() {
    auto all = tweens_;
    for (auto& t : all)
        if (!t->nested_) t->Kill();
    tweens_.clear();
}

size_t TweenManager::Playing() const {
    size_t n = 0;
    // A sequence counts as one, however many steps it holds.
    for (auto& t : tweens_) n += (!t->nested_ && t->IsActive()) ? 1 : 0;
    return n;
}

void KillAllTweens() {
    if (Engine* e = Engine::Current()) e->Service<TweenManager>().KillAll();
}

}  // namespace engine
