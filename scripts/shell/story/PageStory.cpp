#include "shell/story/PageStory.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "framework/UniHelper.h"
#include "framework/ui/UniTransform.h"
#include "framework/ui/UniTween.h"
#include "shell/Config.h"
#include "shell/popups/Cloud.h"
#include "shell/story/TextBox.h"

namespace scripts {
namespace {

constexpr std::string_view kHighlight = "#0070C8";
constexpr float kTick = 0.05f;
// The talk box runs along the bottom; the narration box sits in the middle.
constexpr glm::vec2 kTalkLeast{720, 132}, kTalkMost{1180, 236};
constexpr glm::vec2 kSystemLeast{560, 140}, kSystemMost{960, 320};
// How far a speaker stands behind the talk box's top edge, so that the cut of her portrait is hidden.
constexpr float kSeatDepth = 46;

// The length in bytes of the UTF-8 character that starts at `at`.
std::size_t CharLength(std::string_view s, std::size_t at) {
    const auto c = static_cast<unsigned char>(s[at]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return at + n <= s.size() ? n : s.size() - at;
}

// Calls `each(character, coloured)` for every tick of the typewriter.
template <class F>
void ForEachTick(std::string_view content, F&& each) {
    std::size_t at = 0;
    while (at < content.size()) {
        bool coloured = false;
        if (content[at] == '$' && at + 1 < content.size()) {
            coloured = true;
            ++at;
        }
        const std::size_t n = CharLength(content, at);
        if (!each(content.substr(at, n), coloured)) return;
        at += n;
    }
}

}  // namespace

std::size_t PageStory::TickCount(std::string_view content) {
    std::size_t n = 0;
    ForEachTick(content, [&](std::string_view, bool) { return ++n, true; });
    return n;
}

std::string PageStory::Typed(std::string_view content, std::size_t ticks) {
    std::string out;
    std::size_t n = 0;
    ForEachTick(content, [&](std::string_view ch, bool coloured) {
        if (n++ >= ticks) return false;
        if (coloured) {
            out += fmt::format("<color={}>{}</color>", kHighlight, ch);
        } else {
            out += ch;
        }
        return true;
    });
    return out;
}

void PageStory::Init(std::vector<DBStory> lines, std::function<void()> callback) {
    _roleLeft.SetActive(false);
    _roleRight.SetActive(false);
    // The road to the fight carries its own dusk; the veil then only takes the taps.
    const bool held = static_cast<bool>(Cloud::Current());
    _scene.SetActive(held);
    UniTransform::SetColor(GetNode().FindChild("shade"), glm::vec4(1, 1, 1, held ? 0 : 1));
    cb = std::move(callback);
    storys = std::move(lines);
    FitBoxes();
    Play();
}

std::string PageStory::TalkText(const DBStory& line) {
    const bool known = line.speaker >= 0 && line.speaker < static_cast<int>(names.size());
    const std::string name = known ? std::string(names[static_cast<std::size_t>(line.speaker)]) : "";
    return name + "\n" + line.content.str();
}

void PageStory::FitBoxes() {
    // One size for the whole dialogue, that of its longest line, so the boxes never jump.
    glm::vec2 talk = kTalkLeast, system = kSystemLeast;
    for (const DBStory& line : storys) {
        if (line.showType == 0) {
            const std::string all = TalkText(line);
            talk = glm::max(talk, FitBoxToText(_groupTalk, _txtContent, Typed(all, TickCount(all)),
                                               kTalkLeast, kTalkMost));
        } else if (line.showType == 1) {
            const std::string all = line.content.str();
            system = glm::max(system, FitBoxToText(_groupSystem, _txtSystemContent,
                                                   Typed(all, TickCount(all)), kSystemLeast, kSystemMost));
        }
    }
    _groupTalk.SetSize(talk);
    _groupSystem.SetSize(system);
    const float seat = _groupTalk.Position().y + talk.y - kSeatDepth;
    for (engine::Node role : {_roleLeft, _roleRight}) UniTransform::SetY(role.Parent(), seat);
}

void PageStory::StopTyping() {
    if (textTimer) UniTransform::FreeTimer(GetNode(), textTimer);
    textTimer = {};
}

void PageStory::End() {
    if (freed) return;
    freed = true;
    StopTyping();
    if (cb) cb();
    Free(0.3f);
}

void PageStory::Play() {
    // Once the dialogue has ended, taps during the fade-out change nothing.
    if (freed) return;
    StopTyping();
    UniHelper::log(fmt::format("播放剧情{}/{}", index, storys.size()));
    // A line of an unknown kind is passed over, so that the dialogue never waits on an empty screen.
    while (index < storys.size() && storys[index].showType != 0 && storys[index].showType != 1) ++index;
    if (index >= storys.size()) {
        End();
        return;
    }
    const DBStory& line = storys[index++];
    _groupSystem.SetActive(line.showType == 1);
    _groupTalk.SetActive(line.showType == 0);
    UniTransform::SetText(_txtContent, "");
    UniTransform::SetText(_txtSystemContent, "");

    if (line.showType == 0) {
        engine::Node speaking = line.pos == 0 ? _roleLeft : _roleRight;
        engine::Node other = line.pos == 0 ? _roleRight : _roleLeft;
        UniTransform::SetColor(other, "#616161");
        UniTransform::SetColor(speaking, "#ffffff");
        UniTransform::SetColor(other.FindChild("cloud"), "#616161");
        UniTransform::SetColor(speaking.FindChild("cloud"), "#ffffff");
        const bool known = line.speaker >= 0 && line.speaker < static_cast<int>(names.size());
        if (known) {
            const int portrait =
                line.speaker == 1 ? (Config::Get().me && Config::Get().me->sex == 1 ? 1 : 0) : line.speaker;
            UniTransform::SetImage(speaking, fmt::format("pages/PageStory/res/{}", portrait));
        }
        UniTransform::Show(speaking);
        // The moon stands behind the one speaking only.
        engine::Node lit = speaking.Parent().FindChild("stage");
        engine::Node unlit = other.Parent().FindChild("stage");
        if (!lit.ActiveSelf() || UniTransform::GetOpacity(lit) < 1) UniTransform::Show(lit);
        if (unlit.ActiveSelf()) UniTransform::Hide(unlit);
        ShowText(TalkText(line), _txtContent, _imgContinue);
        return;
    }
    UniTransform::Hide(_imgSystemContinue);
    ShowText(line.content.str(), _txtSystemContent, _imgSystemContinue);
    UniTransform::Show(_txtSystemContent);
    engine::Node mark = _imgSystemContinue;
    After(0.5f, [mark] { UniTransform::Show(mark); });
}

void PageStory::ShowText(std::string_view content, engine::Node text, engine::Node imgContinue) {
    imgContinue.SetActive(false);
    UniTransform::SetText(text, "");
    StopTyping();
    const std::string all(content);
    const std::size_t total = TickCount(all);
    if (total == 0) {
        UniTransform::Show(imgContinue);
        return;
    }
    auto ticks = std::make_shared<std::size_t>(0);
    textTimer = Every(kTick, [this, all, total, ticks, text, imgContinue] {
        ++*ticks;
        UniTransform::SetText(text, Typed(all, *ticks));
        if (*ticks >= total) {
            StopTyping();
            UniTransform::Show(imgContinue);
        }
    });
}

}  // namespace scripts
