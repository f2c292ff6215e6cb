#pragma once
// PageStory: a short dialogue over the screen. Talk lines show the speaker's portrait on the left
// or the right, with the name above the text; system lines go into a narration box. Text is typed
// out a character a tick ('$' colours the next character); a tap goes to the next line at once,
// also while typing; the skip button ends the dialogue. When it ends, by running out of lines or
// by skipping, the caller's callback runs exactly once and the page fades out. A line of an
// unknown kind is passed over; a speaker outside the name table has no name and leaves the
// portrait as it was.
//
// A dialogue that begins while the fight's curtain is held closed shows the road to the fight
// behind it, so that the talk stands in a picture rather than in front of bare cloud.
//
// The caller opens the page with UniPage::Show<PageStory>(false) and calls Init. Main thread only.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Timer.h"
#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageStory final : public UniPage {
public:
    void Init(std::vector<DBStory> lines, std::function<void()> callback);
    // Plays the next line, or ends the dialogue.
    void Play();
    // Types `content` into `text`, then shows `imgContinue`.
    void ShowText(std::string_view content, engine::Node text, engine::Node imgContinue);

    // Speaker names by speaker number; '$' before each character draws it in the highlight colour.
    static constexpr std::array<std::string_view, 16> names = {
        "$系$统", "$你",    "$关$羽", "$小$乔", "$黄$月$英", "$程$远$志", "$张$角", "$邓$艾",
        "$严$颜", "$华$雄", "$张$梁", "$毒$液", "$荀$攸",    "$董$卓",    "$貂$蝉", "$陆$吾",
    };
    // The text that the typewriter has made of `content` after `ticks` ticks (all of it when
    // `ticks` is at least the number of characters).
    static std::string Typed(std::string_view content, std::size_t ticks);
    static std::size_t TickCount(std::string_view content);

private:
    engine::Node _txtContent, _imgContinue, _roleLeft, _roleRight, _groupTalk, _txtSystemContent,
        _imgSystemContinue, _groupSystem, _scene;

    std::function<void()> cb;
    std::vector<DBStory> storys;
    std::size_t index = 0;
    bool freed = false;
    engine::TimerHandle textTimer;

    void End();
    void StopTyping();
    // Sizes both boxes to the dialogue's longest line and seats the speakers on the talk box.
    void FitBoxes();
    // What a talk line types: the speaker's name, then the line.
    static std::string TalkText(const DBStory& line);
    void ClickGroupTalk() { Play(); }
    void ClickGroupSystem() { Play(); }
    void ClickBtnSkip() { End(); }

    VELKOR_PAGE(PageStory, _txtContent, _imgContinue, _roleLeft, _roleRight, _groupTalk, _txtSystemContent,
                _imgSystemContinue, _groupSystem, _scene, ClickGroupTalk, ClickGroupSystem, ClickBtnSkip);
};

}  // namespace scripts
