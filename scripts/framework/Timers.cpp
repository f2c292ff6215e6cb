// UniHelper's timers and the loading spinner.

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "framework/UniHelper.h"

namespace scripts {
namespace {

// The active top-level node of that name in the current scene.
engine::Node FindTopNode(std::string_view name) {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return {};
    // Looks at the direct children of the scene root only. An inactive node of the right name is
    // passed over, so a later active one can still match.
    for (engine::NodeData* top : world->SceneRoot().children) {
        engine::Node node = world->Handle(top);
        if (node.Name() == name && node.ActiveSelf()) return node;
    }
    return {};
}

// The spinner of one engine: who holds it, and its node while it is on screen. The engine ends
// its timers before its services, so a pending show never outlives this.
class LoadingSpinner {
public:
    explicit LoadingSpinner(engine::Engine&) {}
    // The timers' callbacks capture this object, so the pending ones are stopped before it goes.
    ~LoadingSpinner() { DropHolds(); }

    void Show(float delay, const void* holder) {
        // A repeated request leaves the first timer running with its original delay.
        if (Held(holder)) return;
        Hold hold{.holder = holder};
        // With the spinner already up, the hold needs no timer and only keeps it there. The
        // callback captures the holder rather than a position in `holds_`, since the list may grow
        // or shrink before the timer fires.
        if (!loading_) hold.timer = UniHelper::SetTimeout([this, holder] { Due(holder); }, delay);
        holds_.push_back(std::move(hold));
    }

    void Hide(const void* holder) {
        auto it =
            std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.holder == holder; });
        if (it == holds_.end()) return;
        it->timer.Dispose();
        holds_.erase(it);
        // Other holds keep a visible spinner up, and their pending timers can still raise one that
        // is not yet shown.
        if (holds_.empty()) Remove();
    }

    void HideAll() {
        DropHolds();
        Remove();
    }

    engine::Node Node() const { return loading_ ? loading_ : engine::Node(); }
    void SetMaker(std::function<engine::Node(engine::Node)> maker) { maker_ = std::move(maker); }
    bool HasMaker() const { return static_cast<bool>(maker_); }

private:
    struct Hold {
        const void* holder = nullptr;
        engine::TimerHandle timer;
    };

    bool Held(const void* holder) const {
        return std::any_of(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.holder == holder; });
    }

    void Due(const void* holder) {
        // Several holders may have timers running. The first one due makes the node and the later
        // ones stop here, so there is one spinner for all of them.
        if (!Held(holder) || loading_) return;
        engine::Node canvas = FindTopNode("Canvas");
        // Without an active canvas nothing is made, and the hold stays in the list until it is
        // given back.
        if (!canvas) return;
        loading_ = maker_ ? maker_(canvas) : engine::Node::CreateUI("loading", canvas);
    }

    void Remove() {
        // The member is emptied before the node is destroyed, so code that runs during the
        // destruction already sees no spinner.
        engine::Node node = loading_;
        loading_ = {};
        node.Destroy();
    }

    void DropHolds() {
        // The list is taken out first, so that nothing reached from Dispose can change the vector
        // being walked. The clear is needed because a moved-from vector has no guaranteed content.
        std::vector<Hold> holds = std::move(holds_);
        holds_.clear();
        for (Hold& hold : holds) hold.timer.Dispose();
    }

    // At most one entry per holder. Null counts as a holder like any other.
    std::vector<Hold> holds_;
    engine::Node loading_;
    std::function<engine::Node(engine::Node)> maker_;
};

// Null without a running engine, which turns the calls below into no-ops or empty results.
LoadingSpinner* Spinner() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->Service<LoadingSpinner>() : nullptr;
}

}  // namespace

engine::TimerHandle UniHelper::SetTimeout(std::function<void()> cb, float time, engine::Node owner) {
    return engine::SetTimeout(std::move(cb), time, owner);
}

engine::TimerHandle UniHelper::SetInterval(std::function<void()> cb, float time, engine::Node owner) {
    return engine::SetInterval(std::move(cb), time, owner);
}

void UniHelper::ShowLoading(float delayTime, const void* holder) {
    if (LoadingSpinner* spinner = Spinner()) spinner->Show(delayTime, holder);
}

// A null `holder` gives back only the hold that ShowLoading took without a holder; the overload
// without arguments drops them all.
void UniHelper::HideLoading(const void* holder) {
    if (LoadingSpinner* spinner = Spinner()) spinner->Hide(holder);
}

void UniHelper::HideLoading() {
    if (LoadingSpinner* spinner = Spinner()) spinner->HideAll();
}

engine::Node UniHelper::Loading() {
    LoadingSpinner* spinner = Spinner();
    return spinner ? spinner->Node() : engine::Node();
}

void UniHelper::SetLoadingMaker(std::function<engine::Node(engine::Node canvas)> maker) {
    // Takes effect at the next show; a spinner already on screen stays as it is. Without an engine
    // the maker is dropped.
    if (LoadingSpinner* spinner = Spinner()) spinner->SetMaker(std::move(maker));
}

bool UniHelper::HasLoadingMaker() {
    const LoadingSpinner* spinner = Spinner();
    return spinner != nullptr && spinner->HasMaker();
}

}  // namespace scripts
