#include "shell/create/PageBeginStory.h"

#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/UniTransform.h"
#include "framework/ui/UniTween.h"

namespace scripts {

void PageBeginStory::Start() {
    slide = 1;
    Show();
    Every(kSlideTime, [this] { Next(); });
}

void PageBeginStory::Next() {
    if (leaving) return;
    if (slide >= kSlides) {
        leaving = true;
        Free(0);
        UniBus::Post<BusEventType::EventEnterCity>(true);
        return;
    }
    ++slide;
    std::string picture = resPath() + "start_" + std::to_string(slide);
    UniTransform::CreateTween(_img)->Fade(0, 0.3f).OnComplete([this, picture] {
        UniTransform::SetImage(_img, picture);
        UniTransform::CreateTween(_img)->Fade(1, 0.3f);
    });
}

void PageBeginStory::ClickBtnSkip() {
    if (leaving) return;
    leaving = true;
    UniHelper::SetTimeout([] { UniBus::Post<BusEventType::EventEnterCity>(true); }, 0.3f);
}

}  // namespace scripts
