#pragma once
// PageFlyNotify: the notice ticker, a strip in which server notices slide in from the right, are
// read for one step of `wait_time` seconds each, in arrival order, and slide out to the left. The
// ticker closes with its last notice. A notice that arrives while a ticker is closing goes into a
// fresh ticker, never into the one that is fading out. A notice too wide for the strip is set in
// a smaller size, down to `smallest_font`.
//
// The ticker runs over the ground the player stands on (a scene, a fight or the idle battle) and
// under every window, dialog and pop-up: each notice puts the ticker right over the topmost
// ground page, so that it never crosses a window's frame or title, and a window opened while a
// notice runs covers it. Notices are system chat messages, so one hidden by a window can still be
// read in the chat. Main thread only.

#include <string_view>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"

namespace scripts {

class PageFlyNotify final : public UniPage {
public:
    // The open ticker, or none (also while the last one fades out).
    static inline PageFlyNotify* instance = nullptr;

    // Appends a notice to the open ticker, or to a new one.
    static void Notify(std::string_view text);
    void Init(std::string_view text);

    float speed = 0.3f;
    float wait_time = 3.0f;
    int smallest_font = 16;

    // Whether a page of that class is ground the ticker runs over rather than a window over it.
    static bool IsGround(std::string_view pageName);

    // The strip's box on the screen: every notice is read in it and runs through the whole of it.
    engine::Rect Lane() const;

private:
    engine::Node _dialog, _text;

    void Created() override;
    void Destroyed() override;
    void Step();
    float Width() const;
    void StandOnGround();
    void FitText(engine::Node notice, float room) const;

    VELKOR_PAGE(PageFlyNotify, _dialog, _text);
};

}  // namespace scripts
