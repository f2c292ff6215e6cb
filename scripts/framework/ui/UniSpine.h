#pragma once
// UniSpine: the one component through which the game loads and plays skeletal figures (heroes,
// monsters, world players, skill and buff effects). Add it to the node that is to hold the
// figure, load a rig into it, then play actions:
//
//   auto* spine = node.GetOrAdd<UniSpine>()->Load(AnimationKind::角色, "hero1", 0.8f, true);
//   spine->Play(SpineAction::普攻, false, [this] { NextStep(); });
//
// The rig "spines/KIND/NAME/NAME_SkeletonData" lies in the bundle spines.KIND.NAME.ab. Load makes
// a world figure (the fight and the world map); LoadGui a figure drawn inside a page, standing
// at the bottom middle of an invisible 150 x 300 box that catches touches. Each load replaces
// what the node held. The figure is the node's child `model`; its x scale is +scale or -scale
// (SetLeft), and GetLeft() is true while it is negative.
//
// Play changes the action only when it differs from the last one asked for (even after Stop) and
// `over` is false; `complete` runs whenever a single pass of the current action ends. A missing
// action is logged and its `complete` runs at once, so a sequence waiting on it goes on.
//
// Bundles of rigs loaded with `addClearList` are recorded in resList() and closed by Unload.
// A figure keeps its rig and pictures while it lives, even once its bundle is unloaded. The
// figure is the engine's SkeletonView on `model`; a rig that does not load leaves it empty, and
// each action played on it is logged as missing and completes at once. Timers (the hit flash,
// the fade) belong to `model` and end with it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SkeletonView;
}

namespace scripts {

// The folders of the rigs.
class AnimationKind {
public:
    static inline const std::string 技能 = "skills";
    static inline const std::string 角色 = "roles";
    static inline const std::string 状态 = "buffs";
};

// The names of the actions of the role rigs; the idle action is "loading".
class SpineAction {
public:
    static inline const std::string 奔跑 = "run";
    static inline const std::string 待机 = "loading";
    static inline const std::string 普攻 = "attack";
    static inline const std::string 技能 = "skill";
    static inline const std::string 状态 = "buff";
    static inline const std::string 胜利 = "win";
    static inline const std::string 死亡 = "die";
    static inline const std::string 受击 = "behit";
    static inline const std::string 眩晕 = "vertigo";
};

class UniSpine : public engine::Copyable<UniSpine> {
public:
    // Bundle names of the rigs loaded with `addClearList`, in load order, duplicates kept. It
    // belongs to the current engine.
    static std::vector<std::string>& resList();

    std::function<void()> complete;
    engine::Node model;
    std::string action;
    float scale = 1;
    // While true, Play does nothing (the fighter has died).
    bool over = false;
    bool uiMode = false;

    // The world figure (world mode) or the canvas figure (UI mode) of `model`; null in the other
    // mode or when there is none.
    engine::SkeletonView* skeletonAnimation() const;
    engine::SkeletonView* skeletonGraphic() const;

    UniSpine* Load(std::string_view path, std::string_view fileName, float modelScale, bool addClearList);
    UniSpine* LoadGui(std::string_view path, std::string_view fileName, float modelScale, bool addClearList);
    // A world figure from a node template that carries one; it keeps the node's other children.
    UniSpine* LoadPrefab(std::string_view path);

    void Play(std::string_view name, bool loop, std::function<void()> onComplete = nullptr);
    bool ActionExists(std::string_view name) const;
    void SetLeft(bool left);
    bool GetLeft() const;
    // Flashes the world figure red for 0.05 s.
    void ChangeRedColor();
    // Empties the track; `action` keeps its value.
    void Stop();
    void SetSortOrder(float v);
    // Without `fade`: the model fades for 0.3 s (a canvas figure) or goes at once (a world
    // figure). With `fade`: a world figure's tint alpha drops by 42/255 every 0.05 s down to 0,
    // and the model stays for its holder to free.
    void Free(bool fade);

    // Unloads every bundle of resList() and empties it.
    static void Unload(bool FreeMemory);

    // A copy holds the copied figure and hears its completions only.
    void Remap(const engine::NodeMap& map) override;
    const char* TypeName() const override { return "UniSpine"; }

private:
    engine::SkeletonView* Figure() const;
    engine::Node MakeModel(std::string_view path, std::string_view fileName, bool ui);
    void BeginLoad(std::string_view path, std::string_view fileName, float modelScale, bool addClearList,
                   bool ui);
    void ListenForCompletion();
};

}  // namespace scripts
