/*
 * Builds an animation step by step on one engine sequence and ties its end to the bookkeeping of
 * UniTransform. Each builder makes an engine tween, which goes both into the sequence that plays
 * it and into a list that SetEase and Kill walk. Completion actions hold a small shared state
 * instead of the builder, so they still work when the builder is gone and do not keep it alive.
 * Later hops are made while the animation runs and join only the list. Steps come first, then the
 * ease, then Start.
 */
#include "framework/ui/UniTween.h"

#include <atomic>

#include <glm/geometric.hpp>

#include "engine/ui/Graphics.h"
#include "framework/ui/Guarded.h"
#include "framework/ui/UniTransform.h"

namespace scripts {

namespace {
// Ids start at 1, so 0 is never given out. The counter is a plain integer and relies on all tweens
// being made on one thread.
std::uint64_t NextId() {
    static std::uint64_t next = 0;
    return ++next;
}

// Gives moves, scales and rotations their even pace. The fades do not pass through here and keep
// the engine's own curve.
engine::TweenPtr Linear(engine::TweenPtr t) {
    t->SetEase(engine::Ease::Linear);
    return t;
}

float GroupAlpha(engine::Node n) {
    auto* g = n.Get<engine::CanvasGroup>();
    return g ? g->Alpha() : 1.f;
}
}  // namespace

// The object has to live in a shared_ptr, because OnUpdate, Hops and Stop ask it for pointers to
// itself. make_shared needs a public constructor, and the private Key type steers callers to this
// function.
UniTweenPtr UniTween::Make(engine::Node target) {
    return std::make_shared<UniTween>(Key{}, target);
}

UniTween::UniTween(Key, engine::Node target)
    : target_(target), sequence_(engine::Tween::Sequence(target)), state_(std::make_shared<State>()) {
    // The id and the target are copied into the shared state, so that a completion action can take
    // the tween off its node's list without reaching the builder.
    state_->id = NextId();
    state_->target = target;
}

// Both places are needed: the sequence plays the step, while the list lets SetEase and Kill reach
// it afterwards.
UniTween& UniTween::Append(const engine::TweenPtr& step) {
    sequence_->Append(step);
    tweens_.push_back(step);
    return *this;
}

UniTween& UniTween::Scale(float value, float time) {
    return Append(Linear(engine::Tween::ScaleTo(target_, glm::vec3(value), time)));
}
UniTween& UniTween::ScaleX(float value, float time) {
    return Append(Linear(engine::Tween::ScaleX(target_, value, time)));
}
UniTween& UniTween::ScaleY(float value, float time) {
    return Append(Linear(engine::Tween::ScaleY(target_, value, time)));
}
UniTween& UniTween::ScaleZ(float value, float time) {
    return Append(Linear(engine::Tween::ScaleZ(target_, value, time)));
}
UniTween& UniTween::Move(glm::vec3 value, float time) {
    return Append(Linear(engine::Tween::Move(target_, value, time)));
}
UniTween& UniTween::MoveX(float value, float time) {
    return Append(Linear(engine::Tween::MoveX(target_, value, time)));
}
UniTween& UniTween::MoveY(float value, float time) {
    return Append(Linear(engine::Tween::MoveY(target_, value, time)));
}
UniTween& UniTween::MoveZ(float value, float time) {
    return Append(Linear(engine::Tween::MoveZ(target_, value, time)));
}

// The end point is fixed now, while the chain is being built. With the target at x = 10, two calls
// of MoveBy with x = 5 in one chain both end at 15, not at 15 and 20.
UniTween& UniTween::MoveBy(glm::vec3 value, float time) {
    return Move(target_.Position() + value, time);
}

UniTween& UniTween::MoveUniformSpeed(glm::vec3 value, float speed) {
    const float d = glm::distance(target_.Position(), value);
    // `speed` counts units per 1/60 s, so 600 units at speed 5 take 600 / 60 / 5 = 2 s. A speed of
    // 0 or less gives a time of 0 and avoids the division.
    return Move(value, speed > 0 ? d / 60 / speed : 0);
}

UniTween& UniTween::RotateZ(float value, float time) {
    return Append(Linear(engine::Tween::RotateZ(target_, value, time)));
}
UniTween& UniTween::Rotate(glm::vec3 value, float time) {
    return Append(Linear(engine::Tween::Rotate(target_, value, time)));
}

UniTween& UniTween::Fade(float value, float time) {
    // The callbacks capture a copy of the node handle and not `this`, so the step does not depend
    // on the builder's life.
    engine::Node n = target_;
    n.GetOrAdd<engine::CanvasGroup>();
    return Append(engine::Tween::Float(
        n, [n] { return GroupAlpha(n); },
        [n](float a) mutable {
            if (auto* g = n.GetOrAdd<engine::CanvasGroup>()) g->SetAlpha(a);
        },
        value, time));
}

UniTween& UniTween::FadeIn(float time) {
    // The alpha is cleared before the node is activated, so the node never appears at its old
    // opacity.
    UniTransform::SetOpacity(target_, 0);
    target_.SetActive(true);
    return Fade(1, time);
}

UniTween& UniTween::FadeOut(float time) {
    Fade(0, time);
    engine::Node n = target_;
    // The action belongs to the whole sequence and not to this step: with a move appended after
    // FadeOut, the node is deactivated only when the move has ended too.
    return OnComplete([n]() mutable { n.SetActive(false); });
}

UniTween& UniTween::FadeSprite(int value, float time) {
    engine::Node n = target_;
    n.SetActive(true);
    auto* sprite = n.Get<engine::SpriteRenderer>();
    // The sprite is cleared at the call and not when the step starts, so it is already invisible
    // during any steps that come before.
    if (sprite && value == 1) {
        glm::vec4 c = sprite->Color();
        sprite->SetColor({c.r, c.g, c.b, 0});
    }
    const float to = value == 1 ? 1.f : 0.f;
    return Append(engine::Tween::Float(
        n,
        [n] {
            auto* s = n.Get<engine::SpriteRenderer>();
            return s ? s->Color().a : 0.f;
        },
        [n](float a) {
            if (auto* s = n.Get<engine::SpriteRenderer>()) {
                // Red, green and blue are read afresh on each update, so a tint changed during the
                // fade is kept.
                glm::vec4 c = s->Color();
                s->SetColor({c.r, c.g, c.b, a});
            }
        },
        to, time));
}

UniTween& UniTween::Jump(float height, float lenght, float time, std::function<void()> onComplete) {
    return Hops({{lenght, height, time}}, time, std::move(onComplete));
}

UniTween& UniTween::Jump2(float height, float lenght, float time, std::function<void()> onComplete) {
    return Hops({{lenght / 2, height, time * 0.5f}, {lenght / 2, height * 0.5f, time * 0.5f}}, time,
                std::move(onComplete));
}

// With height 30, length 90 and time 0.9 the three hops rise 30, 20 and 10, and each covers 30
// units in 0.3 s.
UniTween& UniTween::Jump3(float height, float lenght, float time, std::function<void()> onComplete) {
    return Hops({{lenght / 3, height, time / 3},
                 {lenght / 3, height / 3 * 2, time / 3},
                 {lenght / 3, height / 3, time / 3}},
                time, std::move(onComplete));
}

// Makes hop `index` and prepares the next one. Only the first is part of the sequence, since
// nothing can be appended once that has started; each later hop is made by the end of the one
// before. The hops travel by value, so the chain needs no live builder.
void UniTween::MakeHop(const std::weak_ptr<UniTween>& self, engine::Node target, std::vector<Hop> hops,
                       std::size_t index, bool inSequence, const engine::TweenPtr& sequence) {
    const Hop& hop = hops[index];
    glm::vec3 to = target.Position();
    // Measured from where the target is when this hop is made: from x = 100 a length of 30 leads
    // to 70.
    to.x -= hop.length;
    engine::TweenPtr t = engine::Tween::Jump(target, to, hop.height, hop.time);
    if (index + 1 < hops.size()) {
        t->OnComplete([self, target, hops, index] {
            if (target.Alive()) MakeHop(self, target, hops, index + 1, false, nullptr);
        });
    }
    if (inSequence) {
        sequence->Append(t);
    }
    // Recorded through the weak pointer so that Kill can reach a later hop, without the chain
    // keeping the builder alive.
    if (auto s = self.lock()) s->tweens_.push_back(t);
}

UniTween& UniTween::Hops(std::vector<Hop> hops, float time, std::function<void()> onComplete) {
    MakeHop(weak_from_this(), target_, std::move(hops), 0, true, sequence_);
    // The callback hangs on a timer of the target and not on the sequence, so the sequence's
    // single completion action stays free for OnComplete. The tween leaves its node's list before
    // the callback runs.
    if (onComplete) {
        auto state = state_;
        UniTransform::SetTimeout(
            target_,
            [state, cb = std::move(onComplete)] {
                UniTransform::FreeTween(state->target, state->id);
                cb();
            },
            time);
    }
    return *this;
}

UniTween& UniTween::Insert(float timePosition, const engine::TweenPtr& tween) {
    if (!tween) return *this;
    sequence_->Insert(timePosition, tween);
    tweens_.push_back(tween);
    return *this;
}

UniTween& UniTween::Start(bool completeFree) {
    // Stored first because the action set by OnComplete reads it only when the sequence ends.
    // Start and OnComplete can therefore be called in either order.
    state_->completeFree = completeFree;
    sequence_->Play();
    // An action that is already set stays; it frees the target itself when the flag is true. The
    // default action below would replace it.
    if (completeFree && !sequence_->HasOnComplete()) {
        auto state = state_;
        sequence_->OnComplete([state] {
            UniTransform::FreeTween(state->target, state->id);
            UniTransform::Free(state->target, 0.3f, 0);
        });
    }
    return *this;
}

UniTween& UniTween::OnComplete(std::function<void()> cb) {
    auto state = state_;
    sequence_->OnComplete([state, cb = std::move(cb)] {
        UniTransform::FreeTween(state->target, state->id);
        // Guarded holds back an exception of the callback, so the target is still freed on the
        // next line. The tween has left the list by then, so the callback can start new tweens on
        // the node.
        if (cb) Guarded("tween completion", cb);
        if (state->completeFree) UniTransform::Free(state->target, 0.3f, 0);
    });
    return *this;
}

UniTween& UniTween::OnUpdate(std::function<void(UniTween&)> cb) {
    // A strong pointer here would close a ring: the builder owns the sequence, the sequence its
    // callback, and the callback the builder.
    std::weak_ptr<UniTween> self = weak_from_this();
    sequence_->OnUpdate([self, cb = std::move(cb)] {
        if (auto s = self.lock(); s && cb) Guarded("tween update", [&] { cb(*s); });
    });
    return *this;
}

UniTween& UniTween::SetLoop(bool value, engine::LoopType type) {
    sequence_->SetLoops(value ? -1 : 1, type);
    return *this;
}

UniTween& UniTween::SetEase(engine::Ease ease) {
    for (const engine::TweenPtr& t : tweens_) t->SetEase(ease);
    return *this;
}

void UniTween::Kill() {
    auto all = tweens_;  // a step's own end may add to the list while we walk it
    // The steps are killed one by one because later hops are not part of the sequence; killing
    // that alone would leave a hop moving.
    for (const engine::TweenPtr& t : all) t->Kill();
    sequence_->Kill();
}

void UniTween::Stop() {
    auto keep = shared_from_this();  // leaving the list may drop the last owner
    UniTransform::FreeTween(target_, state_->id);
    Kill();
}

}  // namespace scripts
