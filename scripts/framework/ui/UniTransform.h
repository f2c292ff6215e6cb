#pragma once
// UniTransform: what pages do to nodes, as static operations that take the node first.
//
// Node registries. A node may own one piece of data (a button's name suffix, a cell's record),
// timers and tweens. They are kept by node and end with it: freeing a node with Free, destroying a
// UniBehaviour (a page) or FreeTimerTween of an ancestor ends those of the whole subtree. A node
// destroyed by any other means owns nothing from then on either: its timers never fire and its
// tweens stop without completing, so a callback that outlives its node does nothing. Entries are
// keyed by the node itself, never by its name: renaming keeps them, and a new node never inherits
// an old one's.
//
// Timers count scaled game time: a one-shot timer fires on the first frame at which its time has
// passed (0: on the next frame, never inside the call); a repeating one ticks once per period,
// first after one period. Callbacks of timers run guarded: an exception ends the call and is logged.
//
// Free(node, fade, delay) is the one way the game removes a node with a fade: after the delay (a
// timer of the node itself, so that whatever cleans the node first cancels it) a UI node fades its
// canvas group and a world node its sprite to transparent, and then the node is cleaned and
// destroyed; a node that is neither, or a fade of 0, goes at once, inside the call, with the
// destruction hooks of its subtree run before Free returns. Until then the node is live, found,
// drawn and clickable.
//
// The other operations find the component they work on (text label, input field, image, world
// sprite, canvas group, slider, animation, button) and do nothing, or give a neutral value, when the
// node lacks it; those that need one add it. All of it is main-thread only, and all of it does
// nothing on an empty or dead node.

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Node.h"
#include "engine/core/Timer.h"
#include "framework/ui/TouchEvent.h"
#include "framework/ui/UniTween.h"

namespace scripts {

class UniTransform {
public:
    // ----- data slot ------------------------------------------------------------------------

    // Stores `data` for the node, replacing any earlier value; texts are kept as std::string.
    static void SetData(engine::Node node, std::any data);
    static void SetData(engine::Node node, const char* text) { SetData(node, std::any(std::string(text))); }
    static void SetData(engine::Node node, std::string_view text) {
        SetData(node, std::any(std::string(text)));
    }
    // The stored value; null when nothing is stored.
    static const std::any* GetData(engine::Node node);
    // The stored value when it is a T, else null.
    template <class T>
    static const T* GetData(engine::Node node) {
        const std::any* a = GetData(node);
        return a ? std::any_cast<T>(a) : nullptr;
    }
    // The stored text; "" when nothing or no text is stored.
    static std::string GetDataText(engine::Node node);
    static void FreeData(engine::Node node);

    // ----- timers owned by a node -----------------------------------------------------------

    // A one-shot timer of `time` seconds, listed with the node until it fires or is freed.
    static engine::TimerHandle SetTimeout(engine::Node node, std::function<void()> cb, float time);
    // A repeating timer, listed with the node until freed (a handle disposed directly stays listed,
    // stopped, until the node's timers are freed).
    static engine::TimerHandle SetInterval(engine::Node node, std::function<void()> cb, float time);
    // Takes the handle off the node's list and disposes it.
    static void FreeTimer(engine::Node node, const engine::TimerHandle& handle);
    // Disposes every timer of the node, in the order they were started.
    static void FreeTimer(engine::Node node);
    static std::size_t TimerCount(engine::Node node);

    // ----- tweens owned by a node -----------------------------------------------------------

    // A new tween of the node, listed with it (UniTween.h).
    static UniTweenPtr CreateTween(engine::Node node);
    // Takes the tween off the node's list without touching it.
    static void FreeTween(engine::Node node, const UniTween& tween) { FreeTween(node, tween.Id()); }
    static void FreeTween(engine::Node node, std::uint64_t tweenId);
    // Kills every tween of the node's list in order, without completing them, and drops the list.
    static void ClearTween(engine::Node node);
    static std::size_t TweenCount(engine::Node node);

    // ----- subtree clean-up and freeing -----------------------------------------------------

    // Ends the data, tweens and timers of every descendant (children before parents), then the
    // node's own. Nothing above the node is touched.
    static void FreeTimerTween(engine::Node node);
    // See the header's description. A second Free during the fade destroys the node once.
    static void Free(engine::Node node, float fadeOutTime = 0, float delayTime = 0);

    // ----- tree and creation ----------------------------------------------------------------

    // A new empty UI node at the top level of the scene.
    static engine::Node Create();
    // A copy of the node and its subtree at the top level, without click actions, data, timers or
    // tweens.
    static engine::Node Instantiate(engine::Node node);
    // `child` becomes the last child of `node`, keeping its local position, scale and rotation.
    static void AddChild(engine::Node node, engine::Node child);
    // Frees every child at once (Free(child, 0, 0)), the last first.
    static void ClearChildren(engine::Node node);
    // Destroys the child at `index` at the end of the frame; what it owns ends with it.
    static void RemoveChildren(engine::Node node, int index);
    // "" for no node; the names from the top-level node down, joined by "/".
    static std::string GetPath(engine::Node node);
    template <class T>
    static T* AddComponent(engine::Node node) {
        return node.GetOrAdd<T>();
    }

    // ----- activity, position, scale, rotation (local to the parent) ------------------------

    static bool GetActive(engine::Node node) { return node.ActiveSelf(); }
    static void SetActive(engine::Node node, bool active) { node.SetActive(active); }
    // Sets the flag, then the local position (0, 0, 0).
    static void ToCenter(engine::Node node, bool active);
    static void SetPosition(engine::Node node, glm::vec3 position) { node.SetPosition(position); }
    static float GetX(engine::Node node) { return node.Position().x; }
    static float GetY(engine::Node node) { return node.Position().y; }
    static float GetZ(engine::Node node) { return node.Position().z; }
    static void SetX(engine::Node node, float v) { SetAxis(node, 0, v, false); }
    static void SetY(engine::Node node, float v) { SetAxis(node, 1, v, false); }
    static void SetZ(engine::Node node, float v) { SetAxis(node, 2, v, false); }
    static void AddX(engine::Node node, float v) { SetAxis(node, 0, node.Position().x + v, false); }
    static void AddY(engine::Node node, float v) { SetAxis(node, 1, node.Position().y + v, false); }
    static void AddZ(engine::Node node, float v) { SetAxis(node, 2, node.Position().z + v, false); }
    static void SetScale(engine::Node node, float v) { node.SetScale(glm::vec3(v)); }
    static glm::vec3 GeScale(engine::Node node) { return node.Scale(); }
    static float GetScaleX(engine::Node node) { return node.Scale().x; }
    static float GetScaleY(engine::Node node) { return node.Scale().y; }
    static float GetScaleZ(engine::Node node) { return node.Scale().z; }
    static void SetScaleX(engine::Node node, float v) { SetAxis(node, 0, v, true); }
    static void SetScaleY(engine::Node node, float v) { SetAxis(node, 1, v, true); }
    static void SetScaleZ(engine::Node node, float v) { SetAxis(node, 2, v, true); }
    // Euler angles of the local rotation in degrees. The two-argument GetRotationX and GetRotationY
    // set that angle (their names are the game's own), as SetRotationZ does.
    static float GetRotationX(engine::Node node) { return node.Rotation().x; }
    static float GetRotationY(engine::Node node) { return node.Rotation().y; }
    static float GetRotationZ(engine::Node node) { return node.Rotation().z; }
    static void GetRotationX(engine::Node node, float x) { SetAngle(node, 0, x); }
    static void GetRotationY(engine::Node node, float y) { SetAngle(node, 1, y); }
    static void SetRotationZ(engine::Node node, float z) { SetAngle(node, 2, z); }

    // ----- UI size and draw order -----------------------------------------------------------

    // The size of the node's rectangle (added when missing): (width, height, 0).
    static glm::vec3 GetUISize(engine::Node node);
    static void SetUISize(engine::Node node, float width, float height);
    static float GetUIWidth(engine::Node node) { return GetUISize(node).x; }
    static float GetUIHeight(engine::Node node) { return GetUISize(node).y; }
    static void SetUIWidth(engine::Node node, float width) { SetUISize(node, width, GetUIHeight(node)); }
    static void SetUIHeight(engine::Node node, float height) { SetUISize(node, GetUIWidth(node), height); }
    // One place further back or forward among the siblings; last or first of them.
    static void SubZIndex(engine::Node node);
    static void AddZindex(engine::Node node);
    static void BringToFront(engine::Node node);
    static void SendToBack(engine::Node node);
    // A world sprite's draw order from its height: the sorting group (added when missing) gets
    // −trunc(local y × 100), so that a lower node is drawn in front.
    static void SetZIndex(engine::Node node);

    // ----- texts ----------------------------------------------------------------------------

    // The text of the node's label, else of its input field; "" when it has neither.
    static std::string GetText(engine::Node node);
    static void SetText(engine::Node node, std::string_view text);
    // The text written as inline pictures of a rich label's sheet: each digit d as <sprite=d>,
    // ":" as <sprite=10>; other characters pass as picture names as they are.
    static void SetTextMesh(engine::Node node, std::string_view text);
    // Shows `number` with the digit pictures of the sheet at `path` ("imgs/common/VIPNumber"),
    // through the node's image-number widget (added when missing).
    static void SetImgText(engine::Node node, std::string_view path, std::int64_t number);

    // ----- pictures and colours -------------------------------------------------------------

    // Shows the picture at the resource path on the node's image (added when missing) and remembers
    // the path as its name. A missing picture logs path + "图片未找到。" and changes nothing.
    static void SetImage(engine::Node node, std::string_view name);
    static void SetSubImage(engine::Node node, std::string_view name) { SetImage(node, name); }
    // The path the image's picture was set with, as written; "" without an image.
    static std::string GetImageName(engine::Node node);
    // The same for the node's world sprite.
    static void SetSprite(engine::Node node, std::string_view name);
    static std::string GetSpriteName(engine::Node node);
    // A colour text ("#" optional) given to the node's label and to its image, each when present.
    static void SetColor(engine::Node node, std::string_view color);
    // A colour given to the first of: the label, the image.
    static void SetColor(engine::Node node, glm::vec4 color);
    // The label's colour, else the image's, else white.
    static glm::vec4 GetColor(engine::Node node);
    // Draws the node's image grey ("Custom/ImageGrayShader") or as drawn ("UI/Default").
    static void SetGray(engine::Node node, bool value);
    static bool GetGray(engine::Node node);
    // SetGray, and the child "txt" coloured "#5e5e5f" (grey) or "#542B00" (the normal brown).
    static void SetButtonGray(engine::Node node, bool value);

    // ----- opacity, fades and pops ----------------------------------------------------------

    // The canvas group's alpha; 1 without one.
    static float GetOpacity(engine::Node node);
    // Sets it at once, adding the group when missing.
    static void SetOpacity(engine::Node node, float opacity);
    // Alpha 0, activated, faded to 1 over 0.3 s.
    static UniTweenPtr Show(engine::Node node);
    // Faded to 0 over 0.3 s, then deactivated.
    static UniTweenPtr Hide(engine::Node node);
    // Scale 0.5 at once, then to 1 over `time` with an overshoot: the pop-in of dialogs.
    static void ShowScale(engine::Node node, float time);
    // Turns about z for ever, one turn per `time`; the tween is not listed with the node.
    static UniTweenPtr RotateLoop(engine::Node node, float time);

    // ----- touch and widgets ----------------------------------------------------------------

    // The node's UniButton (added when missing) gets `cb` as its click action, replacing any
    // earlier one, and `scale` as its press-scale switch. `cb` receives the click's TouchEvent.
    static void AddClick(engine::Node node, std::function<void(const TouchEvent&)> cb, bool scale = true);
    // The node's image stops, or starts again, catching touches.
    static void Lock(engine::Node node);
    static void UnLock(engine::Node node);
    // Plays or stops the node's own animation.
    static void PlayAnimation(engine::Node node);
    static void StopAnimation(engine::Node node);
    // The value of the node's slider.
    static void SetProgress(engine::Node node, float value);
    static float GetProgress(engine::Node node);
    // One step per call (per frame, not per second) of `speed` × the time scale, at `rotation`
    // degrees.
    static void MoveOnFrame(engine::Node node, float rotation, float speed);
    // One such step toward `target`; the distance left, or 0 on arrival (the node is then placed
    // on `target`).
    static float MoveOnFrame(engine::Node node, glm::vec3 target, float speed);

private:
    static void SetAxis(engine::Node node, int axis, float v, bool scale);
    static void SetAngle(engine::Node node, int axis, float degrees);
};

}  // namespace scripts
