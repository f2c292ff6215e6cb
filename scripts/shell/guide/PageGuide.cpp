#include "shell/guide/PageGuide.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "framework/ui/TouchWidgets.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/connections/GameSocket.h"
#include "shell/popups/RoundMask.h"
#include "shell/story/PageStory.h"

namespace scripts {
namespace {

constexpr float kFade = 0.3f;

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The child of this name (only an active one with `activeOnly`); letter case aside when no name
// matches exactly, as a scroll view's "Content" is the engine's "content".
engine::Node ChildNamed(engine::Node parent, std::string_view name, bool activeOnly) {
    engine::Node loose;
    for (engine::Node child : parent.Children()) {
        if (activeOnly && !child.ActiveSelf()) continue;
        if (child.Name() == name) return child;
        if (!loose && SameName(child.Name(), name)) loose = child;
    }
    return loose;
}

// Whether the node and every node above it up to the canvas are active and fully faded in.
bool Visible(engine::Node node, engine::Node canvas) {
    if (!node.ActiveInHierarchy()) return false;
    for (engine::Node n = node; n && n != canvas; n = n.Parent())
        if (UniTransform::GetOpacity(n) < 0.999f) return false;
    return true;
}

}  // namespace

int PageGuide::maxGuide = 31;

bool PageGuide::Unfinished() {
    const Ref<DBUser>& me = Config::Get().me;
    return me && me->guideIndex < maxGuide;
}

PageGuide* PageGuide::Show(GuideKind kind) {
    PageGuide* page = UniPage::Show<PageGuide>(false);
    if (page) page->Begin(kind);
    return page;
}

void PageGuide::Created() {
    skipAnchorMin = _skip.AnchorMin();
    skipAnchorMax = _skip.AnchorMax();
    skipPosition = _skip.Position();
    npcSide = std::abs(_npc.Position().x);
    _mask.GetOrAdd<EventPermeate>();
    _mask.GetOrAdd<RoundMask>();
    UniTransform::AddClick(
        _mask, [this](const TouchEvent&) { MaskClicked(); }, false);
}

void PageGuide::Update(float) {
    // In front of every page, but behind the confirm and message dialogs, which keep themselves last.
    engine::Node node = GetNode();
    engine::Node parent = node.Parent();
    if (!parent) return;
    int dialogs = 0;
    const auto children = parent.Children();
    for (engine::Node child : children)
        if (child != node && child.Get<Confirm>()) ++dialogs;
    const int place = static_cast<int>(children.size()) - 1 - dialogs;
    if (node.SiblingIndex() != place) node.SetSiblingIndex(place);
}

void PageGuide::Begin(GuideKind guideKind) {
    maxGuide = 32;
    kind = guideKind;
    const Ref<DBUser>& me = Config::Get().me;
    index = ResumedGuide(FirstGuide(kind, me ? me->guideIndex : 0));
    guide = FindGuide(index);
    lastShowIndex = -1;
    waiting = false;
    announced = false;
    if (auto* round = _mask.Get<RoundMask>()) round->SetTarget({});
    UniTransform::SetOpacity(_mask, 0);
    _npc.SetActive(false);
    _hand.SetActive(false);
    _skip.SetActive(true);
    PlaceSkip();
    if (!guide) {
        UniHelper::error(fmt::format("没有第{}步引导", index));
        Free(kFade);
        return;
    }
    Pending();
}

void PageGuide::Pending() {
    if (lookTimer) UniTransform::FreeTimer(GetNode(), lookTimer);
    lookTimer = {};
    if (!guide) return;
    if (guide->等待页面 && !announced) return;
    lookTimer = After(kLookAgain, [this] {
        lookTimer = {};
        ShowGuide();
    });
}

engine::Node PageGuide::FindTarget(engine::Node from, std::string_view path, bool activeOnly) {
    engine::Node at = from;
    while (at && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        engine::Node child = ChildNamed(at, name, activeOnly);
        // A scroll view here is its own viewport: its content hangs right below it.
        if (!child && SameName(name, "Viewport") && at.Get<engine::ScrollView>()) child = at;
        at = child;
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    }
    return at;
}

engine::Node PageGuide::Resolve() const {
    if (!guide || guide->目标按钮.empty()) return {};
    engine::Node canvas = GetNode().Parent();
    std::string_view path = guide->目标按钮;
    const std::size_t slash = path.find('/');
    if (path.substr(0, slash) != "Canvas" || slash == std::string_view::npos) return {};
    engine::Node at = FindTarget(canvas, path.substr(slash + 1), true);
    return at && Visible(at, canvas) ? at : engine::Node{};
}

void PageGuide::EventShowGuide() {
    if (lastShowIndex == index) {
        // A page that announces itself after its step has shown: expected, so not an error.
        engine::Log::Warn("重复的引导操作");
        return;
    }
    announced = true;
    ShowGuide();
}

void PageGuide::ShowGuide() {
    if (!guide || lastShowIndex == index) return;
    engine::Node found;
    if (!guide->目标按钮.empty()) {
        found = Resolve();
        if (!found) {
            // Its page has not opened yet, is still fading in, or waits for a reply.
            Pending();
            return;
        }
    }
    if (lookTimer) UniTransform::FreeTimer(GetNode(), lookTimer);
    lookTimer = {};
    lastShowIndex = index;
    UniTransform::SetOpacity(_npc, 1);
    UniTransform::SetOpacity(_mask, 1);
    UniTransform::SetOpacity(_hand, 1);
    UniHelper::log(fmt::format("开始引导第{}步", index));
    target = found;
    if (auto* round = _mask.Get<RoundMask>()) round->SetTarget(target);
    if (target)
        UniHelper::log(fmt::format("查找目标按钮:{} {}", guide->目标按钮, UniTransform::GetPath(target)));
    if (guide->文本.empty()) {
        _npc.SetActive(false);
    } else {
        _npc.SetActive(true);
        ShowText(std::string(guide->文本), _text);
    }
    waiting = false;
    if (!target) {
        UniTransform::CreateTween(_hand)->FadeOut(kFade);
        return;
    }
    _hand.SetActive(!guide->隐藏小手);
    if (!guide->隐藏小手) PointAt(target);
    PlaceNpc(guide->右侧显示);
    // The adviser never stands on the button she points at: she crosses to the other side.
    if (NpcCovers(target)) {
        PlaceNpc(!guide->右侧显示);
        if (NpcCovers(target)) PlaceNpc(guide->右侧显示);
    }
}

void PageGuide::PlaceNpc(bool right) {
    UniTransform::SetX(_npc, right ? npcSide : -npcSide);
    UniTransform::SetScaleX(_npc, right ? -1.f : 1.f);
    UniTransform::SetScaleX(_text, right ? -1.f : 1.f);
}

namespace {
engine::Rect WorldBox(engine::Node node) {
    glm::vec2 corners[4];
    node.WorldCorners(corners);
    glm::vec2 low = corners[0], high = corners[0];
    for (const glm::vec2& c : corners) {
        low = glm::min(low, c);
        high = glm::max(high, c);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}
}  // namespace

bool PageGuide::NpcCovers(engine::Node node) const {
    if (!node || !_npc.ActiveSelf()) return false;
    return WorldBox(_npc).Overlaps(WorldBox(node));
}

void PageGuide::PlaceSkip() {
    engine::Node place = GetNode().FindChild("worldSkip");
    if (kind == GuideKind::世界引导 && place) {
        _skip.SetAnchors(place.AnchorMin(), place.AnchorMax());
        _skip.SetPosition(place.Position());
    } else {
        _skip.SetAnchors(skipAnchorMin, skipAnchorMax);
        _skip.SetPosition(skipPosition);
    }
}

void PageGuide::PointAt(engine::Node node) {
    if (hand_tween) hand_tween->Stop();
    const glm::vec2 at = node.WorldPosition() - GetNode().WorldPosition() + glm::vec2(30, -30);
    UniTransform::SetPosition(_hand, glm::vec3(at, 0));
    hand_tween = UniTransform::CreateTween(_hand);
    hand_tween->MoveBy({0, -100, 0}, 0.5f).Move(glm::vec3(at, 0), 0.5f).SetLoop(true);
}

void PageGuide::ShowText(const std::string& content, engine::Node text) {
    UniTransform::SetText(text, "");
    if (textTimer) UniTransform::FreeTimer(GetNode(), textTimer);
    textTimer = {};
    const std::size_t total = PageStory::TickCount(content);
    auto ticks = std::make_shared<std::size_t>(0);
    textTimer = Every(0.05f, [this, content, total, ticks, text] {
        ++*ticks;
        UniTransform::SetText(text, PageStory::Typed(content, *ticks));
        if (*ticks >= total) {
            UniTransform::FreeTimer(GetNode(), textTimer);
            textTimer = {};
        }
    });
}

void PageGuide::EventGuideClicked(const std::string& name) {
    if (waiting || !target) return;
    UniHelper::log(fmt::format("按钮{}被点击{}", name, target.Name()));
    // A step with a target advances on a tap on that target and on nothing else.
    if (name == target.Name()) Next();
}

void PageGuide::MaskClicked() {
    if (waiting || !guide || lastShowIndex != index || !guide->目标按钮.empty()) return;
    UniHelper::log(fmt::format("点击mask{}  {}", guide->目标按钮, false));
    Next();
}

void PageGuide::Next() {
    if (auto* permeate = _mask.Get<EventPermeate>()) permeate->Reset();
    if (auto* round = _mask.Get<RoundMask>()) round->SetTarget({});
    UniTransform::SetOpacity(_npc, 0);
    UniTransform::SetOpacity(_mask, 0);
    UniTransform::SetOpacity(_hand, 0);
    if (hand_tween) hand_tween->Stop();
    hand_tween = nullptr;
    ++index;
    SendGuideIndex();
    guide = FindGuide(index);
    target = {};
    announced = false;
    if (!guide) {
        Free(kFade);
        return;
    }
    waiting = true;
    Pending();
}

void PageGuide::SendGuideIndex() {
    GameSocket::Send(MsgUpdateGuideIndex{.index = index});
    if (Config::Get().me) Config::Get().me->guideIndex = index;
}

void PageGuide::ClickSkip() {
    engine::Node node = GetNode();
    Manager::ShowConfirm("确定要取消新手引导吗?", [node] {
        auto* page = node.Get<PageGuide>();
        if (!page) return;
        if (page->kind == GuideKind::基础引导) {
            page->index = maxGuide;
            page->SendGuideIndex();
        }
        page->Free(kFade);
    });
}

}  // namespace scripts
