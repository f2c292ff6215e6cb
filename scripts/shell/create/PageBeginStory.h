#pragma once
// PageBeginStory: the opening slideshow after role creation. Nine pictures, 6 s each, fading
// between them; after the ninth the page goes and the player enters the city. Skip enters the city
// 0.3 s after the tap. The first slide is the one the template shows.

#include "engine/core/Node.h"
#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"

namespace scripts {

class PageBeginStory final : public UniPage {
public:
    static constexpr int kSlides = 9;
    static constexpr float kSlideTime = 6.0f;

    int slide = 1;
    void ClickBtnSkip();

protected:
    void Start() override;

private:
    engine::Node _img;
    // Set once the city has been asked for: a second skip, or the last slide after a skip, must not
    // change the scene and report the entry a second time.
    bool leaving = false;
    void Next();

    VELKOR_PAGE(PageBeginStory, _img, ClickBtnSkip);
};

}  // namespace scripts
