// The node registries (data, timers, tweens) and freeing.
#include "framework/ui/UniTransform.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Graphics.h"
#include "framework/UniHelper.h"
#include "framework/ui/Guarded.h"

namespace scripts {

namespace {

struct TimerEntry {
    std::uint64_t id{};
    engine::TimerHandle handle;
};

// What one node owns. `hasData` is separate from `data` because an empty std::any may itself be
// stored. Empty leaves out `fade`, as CreateFade also lists that tween in `tweens`.
struct Entry {
    engine::Node node;
    bool hasData{};
    std::any data;
    std::vector<UniTweenPtr> tweens;
    UniTweenPtr fade;  // the Show or Hide in progress
    std::vector<TimerEntry> timers;
    bool Empty() const { return !hasData && tweens.empty() && timers.empty(); }
};

// The registries of one engine. The timers and tweens of a node that died without being cleaned
// never run into it (the engine's own rule for owned timers and targeted tweens); now and then,
// as entries are made, such entries are ended for good and dropped.
class NodeRegistry {
public:
    explicit NodeRegistry(engine::Engine&) {}

    Entry* Find(engine::Node node) {
        auto it = entries_.find(node.Key());
        return it == entries_.end() ? nullptr : &it->second;
    }
    Entry* Make(engine::Node node) {
        if (!node.Alive()) return nullptr;
        // Counts calls, not new entries: the 64th, 128th and so on sweep, even when the node
        // already has an entry.
        if (++made_ % kSweepEvery == 0) Sweep();
        Entry& e = entries_[node.Key()];
        e.node = node;
        return &e;
    }
    // Erases the node's entry once it owns nothing, after which a pointer from Find or Make
    // dangles. Callers therefore take what they still need out of the entry before calling this.
    void Tidy(engine::Node node) {
        auto it = entries_.find(node.Key());
        if (it != entries_.end() && it->second.Empty()) entries_.erase(it);
    }
    std::uint64_t NextTimerId() { return ++timerIds_; }

private:
    void Sweep() {
        // Dead entries are moved out first, so that nothing set off by Dispose or Kill can disturb
        // the walk over the map.
        std::vector<Entry> dead;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.node.Alive()) {
                ++it;
                continue;
            }
            dead.push_back(std::move(it->second));
            it = entries_.erase(it);
        }
        for (Entry& e : dead) {
            for (TimerEntry& t : e.timers) t.handle.Dispose();
            for (const UniTweenPtr& t : e.tweens) t->Kill();
        }
    }

    static constexpr std::uint64_t kSweepEvery = 64;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::uint64_t timerIds_ = 0;
    std::uint64_t made_ = 0;
};

// Null when no engine is current; the operations below then find no entry and fall back to doing
// nothing or a neutral value.
NodeRegistry* Registry() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->Service<NodeRegistry>() : nullptr;
}

void ForgetTimer(engine::Node node, std::uint64_t id) {
    NodeRegistry* r = Registry();
    Entry* e = r ? r->Find(node) : nullptr;
    if (!e) return;
    std::erase_if(e->timers, [id](const TimerEntry& t) { return t.id == id; });
    r->Tidy(node);
}

void DestroyNow(engine::Node node) {
    if (!node.Alive()) return;
    // Must come before Destroy, because FreeTimerTween returns at once for a node that is no
    // longer alive.
    UniTransform::FreeTimerTween(node);
    node.Destroy();
}

void FreeNow(engine::Node node, float fadeOutTime) {
    if (!node.Alive()) return;
    // A rectangle marks a UI node and is tested before the world sprite. Either way the node is
    // destroyed only when the fade completes, so killing the tween first leaves the node in place.
    if (fadeOutTime > 0 && node.HasRect()) {
        // In real time, as pages open and close (UniTransform::Show).
        UniTweenPtr t = UniTransform::CreateTween(node);
        t->Sequence()->SetUnscaled(true);
        t->Fade(0, fadeOutTime).Start(false).OnComplete([node] { DestroyNow(node); });
        return;
    }
    if (fadeOutTime > 0 && node.Get<engine::SpriteRenderer>()) {
        UniTransform::CreateTween(node)->FadeSprite(0, fadeOutTime).Start(false).OnComplete([node] {
            DestroyNow(node);
        });
        return;
    }
    DestroyNow(node);
}

}  // namespace

void LogCallbackException(std::string_view where, const char* what) {
    engine::Log::Error("{} 出现异常: {}", where, what ? what : "unknown exception");
}

// ----- data slot ----------------------------------------------------------------------------

void UniTransform::SetData(engine::Node node, std::any data) {
    NodeRegistry* r = Registry();
    Entry* e = r ? r->Make(node) : nullptr;
    if (!e) return;
    e->data = std::move(data);
    e->hasData = true;
}

const std::any* UniTransform::GetData(engine::Node node) {
    NodeRegistry* r = Registry();
    Entry* e = r ? r->Find(node) : nullptr;
    // Points into the registry entry, so it holds only until the data is replaced or freed;
    // callers copy what they want to keep, as GetDataText does.
    return e && e->hasData ? &e->data : nullptr;
}

std::string UniTransform::GetDataText(engine::Node node) {
    const std::string* text = GetData<std::string>(node);
    return text ? *text : std::string();
}

void UniTransform::FreeData(engine::Node node) {
    NodeRegistry* r = Registry();
    Entry* e = r ? r->Find(node) : nullptr;
    if (!e) return;
    e->data.reset();
    e->hasData = false;
    r->Tidy(node);
}

// ----- timers -------------------------------------------------------------------------------

engine::TimerHandle UniTransform::SetTimeout(engine::Node node, std::function<void()> cb, float time) {
    NodeRegistry* r = Registry();
    if (!r || !node.Alive()) return {};
    // The callback needs something to find its list entry by, and the handle does not exist until
    // SetTimeout returns, so the id is drawn first.
    const std::uint64_t id = r->NextTimerId();
    engine::TimerHandle h = UniHelper::SetTimeout(
        [node, id, cb = std::move(cb)] {
            // Off the list before `cb` runs: with a single timer, TimerCount is already 0 inside
            // the callback, and a callback that frees the node's timers no longer meets this one.
            ForgetTimer(node, id);
            if (cb) Guarded("timer", cb);
        },
        time, node);
    // Make cannot return null here, since the node was found alive above.
    r->Make(node)->timers.push_back({id, h});
    return h;
}

engine::TimerHandle UniTransform::SetInterval(engine::Node node, std::function<void()> cb, float time) {
    NodeRegistry* r = Registry();
    if (!r || !node.Alive()) return {};
    engine::TimerHandle h = UniHelper::SetInterval(
        [cb = std::move(cb)] {
            if (cb) Guarded("timer", cb);
        },
        time, node);
    r->Make(node)->timers.push_back({r->NextTimerId(), h});
    return h;
}

void UniTransform::FreeTimer(engine::Node node, const engine::TimerHandle& handle) {
    NodeRegistry* r = Registry();
    if (Entry* e = r ? r->Find(node) : nullptr) {
        std::erase_if(e->timers, [&](const TimerEntry& t) { return t.handle == handle; });
        r->Tidy(node);
    }
    // Outside the lookup, so a handle that is not on this node's list is disposed too.
    handle.Dispose();
}

void UniTransform::FreeTimer(engine::Node node) {
    NodeRegistry* r = Registry();
    Entry* e = r ? r->Find(node) : nullptr;
    if (!e) return;
    // The list is taken out before anything is disposed, as Tidy may erase the entry. The clear
    // makes sure the moved-from vector is empty, which Tidy's test relies on.
    std::vector<TimerEntry> timers = std::move(e->timers);
    e->timers.clear();
    r->Tidy(node);
    for (TimerEntry& t : timers) t.handle.Dispose();
}

std::size_t UniTransform::TimerCount(engine::Node node) {
    NodeRegistry* r = Registry();
    Entry* e = r ? r->Find(node) : nullptr;
    return e ? e->timers.size() : 0;
}

// ----- tweens -------------------------------------------------------------------------------

UniTweenPtr UniTransform::CreateTween(engine::Node node) {
    UniTweenPtr t = UniTween::Make(node);
    NodeRegistry* r = Registry();
    // With a dead node or no engine the tween is still returned, but it is not listed, so
    // ClearTween will not reach it.
    if (Entry* e = r ? r->Make(node) : nullptr) e->tweens.push_back(t);
    return t;
}

// Declared where Show and Hide use it: a tween of the node that kills its Show or Hide in progress.
UniTweenPtr CreateFade(engine::Node node) {
    UniTweenPtr t = UniTransform::CreateTween(node);
    NodeRegistry* r = Registry();
    if (Entry* e = r ? r->Make(node) : nullptr) {
        // The new tween is already listed at this point, so even if killing the old one takes that
        // off the list, the entry is not empty and `e` stays valid.
        if (e->fade) e->fade->Kill();
        e->fade = t;
    }
    return t;
}

void UniTransform::FreeTween(engine::Node node, std::uint64_t tweenId) {
    NodeRegistry* r = Registry();
    Entry* e = r ? r->Find(node) : nullptr;
    if (!e) return;
    auto it = std::find_if(e->tweens.begin(), e->tweens.end(),
                           [tweenId](const UniTweenPtr& t) { return t->Id() == tweenId; });
    if (it == e->tweens.end()) return;
    UniTweenPtr keep = *it;  // the tween may be running the call that leads here
    e->tweens.erase(it);
    r->Tidy(node);
}

void UniTransform::ClearTween(engine::Node node) {
    NodeRegistry* r = Registry();
    Entry* e = r ? r->Find(node) : nullptr;
    if (!e) return;
    // Moved to a local list so that the tweens outlive the entry and a Kill that leads back to
    // FreeTween or ClearTween does not change the list being walked.
    std::vector<UniTweenPtr> tweens = std::move(e->tweens);
    e->tweens.clear();
    r->Tidy(node);
    for (const UniTweenPtr& t : tweens) t->Kill();
}

std::size_t UniTransform::TweenCount(engine::Node node) {
    NodeRegistry* r = Registry();
    Entry* e = r ? r->Find(node) : nullptr;
    return e ? e->tweens.size() : 0;
}

// ----- clean-up and freeing -----------------------------------------------------------------

void UniTransform::FreeTimerTween(engine::Node node) {
    if (!node.Alive()) return;
    for (engine::Node child : node.Children()) FreeTimerTween(child);
    // Each of the three calls looks the entry up again, because the one that empties it erases it.
    // With data and one tween but no timers, FreeData keeps the entry, ClearTween erases it and
    // FreeTimer finds nothing.
    FreeData(node);
    ClearTween(node);
    FreeTimer(node);
}

void UniTransform::Free(engine::Node node, float fadeOutTime, float delayTime) {
    if (!node.Alive()) return;
    if (delayTime > 0) {
        // The delay and the fade run one after the other: a fade of 0.3 and a delay of 2 start
        // fading after 2 s and destroy the node about 0.3 s later. FreeNow checks again that the
        // node is alive.
        SetTimeout(
            node, [node, fadeOutTime] { FreeNow(node, fadeOutTime); }, delayTime);
        return;
    }
    FreeNow(node, fadeOutTime);
}

}  // namespace scripts
