#include "shell/guide/PageGuide.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "framework/ui/TouchWidgets.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/connections/GameSocket.h"
#include "shell/notice/PageFlyNotify.h"
#include "shell/popups/RoundMask.h"
#include "shell/story/PageStory.h"
#include "shell/story/TextBox.h"

namespace scripts {
namespace {

constexpr float kFade = 0.3f;
// A sliver of something large is no reason to move the adviser or the skip button.
constexpr float kHidesNothing = 0.05f;
// She gives up her full figure for the medallion only to uncover at least a good part of a text or
// a control: a figure that hides a sliver is the better picture.
constexpr float kWorthTheMedallion = 0.2f;
// How far below the top of the screen her bubble hangs when she speaks from there, and how far
// above its foot her medallion and bubble stand when she speaks from the bottom.
constexpr float kHighMargin = 80;
// And how far, where that hides less, when she speaks from higher up.
constexpr float kHigherMargin = 40;
constexpr float kLowMargin = 20;
// Boxes that come this close count as touching: the adviser and the skip button keep clear of a
// frame, not only of what lies inside it.
constexpr float kClearance = 8;
// What a text she comes within that clearance of counts at the least, however little of it she
// covers.
constexpr float kTouchesText = 0.25f;
// A running notice passes through every part of its strip, so wherever she comes within the
// clearance of it she cuts every notice in turn: that counts as a text hidden whole.
constexpr float kCutsTheLane = 1;
// The name of an empty node a page lays over a sign painted into its art, for the guide to keep
// off it as off a label.
constexpr std::string_view kPaintedSign = "paintedSign";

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

float Area(const engine::Rect& r) {
    return std::max(r.w, 0.f) * std::max(r.h, 0.f);
}

float Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.Overlaps(b) ? Area(a.Intersect(b)) : 0.f;
}

// How much of `shown` the box hides, counted in buttons: a button hidden whole counts 1, a
// building hidden whole no more, a building's corner or a little label hardly at all.
constexpr float kButtonArea = 100 * 100;
float Share(const engine::Rect& box, const engine::Rect& shown) {
    return Overlap(box, shown) / std::max(Area(shown), kButtonArea);
}

// How much of a small mark, a text or a red dot, the box hides: hidden whole it counts 1, however
// few characters it has.
float PartHidden(const engine::Rect& box, const engine::Rect& mark) {
    return Overlap(box, mark) / std::max(Area(mark), 1.f);
}

engine::Rect Grown(const engine::Rect& r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

// What the hand picture draws, in its own 96 by 110 units from its upper left: the forefinger in
// three boxes along its slant, from the tip down to the knuckles, the palm, the thumb, the heel
// of the hand and the cuff. Beside the finger above the knuckles, and under the thumb, the
// picture is see-through: what lies there is not covered.
struct HandPart {
    float left, top, right, bottom;
};
constexpr float kHandWidth = 96, kHandHeight = 110;
constexpr HandPart kHandParts[] = {{5, 3, 30, 22},   {10, 22, 40, 42},  {18, 40, 42, 64}, {38, 40, 86, 103},
                                   {10, 51, 32, 72}, {17, 70, 40, 103}, {38, 96, 76, 110}};

}  // namespace

std::vector<engine::Rect> PageGuide::HandDrawn(engine::Node hand) {
    std::vector<engine::Rect> out;
    const engine::Rect r = hand.LocalRect();
    const glm::mat3 m = hand.WorldMatrix();
    for (const HandPart& part : kHandParts) {
        const float x0 = r.x + r.w * part.left / kHandWidth, x1 = r.x + r.w * part.right / kHandWidth;
        // The picture's rows run down from its top; the node's run up.
        const float y0 = r.y + r.h * (1 - part.bottom / kHandHeight),
                    y1 = r.y + r.h * (1 - part.top / kHandHeight);
        glm::vec2 lo{1e30f}, hi{-1e30f};
        for (const glm::vec2 c :
             {glm::vec2{x0, y0}, glm::vec2{x0, y1}, glm::vec2{x1, y1}, glm::vec2{x1, y0}}) {
            const glm::vec3 p = m * glm::vec3(c, 1.f);
            lo = glm::min(lo, glm::vec2(p));
            hi = glm::max(hi, glm::vec2(p));
        }
        out.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    }
    return out;
}

namespace {

// How much of `shown` the boxes cover together, each spot once however many boxes lie over it.
float Covered(const std::vector<engine::Rect>& boxes, const engine::Rect& shown) {
    std::vector<engine::Rect> in;
    std::vector<float> xs, ys;
    for (const engine::Rect& b : boxes) {
        if (Overlap(b, shown) <= 0) continue;
        const engine::Rect& cut = in.emplace_back(b.Intersect(shown));
        xs.insert(xs.end(), {cut.x, cut.x + cut.w});
        ys.insert(ys.end(), {cut.y, cut.y + cut.h});
    }
    if (in.size() < 2) return in.empty() ? 0.f : Area(in[0]);
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    float area = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            const glm::vec2 mid{(xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2};
            if (std::any_of(in.begin(), in.end(), [&](const engine::Rect& c) { return c.Contains(mid); }))
                area += (xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
        }
    return area;
}

// The same counts for what several boxes cover together.
float Share(const std::vector<engine::Rect>& boxes, const engine::Rect& shown) {
    return Covered(boxes, shown) / std::max(Area(shown), kButtonArea);
}

float PartHidden(const std::vector<engine::Rect>& boxes, const engine::Rect& mark) {
    return Covered(boxes, mark) / std::max(Area(mark), 1.f);
}

// What of the node a player would miss if it were hidden: a text, a control or a framed panel,
// drawn, and not one of the screen-wide backdrops and tap catchers that lie under everything.
enum class Shows { Nothing, Text, Control, Panel };
Shows Telling(engine::Node node, float screen) {
    // A sign painted into a page's picture reads as a text, though no label draws it.
    if (node.Name() == kPaintedSign) return Shows::Text;
    const float area = Area(node.WorldBox());
    if (area >= screen * 0.6f) return Shows::Nothing;
    // A dialog's frame is kept clear of, but a control or a text that large is a backdrop.
    if (auto* image = node.Get<engine::Image>(); image && image->GetType() == engine::Image::Type::Sliced &&
                                                 image->Sprite() && image->Color().a > 0.01f &&
                                                 area >= screen * 0.25f)
        return Shows::Panel;
    if (area >= screen * 0.25f) return Shows::Nothing;
    if (auto* label = node.Get<engine::Label>(); label && !label->Text().empty()) return Shows::Text;
    // A red dot says that something waits behind its control: it counts as much as a control.
    if (auto* image = node.Get<engine::Image>();
        image && image->Sprite() && image->Sprite()->name == "red_dot" && image->Color().a > 0.01f)
        return Shows::Control;
    if (const auto* list = node.Components())
        for (const auto& c : *list)
            if (!c->Removed() && c->IsActive() &&
                (c->Wants() &
                 (engine::hook::PointerDown | engine::hook::PointerClick | engine::hook::Select)))
                return Shows::Control;
    if (auto* image = node.Get<engine::Image>(); image && image->GetType() == engine::Image::Type::Sliced &&
                                                 image->Sprite() && image->Color().a > 0.01f)
        return Shows::Panel;
    return Shows::Nothing;
}

// The strips along a panel's four sides: what lies inside an empty panel may be covered, but
// its frame reads as cut wherever something crosses it. A side along the screen's edge has
// nothing beyond it to cross into: a button may sit in a title bar against the top of the screen
// touching its trim, but not straddle the bar's lower edge.
void Frame(const engine::Rect& r, const engine::Rect& screen, std::vector<engine::Rect>& out) {
    // A bar's frame is as thin as its trim.
    const float w = std::min(16.f, r.w / 8), h = std::min(16.f, r.h / 8);
    auto at = [](float a, float b) { return std::abs(a - b) < 1; };
    if (!at(r.y, screen.y)) out.push_back({r.x, r.y, r.w, h});
    if (!at(r.y + r.h, screen.y + screen.h)) out.push_back({r.x, r.y + r.h - h, r.w, h});
    if (!at(r.x, screen.x)) out.push_back({r.x, r.y + h, w, r.h - 2 * h});
    if (!at(r.x + r.w, screen.x + screen.w)) out.push_back({r.x + r.w - w, r.y + h, w, r.h - 2 * h});
}

// Whether the node is drawn at all: active, and not faded out.
bool Seen(engine::Node node) {
    return node.ActiveSelf() && !(UniTransform::GetOpacity(node) < 0.01f);
}

// Collects the telling nodes' boxes, a panel's as its frame; the texts go to `texts` instead
// when it is given.
void CollectTelling(engine::Node node, const engine::Rect& screen, std::vector<engine::Rect>& out,
                    std::vector<engine::Rect>* texts, std::vector<engine::Rect>* panels) {
    if (!Seen(node)) return;
    if (node.HasRect()) switch (Telling(node, Area(screen))) {
            case Shows::Nothing:
                break;
            case Shows::Text:
                (texts ? *texts : out).push_back(node.WorldBox());
                break;
            case Shows::Control:
                out.push_back(node.WorldBox());
                break;
            case Shows::Panel:
                Frame(node.WorldBox(), screen, out);
                if (panels) panels->push_back(node.WorldBox());
                break;
        }
    for (engine::Node child : node.Children()) CollectTelling(child, screen, out, texts, panels);
}

// Whether the page hides everything under it: it, or a node right below it, shows an opaque picture
// over nearly the whole screen.
bool CoversScreen(engine::Node page, const engine::Rect& screen) {
    auto covers = [&](engine::Node node) {
        const auto* image = node.Get<engine::Image>();
        return node.ActiveSelf() && image && image->Sprite() && image->Color().a > 0.99f &&
               UniTransform::GetOpacity(node) > 0.99f &&
               Overlap(node.WorldBox(), screen) > 0.95f * Area(screen);
    };
    if (!page.ActiveSelf() || UniTransform::GetOpacity(page) < 0.99f) return false;
    if (covers(page)) return true;
    for (engine::Node child : page.Children()) {
        if (covers(child)) return true;
        for (engine::Node grandchild : child.Children())
            if (child.ActiveSelf() && covers(grandchild)) return true;
    }
    return false;
}

// Whether the page lays anything over most of the screen: a backdrop, a curtain, a dim, drawn at
// any strength.
bool Veils(engine::Node node, const engine::Rect& screen) {
    if (!Seen(node)) return false;
    if (const auto* image = node.Get<engine::Image>();
        image && image->Color().a > 0.01f && Overlap(node.WorldBox(), screen) > 0.6f * Area(screen))
        return true;
    for (engine::Node child : node.Children())
        if (Veils(child, screen)) return true;
    return false;
}

// What the node and the nodes below it show of their own that a finger must not rest on: the
// boxes of the characters they write (a label stretched across a button writes only the middle of
// it), and their red dots.
void CollectMarks(engine::Node node, std::vector<engine::Rect>& writing, std::vector<engine::Rect>& dots) {
    if (!Seen(node)) return;
    if (auto* label = node.Get<engine::Label>(); label && node.HasRect() && !label->Text().empty()) {
        const std::string plain = label->PlainText();
        const auto points = static_cast<std::size_t>(
            std::count_if(plain.begin(), plain.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        const engine::Rect whole = node.WorldBox();
        float height = 0;
        const glm::vec2 first = label->CaretAt(0, &height), last = label->CaretAt(points);
        const glm::mat3 world = node.WorldMatrix();
        const glm::vec3 a = world * glm::vec3(first, 1.f), b = world * glm::vec3(last, 1.f);
        // One line: from its first caret to its last. Lines apart, the label's whole box.
        if (label->Lines().size() == 1 && std::abs(a.y - b.y) < 1) {
            const float x0 = std::max(whole.x, std::min(a.x, b.x));
            const float x1 = std::min(whole.x + whole.w, std::max(a.x, b.x));
            const float h = std::min(whole.h, height * std::abs(world[1][1]));
            const float y = std::clamp(a.y - h, whole.y, whole.y + whole.h - h);
            if (x1 > x0) writing.push_back({x0, y, x1 - x0, h});
        } else {
            writing.push_back(whole);
        }
    }
    if (auto* image = node.Get<engine::Image>(); image && node.HasRect() && image->Sprite() &&
                                                 image->Sprite()->name == "red_dot" &&
                                                 image->Color().a > 0.01f)
        dots.push_back(node.WorldBox());
    for (engine::Node child : node.Children()) CollectMarks(child, writing, dots);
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
    bubbleLeast = _npc.FindChild("bubble").Size();
    bubbleAbove = _npc.FindChild("bubble").Position();
    if (engine::Node beside = _npc.FindChild("beside")) bubbleBeside = beside.Position();
    _mask.GetOrAdd<EventPermeate>();
    _mask.GetOrAdd<RoundMask>();
    UniTransform::AddClick(
        _mask, [this](const TouchEvent&) { MaskClicked(); }, false);
}

void PageGuide::Update(float) {
    // A notice that starts to run while she speaks: she steps clear of its strip.
    if (const bool lane = LaneInSight(); lane != laneSeen) {
        laneSeen = lane;
        if (lane && Shown()) LookAgain();
    }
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
        const std::string all(guide->文本);
        // The bubble is as large as what she says, so it hides no more of the page than it must,
        // and its lines are of a length.
        engine::Node bubble = _npc.FindChild("bubble");
        const std::string typed = PageStory::Typed(all, PageStory::TickCount(all));
        const glm::vec2 least = bubbleLeast * glm::vec2(kBubbleNarrowest, kBubbleLeast);
        const glm::vec2 most = bubbleLeast * glm::vec2(1, kBubbleMost);
        bubbleWide = FitBoxToText(bubble, _text, typed, least, most, true);
        bubbleNarrow = bubbleWide;
        if (bubbleWide.x > least.x + 4) {
            bubbleNarrow = FitBoxToText(bubble, _text, typed, least, {bubbleWide.x - 4, most.y}, true);
            // Only while it still holds all her words.
            auto* label = _text.Get<engine::Label>();
            label->SetText(typed);
            if (label->PreferredSize().y > _text.RectSize().y) bubbleNarrow = bubbleWide;
            label->SetText("");
            bubble.SetSize(bubbleWide);
        }
        ShowText(all, _text);
    }
    waiting = false;
    handSweep = {};
    if (!target) {
        UniTransform::CreateTween(_hand)->FadeOut(kFade);
    } else {
        _hand.SetActive(!guide->隐藏小手);
        if (!guide->隐藏小手) PointAt(target, false);
    }
    Settle();
    // A page that has just opened is still fading in, or waits for its list: look again once it
    // has come in.
    const int shown = index;
    for (float later : {kFade + 0.05f, 1.f})
        After(later, [this, shown] {
            // The page the step left may only now have faded out, and the one it opened in.
            if (shown == index && !waiting) LookAgain();
        });
}

void PageGuide::LookAgain() {
    if (target && _hand.ActiveSelf()) PointAt(target, true);
    Settle();
}

void PageGuide::Settle() {
    laneSeen = LaneInSight();
    // Without a target she keeps the side an earlier step gave her, unless there she hides more.
    panned = {};
    // A step that points into a panorama the guide has scrolled finds it back where its page had
    // put it, so that its target is in sight.
    if (home && target && home.content.IsAncestorOf(target)) {
        panned = {home.content, home.content.Position()};
        home.content.SetPosition(home.at);
        home = {};
    }
    if (_npc.ActiveSelf()) PlaceNpcBest(target ? guide->右侧显示 : _npc.Position().x > 0);
    // The hand was laid beside what the panorama showed before it moved.
    if (panned && target && _hand.ActiveSelf()) {
        PointAt(target, true);
        PlaceNpcBest(guide->右侧显示);
    }
    PlaceSkip();
    // Everything is placed for where the panorama comes to rest; it glides there.
    if (panned) {
        if (auto* round = _mask.Get<RoundMask>(); round && target && panned.content.IsAncestorOf(target))
            round->SetTarget(target);
        const glm::vec3 to = panned.content.Position();
        panned.content.SetPosition(panned.at);
        UniTransform::CreateTween(panned.content)->Move(to, kPanoramaGlide);
    }
}

std::vector<engine::Rect> PageGuide::Telling(std::vector<engine::Rect>* texts,
                                             std::vector<engine::Rect>* panels,
                                             std::vector<engine::Rect>* lanes) const {
    std::vector<engine::Rect> out;
    engine::Node canvas = GetNode().Parent();
    const engine::Rect box = canvas.WorldBox();
    // From the front: what a page covers whole cannot be hidden any further.
    const auto pages = canvas.Children();
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        if (*page == GetNode()) continue;
        // The ticker's notices wait out of sight beside its strip and run through all of it: the
        // strip is the text.
        if (const auto* ticker = page->Get<PageFlyNotify>()) {
            if (Seen(*page)) (lanes ? *lanes : texts ? *texts : out).push_back(ticker->Lane());
            continue;
        }
        CollectTelling(*page, box, out, texts, panels);
        if (CoversScreen(*page, box)) break;
    }
    return out;
}

bool PageGuide::LaneInSight() const {
    engine::Node canvas = GetNode().Parent();
    const engine::Rect box = canvas.WorldBox();
    const auto pages = canvas.Children();
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        if (*page == GetNode()) continue;
        if (page->Get<PageFlyNotify>()) return Seen(*page);
        if (CoversScreen(*page, box)) return false;
    }
    return false;
}

engine::Rect PageGuide::Spotlight() const {
    if (!target) return {};
    // The hole is a circle of half the target's diagonal round its middle. A target as large as
    // the screen, a backdrop that closes its page on a tap anywhere, has nothing to keep clear.
    const engine::Rect box = target.WorldBox();
    if (Area(box) >= 0.6f * Area(GetNode().Parent().WorldBox())) return {};
    const float r = 0.5f * std::hypot(box.w, box.h);
    return {box.x + box.w / 2 - r, box.y + box.h / 2 - r, 2 * r, 2 * r};
}

float PageGuide::Hidden(const engine::Rect& box, const std::vector<engine::Rect>& telling,
                        const std::vector<engine::Rect>& texts,
                        const std::vector<engine::Rect>& lanes) const {
    // Covering what she points at is never worth it; after that, the less of the page, the better.
    if (const engine::Rect hole = Spotlight(); target && Overlap(box, hole) > 0) {
        // The hole is round: a box in a corner of the square round it leaves it whole.
        const glm::vec2 middle{hole.x + hole.w / 2, hole.y + hole.h / 2};
        const glm::vec2 nearest{std::clamp(middle.x, box.x, box.x + box.w),
                                std::clamp(middle.y, box.y, box.y + box.h)};
        if (glm::distance(nearest, middle) < hole.w / 2) return 1e12f;
    }
    const engine::Rect near = Grown(box, kClearance);
    // The hand is read as part of the spotlight.
    float hidden = _hand.ActiveSelf() && Overlap(near, handSweep) > 0 ? 1.f : 0.f;
    for (const engine::Rect& r : telling) hidden += Share(near, r);
    // A text is as unreadable half hidden as a large one is, however few characters it has; and
    // one she merely touches, a name tag whose corner her medallion's ring grazes, looks crowded.
    for (const engine::Rect& r : texts)
        if (const float part = PartHidden(near, r); part > 0) hidden += std::max(part, kTouchesText);
    for (const engine::Rect& r : lanes)
        if (Overlap(near, r) > 0) hidden += kCutsTheLane;
    return hidden;
}

std::vector<engine::Rect> PageGuide::NpcBoxes() const {
    std::vector<engine::Rect> out;
    if (!_npc.ActiveSelf()) return out;
    for (const char* part : {"figure", "bust", "bubble"})
        if (engine::Node n = _npc.FindChild(part); n && n.ActiveSelf()) out.push_back(n.WorldBox());
    return out;
}

void PageGuide::PlaceNpcBest(bool right) {
    std::vector<engine::Rect> telling, texts, panels, lanes;
    engine::Node bubble = _npc.FindChild("bubble");
    engine::Node figure = _npc.FindChild("figure");
    engine::Node bust = _npc.FindChild("bust");
    enum class Row { Corner, Top, Bottom, Inside };
    struct Place {
        bool right;
        glm::vec3 bubble;
        bool whole;
        Row row = Row::Corner;
        bool narrow = false;
        // Inside a panel: the room her medallion and bubble may take, and where in it they go,
        // from its lower left (0) to its upper right (1). Along the top or the foot: how far
        // out from the middle, from the left edge (-1) to the right (1), in `at.x`.
        engine::Rect room{};
        glm::vec2 at{};
        // Along the top, how far below the screen's top her bubble hangs where not at one of the
        // usual heights.
        float hang = 0;
    };
    // In order of preference: her own side with the bubble above her, the other side, and then
    // the bubble beside her head on either; at full length first, then as a medallion, and last
    // as a medallion with the bubble beside it in the middle of the screen, along its top, where
    // pages seldom put more than their title, or along its foot, where lists leave room.
    std::vector<Place> places;
    auto gather = [&] {
        texts.clear();
        panels.clear();
        lanes.clear();
        telling = Telling(&texts, &panels, &lanes);
        places.clear();
        for (bool whole : {true, false}) {
            if (!whole && !bust) break;
            for (const Place& place : {Place{right, bubbleAbove, whole}, Place{!right, bubbleAbove, whole},
                                       Place{right, bubbleBeside, whole}, Place{!right, bubbleBeside, whole}})
                places.push_back(place);
        }
        if (bust) {
            // Along the top and the foot, from the middle out to either side: a page's middle may
            // hold its picture where its sides are empty.
            for (Row row : {Row::Top, Row::Bottom})
                for (float x : {0.f, -0.5f, 0.5f, -1.f, 1.f})
                    places.push_back({false, bubbleBeside, false, row, false, {}, {x, 0}});
            // A notice running along the top takes the usual row's height: she speaks from under
            // its strip instead.
            const engine::Rect page = GetNode().WorldBox();
            for (const engine::Rect& lane : lanes)
                if (const float hang = page.y + page.h - lane.y + kClearance + 4; hang > kHighMargin)
                    for (float x : {0.f, -0.5f, 0.5f, -1.f, 1.f})
                        places.push_back({false, bubbleBeside, false, Row::Top, false, {}, {x, 0}, hang});
            // Where every place hides something, the empty body of a window can take her: inside
            // its frame, clear of it, from its lower corners up, the medallion on the nearer side.
            for (const engine::Rect& panel : panels) {
                const float inset = std::min(16.f, std::min(panel.w, panel.h) / 8) + kClearance + 1;
                const engine::Rect room = Grown(panel, -inset);
                if (room.w <= 0 || room.h <= 0) continue;
                for (float y : {0.f, 0.25f, 0.5f, 0.75f, 1.f})
                    for (float x : {0.f, 1.f, 0.25f, 0.75f, 0.5f})
                        places.push_back({x > 0.5f, bubbleBeside, false, Row::Inside, false, room, {x, y}});
            }
            // Last, along the top once more, higher up: a window's title ribbon may stand where her
            // medallion hangs at the usual height (`at.y` 1).
            for (float x : {0.f, -0.5f, 0.5f, -1.f, 1.f})
                places.push_back({false, bubbleBeside, false, Row::Top, false, {}, {x, 1}});
        }
        // Each place also with the bubble narrower by a line, taken only where that hides less.
        if (bubbleNarrow != bubbleWide)
            for (std::size_t i = places.size(); i-- > 0;) {
                Place narrow = places[i];
                narrow.narrow = true;
                places.insert(places.begin() + static_cast<std::ptrdiff_t>(i) + 1, narrow);
            }
    };
    const float top = GetNode().WorldBox().h;
    auto put = [&](const Place& place) {
        PlaceNpc(place.right);
        bubble.SetPosition(place.bubble);
        bubble.SetSize(place.narrow ? bubbleNarrow : bubbleWide);
        figure.SetActive(place.whole);
        bust.SetActive(!place.whole);
        const float foot = std::min(bust.Position().y - bust.Size().y / 2, place.bubble.y);
        const float margin = place.hang > 0 ? place.hang : place.at.y > 0 ? kHigherMargin : kHighMargin;
        UniTransform::SetY(_npc, place.row == Row::Top      ? top - margin - place.bubble.y - bubble.Size().y
                                 : place.row == Row::Bottom ? kLowMargin - foot
                                                            : 0.f);
        if (place.row == Row::Top || place.row == Row::Bottom) {
            // The medallion and the bubble beside it, centred across the screen.
            const float from = bust.Position().x - bust.Size().x / 2;
            const float to = place.bubble.x + bubble.Size().x;
            // Out from the middle by `at.x` of the room beside them, -1 to the left edge.
            const float spare = std::max(0.f, GetNode().WorldBox().w - (to - from)) / 2;
            UniTransform::SetX(_npc, _npc.Size().x / 2 - (from + to) / 2 + place.at.x * spare);
        }
        if (place.row == Row::Inside) {
            std::vector<engine::Rect> parts = NpcBoxes();
            if (parts.empty()) return;
            engine::Rect all = parts.front();
            for (const engine::Rect& r : parts) {
                const float x0 = std::min(all.x, r.x), y0 = std::min(all.y, r.y);
                const float x1 = std::max(all.x + all.w, r.x + r.w), y1 = std::max(all.y + all.h, r.y + r.h);
                all = {x0, y0, x1 - x0, y1 - y0};
            }
            const glm::vec2 to{place.room.x + place.at.x * (place.room.w - all.w),
                               place.room.y + place.at.y * (place.room.h - all.h)};
            _npc.SetWorldPosition(_npc.WorldPosition() + (to - glm::vec2(all.x, all.y)));
        }
    };
    std::size_t best = 0;
    float least = 0;
    auto search = [&] {
        gather();
        best = 0;
        least = 0;
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (!places[i].whole && places[best].whole && least < kWorthTheMedallion) break;
            put(places[i]);
            float hidden = 0;
            for (const engine::Rect& box : NpcBoxes()) {
                hidden += Hidden(box, telling, texts, lanes);
                // Too large for the window's body, she would lie across its frame.
                const engine::Rect& room = places[i].room;
                if (places[i].row == Row::Inside &&
                    (box.x < room.x - 1 || box.y < room.y - 1 || box.x + box.w > room.x + room.w + 1 ||
                     box.y + box.h > room.y + room.h + 1))
                    hidden += 1e6f;
            }
            if (places[i].whole == places[best].whole ? i == 0 || hidden < least
                                                      : hidden < least - kWorthTheMedallion) {
                least = hidden;
                best = i;
            }
            if (least < kHidesNothing) break;
        }
    };
    search();
    // Whether she, as best placed, comes within the clearance of a text: a label, a name tag, a
    // sign painted into the picture or the ticker's strip.
    auto overText = [&] {
        put(places[best]);
        for (const engine::Rect& box : NpcBoxes())
            for (const auto* list : {&texts, &lanes})
                for (const engine::Rect& r : *list)
                    if (Overlap(Grown(box, kClearance), r) > 0) return true;
        return false;
    };
    // Where she would stand over a text wherever she goes, a panorama that the target is not part
    // of is scrolled to the nearest stretch where she keeps clear of every text and hides no more,
    // and whose edges cut no text; where no stretch clears her of every text, a text laid over the
    // whole street as a notice is, to the nearest one where she hides clearly less.
    if (engine::ScrollView* pan = Panorama(); pan && overText()) {
        const engine::Rect screen = GetNode().Parent().WorldBox();
        const float was = pan->HorizontalPosition();
        const glm::vec3 from = pan->content.Position();
        const float before = least;
        float chosen = was, fallback = was;
        std::vector<float> stops;
        for (int i = 0; i <= kPanoramaStops; ++i) stops.push_back(static_cast<float>(i) / kPanoramaStops);
        std::stable_sort(stops.begin(), stops.end(),
                         [was](float a, float b) { return std::abs(a - was) < std::abs(b - was); });
        for (float at : stops) {
            if (std::abs(at - was) < 0.5f / kPanoramaStops) continue;
            pan->SetHorizontalPosition(at);
            search();
            // Nor does the stretch cut a name tag at the screen's edge.
            const bool cut = std::any_of(texts.begin(), texts.end(), [&](const engine::Rect& r) {
                return (r.x < screen.x && r.x + r.w > screen.x) ||
                       (r.x < screen.x + screen.w && r.x + r.w > screen.x + screen.w);
            });
            if (least <= before && !cut && !overText()) {
                chosen = at;
                break;
            }
            if (fallback == was && !cut && least < before - kHidesNothing) fallback = at;
        }
        if (chosen == was) chosen = fallback;
        pan->SetHorizontalPosition(chosen);
        search();
        if (chosen != was) {
            pan->StopMovement();
            if (!panned) panned = {pan->content, from};
            if (!home) home = {pan->content, from};
        }
    }
    put(places[best]);
}

void PageGuide::ReturnPanorama() {
    if (!home) return;
    UniTransform::CreateTween(home.content)->Move(home.at, kPanoramaGlide);
    home = {};
}

engine::ScrollView* PageGuide::Panorama() const {
    engine::Node canvas = GetNode().Parent();
    const engine::Rect screen = canvas.WorldBox();
    std::function<engine::ScrollView*(engine::Node)> find = [&](engine::Node node) -> engine::ScrollView* {
        if (!node.ActiveSelf()) return nullptr;
        if (auto* scroll = node.Get<engine::ScrollView>(); scroll && scroll->IsActive() &&
                                                           scroll->horizontal && !scroll->vertical &&
                                                           scroll->content.Alive()) {
            const engine::Rect box = node.WorldBox();
            if (box.w >= 0.9f * screen.w && box.h >= 0.9f * screen.h &&
                !(target && scroll->content.IsAncestorOf(target)))
                return scroll;
        }
        for (engine::Node child : node.Children())
            if (auto* found = find(child)) return found;
        return nullptr;
    };
    // Only the panorama of the front page counts: a curtain, a dialog's dimmed backdrop or a page
    // in front hides it, or part of it, however clear.
    const auto pages = canvas.Children();
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        if (*page == GetNode()) continue;
        if (auto* found = find(*page)) return found;
        if (Veils(*page, screen)) break;
    }
    return nullptr;
}

void PageGuide::PlaceNpc(bool right) {
    UniTransform::SetX(_npc, right ? npcSide : -npcSide);
    UniTransform::SetScaleX(_npc, right ? -1.f : 1.f);
    UniTransform::SetScaleX(_text, right ? -1.f : 1.f);
}

void PageGuide::PlaceSkip() {
    // The template's spots in order of preference (the world map's first on the world map); the
    // button takes the first that hides nothing, else the one that hides least.
    std::vector<engine::Node> spots;
    engine::Node world = GetNode().FindChild("worldSkip");
    for (engine::Node child : GetNode().Children())
        if (child.Name().starts_with("skipSpot")) spots.push_back(child);
    if (world) spots.insert(kind == GuideKind::世界引导 ? spots.begin() : spots.end(), world);
    auto put = [this](engine::Node spot) {
        _skip.SetAnchors(spot ? spot.AnchorMin() : skipAnchorMin, spot ? spot.AnchorMax() : skipAnchorMax);
        _skip.SetPosition(spot ? spot.Position() : skipPosition);
    };
    std::vector<engine::Rect> texts;
    std::vector<engine::Rect> telling = Telling(&texts);
    for (const engine::Rect& part : NpcBoxes()) telling.push_back(part);
    if (target) telling.push_back(Spotlight());
    if (_hand.ActiveSelf()) telling.push_back(_hand.WorldBox());
    auto cost = [&](engine::Node spot) {
        put(spot);
        float hidden = 0;
        const engine::Rect near = Grown(_skip.WorldBox(), kClearance);
        for (const engine::Rect& r : telling) hidden += Share(near, r);
        for (const engine::Rect& r : texts) hidden += PartHidden(near, r);
        return hidden;
    };
    engine::Node best;
    float least = kind == GuideKind::世界引导 && world ? 1e12f : cost({});
    if (kind == GuideKind::世界引导 && world) best = world;
    for (engine::Node spot : spots) {
        if (least < kHidesNothing) break;
        const float hidden = cost(spot);
        if (hidden < least) {
            least = hidden;
            best = spot;
        }
    }
    put(best);
}

void PageGuide::PointAt(engine::Node node, bool again) {
    // From the middle of what it points at, whatever that node's pivot. The hand reaches up from
    // below and bobs downwards, or down from above and bobs upwards, from the right or the left:
    // whichever way hides least of the page's texts and controls in the whole of its bob, below
    // and on the right when nothing tells them apart; and where every way hides something, with
    // its finger drawn in onto the target and a shorter bob. Where those all hide something and
    // coming in level from a side, its finger at the target's edge, hides less, it comes so: a
    // button along the foot of the screen has its labels above it and no room below. Level, it is
    // drawn in along the target, short of the frame of the window that holds it, unless reaching
    // across that frame hides clearly less. The bob is short, so that the finger never comes to
    // rest on a neighbour. Where the whole hand finds no room beside a button's label, a smaller
    // one points at the button's bare end.
    struct Reach {
        float offset, bob, leastBob;
        float edge;  // how far in from the target's edge the finger rests when it comes level
    };
    constexpr Reach kReaches[] = {{30, 36, 30, 6}, {8, 14, 12, 30}};
    const struct {
        glm::vec3 position, scale, rotation;
    } now{_hand.Position(), _hand.Scale(), _hand.Rotation()};
    const engine::Rect box = node.WorldBox();
    const glm::vec2 origin = GetNode().WorldPosition();
    const glm::vec2 middle = glm::vec2{box.x + box.w / 2, box.y + box.h / 2} - origin;
    const engine::Rect screen = GetNode().Parent().WorldBox();
    std::vector<engine::Rect> texts, panels;
    std::vector<engine::Rect> telling = Telling(&texts, &panels);
    // What the target itself shows lies under the finger whichever way the hand comes; a
    // building's name tag and its red dot, laid over its picture, are kept clear, and so are the
    // boards and banners painted into its picture, as what it writes (below).
    std::vector<engine::Rect> ownTelling, ownTexts, signs;
    CollectTelling(node, screen, ownTelling, &ownTexts, nullptr);
    if (engine::Node parent = node.Parent()) {
        const engine::Rect own = Grown(box, 2);
        for (engine::Node sign : parent.Children())
            if (sign.Name() == kPaintedSign && sign.HasRect() &&
                own.Contains({sign.WorldBox().x, sign.WorldBox().y}) &&
                own.Contains({sign.WorldBox().x + sign.WorldBox().w, sign.WorldBox().y + sign.WorldBox().h}))
                signs.push_back(sign.WorldBox());
    }
    ownTexts.insert(ownTexts.end(), signs.begin(), signs.end());
    auto owned = [](const std::vector<engine::Rect>& own) {
        return [&own](const engine::Rect& r) {
            return std::any_of(own.begin(), own.end(), [&r](const engine::Rect& o) {
                return o.x == r.x && o.y == r.y && o.w == r.w && o.h == r.h;
            });
        };
    };
    std::erase_if(telling, owned(ownTelling));
    std::erase_if(texts, owned(ownTexts));
    struct Way {
        glm::vec2 at;
        glm::vec2 bob;
        glm::vec2 scale;
        float turn;
        engine::Rect sweep;
        bool cut;  // by the screen's edge, or with no room to bob
    };
    auto pose = [this](const Way& way) {
        UniTransform::SetScaleX(_hand, way.scale.x);
        UniTransform::SetScaleY(_hand, way.scale.y);
        UniTransform::SetRotationZ(_hand, way.turn);
        UniTransform::SetPosition(_hand, glm::vec3(way.at, 0));
    };
    // The box the hand sweeps through the whole of its bob.
    auto sweep = [](engine::Rect hand, glm::vec2 bob) {
        if (bob.x < 0) hand.x += bob.x;
        if (bob.y < 0) hand.y += bob.y;
        hand.w += std::abs(bob.x);
        hand.h += std::abs(bob.y);
        return hand;
    };
    // What the hand draws through the whole of its bob: a text or a control under a see-through
    // corner of its picture is not hidden.
    auto drawn = [&](const Way& way, float grown = 0) {
        pose(way);
        std::vector<engine::Rect> parts = HandDrawn(_hand);
        for (engine::Rect& r : parts) r = Grown(sweep(r, way.bob), grown);
        return parts;
    };
    // The finger at `aim`, or at the reach's offset from it, and the hand below it or above it.
    auto layAt = [&](glm::vec2 aim, float side, bool below, const Reach& reach, float size = 1) {
        Way way{aim + reach.offset * glm::vec2(side, below ? -1 : 1),
                {},
                {side * size, below ? size : -size},
                0,
                {},
                false};
        pose(way);
        const engine::Rect hand = _hand.WorldBox();
        way.bob.y = below ? -std::clamp(hand.y - screen.y, 0.f, reach.bob)
                          : std::clamp(screen.y + screen.h - (hand.y + hand.h), reach.leastBob, reach.bob);
        way.sweep = sweep(hand, way.bob);
        way.cut = (below ? hand.y - screen.y < 12 : hand.y + hand.h > screen.y + screen.h) ||
                  hand.x < screen.x || hand.x + hand.w > screen.x + screen.w;
        return way;
    };
    auto lay = [&](float side, bool below, const Reach& reach) { return layAt(middle, side, below, reach); };
    // Level from the right (side 1) or the left: the picture turned a quarter, so that the finger
    // points straight across and the rest of the hand lies above it or, mirrored, below it. It
    // bobs away from the target.
    constexpr float kTurn = 90;
    auto level = [&](float side, bool handAbove, const Reach& reach) {
        const float mirror = (side > 0) == handAbove ? 1.f : -1.f;
        const float edge = std::min(reach.edge, box.w / 4);
        const float x = side > 0 ? box.x + box.w - edge : box.x + edge;
        Way way{{x - origin.x, middle.y}, {}, {mirror, 1.f}, side * kTurn, {}, false};
        pose(way);
        const engine::Rect hand = _hand.WorldBox();
        const float room = side > 0 ? screen.x + screen.w - (hand.x + hand.w) : hand.x - screen.x;
        // Its cuff keeps clear of the screen's edge at the far end of the bob.
        way.bob.x = side * std::clamp(room - 12, 0.f, reach.bob);
        way.sweep = sweep(hand, way.bob);
        way.cut = room < 12 || hand.y < screen.y || hand.y + hand.h > screen.y + screen.h;
        return way;
    };
    // What the hand hides of the page, by the parts it draws through its bob (`drawn`).
    auto cost = [&](const Way& way, const std::vector<engine::Rect>& swept) {
        float hidden = way.cut ? 1e6f : 0.f;
        for (const engine::Rect& r : telling) hidden += Share(swept, r);
        for (const engine::Rect& r : texts) hidden += PartHidden(swept, r);
        return hidden;
    };
    // Level, drawn in along the target, so that neither the hand nor its bob crosses the frame of a
    // window that holds the target: a button in a window's corner has the frame right past its
    // edge. The bob is the shortest, and the finger rests no further in than the target's middle.
    // Where nothing is in the way, it is the plain level way; the plain way is taken over it only
    // where that hides clearly less.
    auto tucked = [&](float side, bool handAbove, const Reach& reach) {
        Way way = level(side, handAbove, reach);
        const engine::Rect hand = _hand.WorldBox();
        float wall = side > 0 ? screen.x + screen.w - 12 : screen.x + 12;
        for (const engine::Rect& panel : panels) {
            if (box.x < panel.x || box.y < panel.y || box.x + box.w > panel.x + panel.w ||
                box.y + box.h > panel.y + panel.h)
                continue;
            const float trim = std::min(16.f, panel.w / 8) + 2 * kClearance;
            wall = side > 0 ? std::min(wall, panel.x + panel.w - trim) : std::max(wall, panel.x + trim);
        }
        const float bob = kReaches[std::size(kReaches) - 1].leastBob;
        const float far = side > 0 ? hand.x + hand.w : hand.x;
        const float over = side * (far + side * bob - wall);
        if (over <= 0) return way;
        way.at.x -= side * over;
        way.bob.x = side * bob;
        engine::Rect rest = hand;
        rest.x -= side * over;
        way.sweep = sweep(rest, way.bob);
        const float finger = way.at.x + origin.x;
        way.cut = hand.y < screen.y || hand.y + hand.h > screen.y + screen.h ||
                  (side > 0 ? finger < box.x + box.w / 2 : finger > box.x + box.w / 2);
        return way;
    };
    // What the target itself writes, and its red dot: the finger may rest beside them, not on
    // them.
    std::vector<engine::Rect> writing, dots;
    CollectMarks(node, writing, dots);
    auto writes = [&](const Way& way, const std::vector<engine::Rect>& swept) {
        float hidden = 0;
        for (const auto* list : {&writing, &dots})
            for (const engine::Rect& r : *list) hidden += PartHidden(swept, r);
        // A board the finger merely grazes reads as pointed at, and so does one under the hand
        // picture's see-through corner, the finger right beside it: off its own building's board
        // the whole picture keeps clear.
        for (const engine::Rect& r : signs)
            if (const float part = PartHidden(way.sweep, r); part > 0) hidden += std::max(part, kTouchesText);
        return hidden;
    };
    // Both, with the hand posed and its drawn parts worked out once.
    auto weigh = [&](const Way& way) {
        const std::vector<engine::Rect> swept = drawn(way);
        return cost(way, swept) + writes(way, swept);
    };
    // Off a building's painted board. A board hangs over the building's gate or door: the finger
    // points up at the doorway just under the board, the hand below. Where there is no room below,
    // the finger moves aside along the building's middle height, no further out than a quarter of
    // its width, to the nearest place where the hand covers no board: it still points into the
    // building, not at its bare edge.
    auto crossed = [&](const Way& way) {
        const engine::Rect* nearest = nullptr;
        for (const engine::Rect& r : signs)
            if (Overlap(way.sweep, r) > 0 &&
                (!nearest ||
                 glm::distance(glm::vec2(r.x + r.w / 2, r.y + r.h / 2), middle + origin) <
                     glm::distance(glm::vec2(nearest->x + nearest->w / 2, nearest->y + nearest->h / 2),
                                   middle + origin)))
                nearest = &r;
        return nearest;
    };
    // Off a board, the hand lies on none of the texts round the building either, such as a bar's
    // under it: a wide bar's label is hidden in a small share of its box, but that share holds
    // its middle words.
    auto onText = [&](const Way& way) {
        const std::vector<engine::Rect> swept = drawn(way);
        return std::any_of(texts.begin(), texts.end(),
                           [&](const engine::Rect& r) { return Covered(swept, r) > 0; });
    };
    constexpr float kSignGap = 4;
    auto underSign = [&](float side, bool below, const Reach& reach) {
        Way chosen{{}, {}, {}, 0, {}, true};
        // Every bob is tried at each size here: the first reach is enough.
        const engine::Rect* sign =
            below && &reach == &kReaches[0] ? crossed(lay(side, below, reach)) : nullptr;
        if (!sign) return chosen;
        // The hand made smaller, down to 70 %, where the whole of it would reach a bar below, and
        // with a shorter bob where the long one takes it onto the bar at every size.
        constexpr int kWhole = 20, kLeast = 14;
        float fewest = 0;
        for (const Reach& bob : kReaches)
            for (int size = kWhole; size >= kLeast && (chosen.cut || fewest >= kHidesNothing); --size) {
                const float scale = static_cast<float>(size) / kWhole;
                const Reach straight{0, bob.bob, bob.leastBob, bob.edge};
                Way way =
                    layAt(glm::vec2(sign->x + sign->w / 2, sign->y) - origin, side, below, straight, scale);
                // The whole picture, the finger's top included, hangs clear under the board.
                if (const engine::Rect hand = _hand.WorldBox(); hand.y + hand.h > sign->y - kSignGap)
                    way = layAt(way.at - glm::vec2(0, hand.y + hand.h - (sign->y - kSignGap)), side, below,
                                straight, scale);
                if (way.cut || !box.Contains(way.at + origin)) continue;
                if (onText(way)) continue;
                const float hidden = weigh(way);
                if (chosen.cut || hidden < fewest - 1e-3f) {
                    fewest = hidden;
                    chosen = way;
                }
                if (fewest < kHidesNothing) break;
            }
        return chosen;
    };
    Way best = lay(1, true, kReaches[0]);
    float least = weigh(best);
    // Each layer in turn, each reach and each of its four ways; a later way is taken only where it
    // hides clearly less.
    auto tryWays = [&](auto layer) {
        for (const Reach& reach : kReaches)
            for (const auto& [side, flag] : {std::pair{1.f, true}, std::pair{-1.f, true},
                                             std::pair{1.f, false}, std::pair{-1.f, false}}) {
                if (least < kHidesNothing) return;
                const Way way = layer(side, flag, reach);
                if (const float hidden = weigh(way); hidden < least - kHidesNothing) {
                    least = hidden;
                    best = way;
                }
            }
    };
    // Squeezed: level, with its finger on the target's bare end past what the target writes and
    // the hand made smaller, down to 70 %, until it fits between there and the wall that
    // `tucked` keeps off; the finger is raised or lowered within the target where that keeps the
    // hand off its neighbours. A button in a window's corner under a bar has no room round it for
    // the whole hand, and a finger drawn in onto its label hides what it says.
    auto squeezed = [&](float side, bool handAbove, const Reach& reach) {
        // From the whole hand down to 70 % of it, by twentieths.
        constexpr int kWhole = 20, kLeast = 14;
        constexpr float kGap = 4;
        Way chosen{{}, {}, {}, 0, {}, true};
        // Its bob is always the shortest: one reach is enough. Only a target whose middle is
        // what it writes, a button's label, has its finger moved off the middle; a picture with
        // a caption under it is pointed at the picture.
        const glm::vec2 centre{box.x + box.w / 2, box.y + box.h / 2};
        if (&reach != &kReaches[0] || std::none_of(writing.begin(), writing.end(),
                                                   [&](const engine::Rect& r) { return r.Contains(centre); }))
            return chosen;
        float writtenFrom = box.x + box.w, writtenTo = box.x;
        for (const engine::Rect& r : writing) {
            writtenFrom = std::min(writtenFrom, r.x);
            writtenTo = std::max(writtenTo, r.x + r.w);
        }
        const float finger = side > 0 ? writtenTo + kGap : writtenFrom - kGap;
        if (side > 0 ? finger > box.x + box.w - kGap : finger < box.x + kGap) return chosen;
        float wall = side > 0 ? screen.x + screen.w - 12 : screen.x + 12;
        for (const engine::Rect& panel : panels) {
            if (box.x < panel.x || box.y < panel.y || box.x + box.w > panel.x + panel.w ||
                box.y + box.h > panel.y + panel.h)
                continue;
            const float trim = std::min(16.f, panel.w / 8) + kClearance;
            wall = side > 0 ? std::min(wall, panel.x + panel.w - trim) : std::max(wall, panel.x + trim);
        }
        const float bob = kReaches[std::size(kReaches) - 1].leastBob;
        const float mirror = (side > 0) == handAbove ? 1.f : -1.f;
        float fewest = 0;
        for (int size = kWhole; size >= kLeast; --size)
            for (float up : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f}) {
                const float scale = static_cast<float>(size) / kWhole;
                Way way{{finger - origin.x, box.y + up * box.h - origin.y},
                        {side * bob, 0},
                        {mirror * scale, scale},
                        side * kTurn,
                        {},
                        false};
                pose(way);
                engine::Rect hand = _hand.WorldBox();
                // The tip of the finger itself keeps off the writing.
                const float near = side > 0 ? hand.x : hand.x + hand.w;
                if (const float into = side * (finger - near); into > 0) {
                    way.at.x += side * into;
                    hand.x += side * into;
                    pose(way);
                }
                const float tip = way.at.x + origin.x;
                if (side > 0 ? tip > box.x + box.w - kGap : tip < box.x + kGap) continue;
                const float far = side > 0 ? hand.x + hand.w : hand.x;
                if (side * (far + side * bob - wall) > 0) continue;
                way.sweep = sweep(hand, way.bob);
                way.cut = hand.y < screen.y || hand.y + hand.h > screen.y + screen.h;
                const float hidden = weigh(way);
                // Here even a graze of a neighbour's trim is worth a smaller hand.
                if (chosen.cut || hidden < fewest - 1e-3f) {
                    fewest = hidden;
                    chosen = way;
                }
            }
        return chosen;
    };
    tryWays(lay);
    tryWays(underSign);
    // Aside along the middle height, the nearest place first, whichever way the hand comes.
    if (!signs.empty() && least >= kHidesNothing) {
        constexpr float kStep = 4;
        for (float dx = kStep; dx <= box.w / 4 && least >= kHidesNothing; dx += kStep)
            for (const Reach& reach : kReaches)
                for (const auto& [side, below] : {std::pair{1.f, true}, std::pair{-1.f, true},
                                                  std::pair{1.f, false}, std::pair{-1.f, false}})
                    for (float towards : {side, -side}) {
                        if (least < kHidesNothing || !crossed(lay(side, below, reach))) continue;
                        const Way way = layAt(middle + glm::vec2(towards * dx, 0), side, below, reach);
                        if (way.cut || crossed(way) || onText(way)) continue;
                        if (const float hidden = weigh(way); hidden < least - kHidesNothing) {
                            least = hidden;
                            best = way;
                        }
                    }
    }
    tryWays(tucked);
    tryWays(level);
    tryWays(squeezed);
    // Up from inside the window a tab stands on: a hand that reaches the tab from below lies
    // across the window's top trim, and one from a side lies over the next tab. The finger stops
    // just short of the trim, pointing up at the tab, and the hand, made smaller down to 70 % where
    // that keeps it off the window's writing, hangs in the window's body and bobs down, away.
    constexpr float kGap = 4;
    // In a window's body the rows of a list are close: a label counts by what it writes, not by
    // the empty end of its box.
    std::vector<engine::Rect> written;
    auto inBody = [&](const Way& way) {
        if (written.empty()) {
            std::vector<engine::Rect> glyphs, unused;
            engine::Node canvas = GetNode().Parent();
            const auto pages = canvas.Children();
            for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
                if (*page == GetNode()) continue;
                CollectMarks(*page, glyphs, unused);
                if (CoversScreen(*page, screen)) break;
            }
            for (const engine::Rect& r : texts) {
                bool any = false;
                for (const engine::Rect& g : glyphs)
                    if (r.Contains({g.x + g.w / 2, g.y + g.h / 2})) {
                        written.push_back(g);
                        any = true;
                    }
                if (!any) written.push_back(r);
            }
        }
        float hidden = way.cut ? 1e6f : 0.f;
        const std::vector<engine::Rect> swept = drawn(way), near = drawn(way, kGap / 2);
        for (const engine::Rect& r : telling) hidden += Share(swept, r);
        for (const engine::Rect& r : written) hidden += PartHidden(near, r);
        return hidden + writes(way, swept);
    };
    if (least >= kHidesNothing)
        for (const engine::Rect& panel : panels) {
            constexpr float kTabGap = 24;
            const float top = panel.y + panel.h;
            if (box.y < top - 2 || box.y - top > kTabGap || box.x < panel.x ||
                box.x + box.w > panel.x + panel.w)
                continue;
            const float trim = std::min(16.f, std::min(panel.w, panel.h) / 8);
            const engine::Rect room = Grown(panel, -(trim + kClearance));
            const float bob = kReaches[std::size(kReaches) - 1].leastBob;
            for (int size = 20; size >= 14; --size)
                for (float along : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f})
                    for (float side : {1.f, -1.f}) {
                        const float scale = static_cast<float>(size) / 20;
                        Way way{{box.x + along * box.w - origin.x, top - trim - kGap - origin.y},
                                {0, -bob},
                                {side * scale, scale},
                                0,
                                {},
                                false};
                        pose(way);
                        // The whole picture, not only the fingertip, stays clear of the trim.
                        engine::Rect hand = _hand.WorldBox();
                        if (const float over = hand.y + hand.h - (top - trim - kGap / 2); over > 0) {
                            way.at.y -= over;
                            hand.y -= over;
                            pose(way);
                        }
                        way.sweep = sweep(hand, way.bob);
                        const engine::Rect& r = way.sweep;
                        if (r.x < room.x || r.x + r.w > room.x + room.w || r.y < room.y) continue;
                        if (const float hidden = inBody(way); hidden < least - kHidesNothing) {
                            least = hidden;
                            best = way;
                        }
                    }
        }
    // Looking again, a hand that would keep its way keeps its bob going.
    if (again && hand_tween && best.at == pointed.at && best.scale == pointed.scale &&
        best.turn == pointed.turn) {
        _hand.SetPosition(now.position);
        _hand.SetScale(now.scale);
        _hand.SetRotation(now.rotation);
        return;
    }
    if (hand_tween) hand_tween->Stop();
    pose(best);
    handSweep = best.sweep;
    pointed = {best.at, best.scale, best.turn};
    hand_tween = UniTransform::CreateTween(_hand);
    hand_tween->MoveBy({best.bob, 0}, 0.5f).Move(glm::vec3(best.at, 0), 0.5f).SetLoop(true);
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
        ReturnPanorama();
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
        page->ReturnPanorama();
        page->Free(kFade);
    });
}

}  // namespace scripts
