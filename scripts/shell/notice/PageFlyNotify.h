#pragma once
// PageFlyNotify: the notice ticker, a strip in which server notices slide in from the right, are
// read for one step of `wait_time` seconds each, in arrival order, and slide out to the left. The
// ticker closes with its last notice. A notice that arrives while a ticker is closing goes into a
// fresh ticker, never into the one that is fading out. Main thread only.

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

private:
    engine::Node _dialog, _text;

    void Created() override;
    void Destroyed() override;
    void Step();
    float Width() const;

    VELKOR_PAGE(PageFlyNotify, _dialog, _text);
};

}  // namespace scripts
