#pragma once
// PageGuide: the tutorial. A guide character speaks in a bubble with typed text, a dark mask covers
// the screen with a round hole over the control to tap, and a hand points at it. The page runs one
// sequence of the step table (Guide.h) and saves every step reached with MsgUpdateGuideIndex.
//
// A step is pending until it can be shown: 0.2 s after it becomes current, or, for a step that
// waits for its page, once that page posts EventShowGuide; and then only once its target exists, is
// active and lies on a page that is fully faded in. Until then the page looks again every 0.2 s,
// the mask is transparent (it still takes the taps, which do nothing) and the skip button stays
// visible, so a lost fight or a refused request never strands the player.
//
// A shown step with a target advances once, when the mask's pass-through reports a tap on that
// target (EventGuideClicked); a step without one advances on a tap anywhere. The page keeps itself
// in front of every page but the confirm and message dialogs, which stay above it and take their
// own taps. The adviser and her bubble keep clear of the notice ticker's strip while a notice
// runs, speaking from under it where the top of the screen suits her best, and step clear of it
// when a notice starts while she speaks. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Timer.h"
#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniTween.h"
#include "shell/guide/Guide.h"

namespace engine {
class ScrollView;
}

namespace scripts {

class PageGuide final : public UniPage {
public:
    // How often a pending step looks for its target.
    static constexpr float kLookAgain = 0.2f;

    // The step number at which the basic tutorial counts as finished: 31 until the table is first
    // built in the process, 32 from then on.
    static int maxGuide;
    // Whether the player's basic tutorial is unfinished.
    static bool Unfinished();

    PageGuide() { Want(engine::hook::Update); }

    // Opens the tutorial (a new page, or the open one) on a sequence.
    static PageGuide* Show(GuideKind kind);

    // The node at `path` (names joined by "/") below `from`, as a step finds its target: letter
    // case counts only when no name matches exactly, and a scroll view is its own "Viewport".
    // With `activeOnly` inactive nodes are passed over.
    static engine::Node FindTarget(engine::Node from, std::string_view path, bool activeOnly);
    // The boxes on the screen that the hand picture draws into as it stands, turned and mirrored:
    // what lies under its see-through corners stays in sight.
    static std::vector<engine::Rect> HandDrawn(engine::Node hand);

    // The current step number, and whether it is shown.
    int Index() const { return index; }
    bool Shown() const { return lastShowIndex == index && !waiting; }

private:
    engine::Node _mask, _text, _skip, _npc, _hand;

    int lastShowIndex = -1;
    const Guide* guide = nullptr;
    engine::Node target;
    UniTweenPtr hand_tween;
    int index = 0;
    engine::TimerHandle textTimer;
    engine::TimerHandle lookTimer;
    GuideKind kind = GuideKind::基础引导;
    bool waiting = false;
    bool announced = false;  // the step's page has posted EventShowGuide
    // The skip button's place in the template, for the sequences that keep it.
    glm::vec2 skipAnchorMin{}, skipAnchorMax{};
    glm::vec3 skipPosition{};
    // How far the adviser stands from the middle, on either side (from the template).
    float npcSide = 0;
    // The bubble's size in the template; its height follows the text, between these shares of it,
    // and its width down to the narrowest share.
    glm::vec2 bubbleLeast{};
    static constexpr float kBubbleLeast = 0.55f, kBubbleMost = 1.25f, kBubbleNarrowest = 0.6f;
    // Where the bubble floats over her head, and beside it (from the template).
    glm::vec3 bubbleAbove{}, bubbleBeside{};
    // The bubble's size for the shown step's words, and narrower by a line, for a place where
    // the wide one would touch a frame or a text.
    glm::vec2 bubbleWide{}, bubbleNarrow{};
    // What the hand covers through its bob, empty while it is hidden, and the way it came in.
    engine::Rect handSweep{};
    struct {
        glm::vec2 at{}, scale{};
        float turn = 0;
    } pointed;

    void Created() override;
    void Update(float dt) override;

    void Begin(GuideKind guideKind);
    // Shows the current step once it can be shown, else looks again later.
    void ShowGuide();
    void Pending();
    engine::Node Resolve() const;
    void Next();
    void SendGuideIndex();
    void ShowText(const std::string& content, engine::Node text);
    // Points the hand at the node and sets it bobbing; `again` keeps a running bob that would
    // take the same way.
    void PointAt(engine::Node node, bool again);
    void PlaceSkip();
    // Puts the adviser and her bubble on the left or the right of the screen.
    void PlaceNpc(bool right);
    // Places the adviser and her bubble where they hide least of the page and never the
    // spotlight: on the `right` side with the bubble above her unless another place hides less,
    // and at full length unless only her medallion hides less.
    void PlaceNpcBest(bool right);
    // Places the adviser and the skip button for the shown step.
    void Settle();
    // Points the hand again, where it has one, and settles the step anew.
    void LookAgain();
    // The scrolling panorama that fills the screen under the guide, a town's street, unless the
    // target lies in it; where she would hide something wherever she stands, it may be scrolled
    // to a stretch where she hides nothing.
    engine::ScrollView* Panorama() const;
    static constexpr int kPanoramaStops = 20;
    static constexpr float kPanoramaGlide = 0.3f;
    // Where a panorama's content stood: before the placing scrolled it, so that the hand looks
    // again and the content glides from there; and before the guide first scrolled it, so that a
    // later step pointing into it finds it where the page put it.
    struct PanoramaAt {
        engine::Node content;
        glm::vec3 at{};
        explicit operator bool() const { return static_cast<bool>(content); }
    };
    PanoramaAt panned, home;
    // Glides a panorama the guide has scrolled back to where its page had put it: the tutorial
    // leaves the town as it found it.
    void ReturnPanorama();
    // Where the adviser's figure and bubble lie as placed.
    std::vector<engine::Rect> NpcBoxes() const;
    // The texts and controls that the pages under the guide show; the texts apart in `texts`
    // when it is given, and the framed panels' whole boxes in `panels`. The notice ticker's strip,
    // where it is in sight, counts as a text, or goes to `lanes` when that is given.
    std::vector<engine::Rect> Telling(std::vector<engine::Rect>* texts = nullptr,
                                      std::vector<engine::Rect>* panels = nullptr,
                                      std::vector<engine::Rect>* lanes = nullptr) const;
    // Whether the notice ticker runs in sight, in front of every page that covers the screen.
    bool LaneInSight() const;
    // Whether it did when she was last placed.
    bool laneSeen = false;
    // The square round the spotlight's hole.
    engine::Rect Spotlight() const;
    // How much of `telling` the box hides; without measure when it lies over the spotlight. A
    // lane she comes near counts whole.
    float Hidden(const engine::Rect& box, const std::vector<engine::Rect>& telling,
                 const std::vector<engine::Rect>& texts, const std::vector<engine::Rect>& lanes) const;
    void MaskClicked();

    void EventShowGuide();
    void EventGuideClicked(const std::string& name);
    void ClickSkip();

    VELKOR_PAGE(PageGuide, _mask, _text, _skip, _npc, _hand, EventShowGuide, EventGuideClicked, ClickSkip);
};

}  // namespace scripts
