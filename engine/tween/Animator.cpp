/*
 * Plays a node's tracks by building one tween sequence per track and keeping the handles in
 * running_. Play, Stop and OnDisable all kill what is running before dropping the handles, and
 * every value reaches the node through Apply.
 */
#include "engine/tween/Animator.h"

#include "engine/ui/Graphics.h"

namespace engine {

std::unique_ptr<Component> Animator::Clone() const {
    auto a = std::make_unique<Animator>(*this);
    // The copied handles point at the original's tweens; if they were kept, stopping the clone
    // would kill them.
    a->running_.clear();
    return a;
}

void Animator::Apply(const Track& t, float v) {
    Node n = GetNode();
    if (t.key == "x" || t.key == "y") {
        glm::vec3 p = n.Position();
        (t.key == "x" ? p.x : p.y) = v;
        n.SetPosition(p);
    } else if (t.key == "scale") {
        n.SetScale({v, v, n.Scale().z});
    } else if (t.key == "scale-x" || t.key == "scale-y") {
        glm::vec3 s = n.Scale();
        (t.key == "scale-x" ? s.x : s.y) = v;
        n.SetScale(s);
    } else if (t.key == "rotation") {
        glm::vec3 r = n.Rotation();
        r.z = v;
        n.SetRotation(r);
    } else if (t.key == "alpha") {
        n.GetOrAdd<CanvasGroup>()->SetAlpha(v);
    }
}

void Animator::Play() {
    Stop();
    Node n = GetNode();
    for (const Track& t : tracks) {
        Apply(t, t.from);
        auto seq = Tween::Sequence(n);
        // The delay sits inside the sequence that loops, so it repeats: delay 0.5, time 1 and two
        // loops last 3 seconds.
        if (t.delay > 0) seq->AppendInterval(t.delay);
        Track track = t;
        auto step = Tween::Custom(
            n, nullptr,
            [this, track, n](float e) {
                if (n.Alive()) Apply(track, track.from + (track.to - track.from) * e);
            },
            t.time);
        step->SetEase(t.ease);
        seq->Append(step);
        seq->SetLoops(t.loops, t.loopType);
        running_.push_back(seq);
    }
}

void Animator::Stop() {
    for (auto& t : running_) t->Kill();
    running_.clear();
    // Walks backwards so that, when several tracks share a key, the first track's starting value
    // is written last and stays.
    for (auto it = tracks.rbegin(); it != tracks.rend(); ++it) Apply(*it, it->from);
}

bool Animator::Playing() const {
    for (auto& t : running_)
        if (t->IsActive()) return true;
    return false;
}

void Animator::OnEnable() {
    if (autoplay) Play();
}

void Animator::OnDisable() {
    // Values stay where they are; the reset happens at the next Play or Stop.
    for (auto& t : running_) t->Kill();
    running_.clear();
}

}  // namespace engine
