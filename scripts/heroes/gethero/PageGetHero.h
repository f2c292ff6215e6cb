#pragma once
// PageGetHero: the pop-up that presents a newly obtained hero. The figure appears 0.5 s after Init
// and the name, description, job, quality and "new" mark 0.5 s later, each fading in; a tap on the
// background closes it, once 500 ms of wall time have passed since it started, and posts
// EventHideHeroGet. A rare hero (quality 3 and up) gets a burst of light behind the figure and a
// longer fanfare. Callers open it hidden and call Init at once. Main thread only.

#include <cstdint>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageGetHero final : public UniPage {
public:
    void Init(const Ref<DBUserHero>& hero);
    void Init(const DropItem& data);

private:
    engine::Node _hero, _txtName, _txtDesc, _imgJob, _txtJob, _quality, _groupInfo, _isNew, _glow;
    std::int64_t startTime = 0;
    bool closing = false;
    bool rare = false;

    void Start() override;
    void ClickBg();

    VELKOR_PAGE(PageGetHero, _hero, _txtName, _txtDesc, _imgJob, _txtJob, _quality, _groupInfo, _isNew, _glow,
                ClickBg);
};

}  // namespace scripts
