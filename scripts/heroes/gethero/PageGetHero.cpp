/*
 * Fills the hero pop-up and runs its short timeline. Start hides the figure, the light and the
 * info group, and the delayed steps set up by Init bring them back one after another. If Init gets
 * no usable hero, it schedules nothing, so those parts stay hidden while a tap can still close the
 * page. The closing flag and the start time together decide whether a tap counts.
 */
#include "heroes/gethero/PageGetHero.h"

#include <fmt/format.h>

#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniSpine.h"
#include "framework/ui/UniTween.h"
#include "heroes/HeroRules.h"
#include "shell/Config.h"
#include "shell/Manager.h"

namespace scripts {

void PageGetHero::Init(const DropItem& data) {
    // A drop may carry the hero as a record or only as raw data; the record wins and the data is
    // parsed only without it.
    Ref<DBUserHero> hero = data.hero ? data.hero : UniHelper::ToObject<DBUserHero>(data.data);
    Init(hero);
}

void PageGetHero::Init(const Ref<DBUserHero>& hero) {
    if (!hero || !hero->roleData) return;
    const DBRole& role = *hero->roleData;
    UniSpine* spine = _hero.GetOrAdd<UniSpine>()->LoadGui(AnimationKind::角色, role.fileName.str(), 1, true);
    spine->SetLeft(false);
    // Not every figure has the victory action, so the idle one takes its place; either way it
    // loops.
    spine->Play(spine->ActionExists(SpineAction::胜利) ? SpineAction::胜利 : SpineAction::待机, true);
    UniTransform::SetText(_txtName, role.name.str());
    // A quality outside 0 to 4 keeps the colour the label already has, as the table must not be
    // read there.
    if (role.quality >= 0 && role.quality < 5) UniTransform::SetColor(_txtName, Config::colors[role.quality]);
    UniTransform::SetText(_txtDesc, role.des.str());
    UniTransform::SetImage(_imgJob, resPath() + fmt::format("job{}", role.job));
    UniTransform::SetText(_txtJob,
                          role.job >= 0 && role.job < 5 ? std::string(Config::heroJobs[role.job]) : "");
    UniTransform::SetImage(_quality, QualityBadge(role.quality));
    _isNew.SetActive(hero->isNew == 1);
    rare = role.quality >= 3;
    PageServices::PlaySound("hero_get");
    After(0.5f, [this] {
        UniTransform::Show(_hero);
        if (rare) {
            // The light bursts open behind the figure and keeps turning while the pop-up stays.
            UniTransform::Show(_glow);
            // The light starts at a fifth of its size and grows to full size within half a second.
            UniTransform::SetScale(_glow, 0.2f);
            UniTransform::CreateTween(_glow)->Scale(1.0f, 0.5f);
            UniTransform::RotateLoop(_glow, 12.0f);
        }
    });
    After(1.0f, [this] { UniTransform::Show(_groupInfo); });
}

void PageGetHero::Start() {
    startTime = UniHelper::TimeStamp();
    UniTransform::SetOpacity(_groupInfo, 0);
    _hero.SetActive(false);
    _glow.SetActive(false);
    Show();
    // The guide hook may be unset, and it is called only after that test.
    auto& maxGuide = Manager::GetHooks().maxGuide;
    const Ref<DBUser>& me = Config::Get().me;
    if (maxGuide && me && me->guideIndex < maxGuide())
        After(1.0f, [] { UniBus::Post<BusEventType::EventShowGuide>(); });
}

void PageGetHero::ClickBg() {
    // Free leaves the page up for another 0.3 s; without the flag a second tap in that time would
    // post the event again.
    if (closing || UniHelper::TimeStamp() - startTime < 500) return;
    closing = true;
    UniBus::Post<BusEventType::EventHideHeroGet>();
    Free(0.3f);
}

}  // namespace scripts
