/*
 * Feeds pointer, wheel, key and text events to a canvas and checks the widgets, layouts, text and
 * painter that respond. The UiTest helpers turn canvas points into screen points, push the event
 * and step a frame, so a test sees the state after the event was handled; ListFixture and
 * FieldFixture add a ready list and a focused input field. The canvas has its origin in the middle
 * with y upwards. TextLayoutTest needs no engine and calls the parser and line breaker directly.
 * The last tests count the painter's frames to show which changes redraw the screen and which do
 * not.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Build.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Scene.h"
#include "engine/ui/Widgets.h"

using namespace engine;

namespace {

// A canvas with the event system, driven by input events at canvas points.
struct UiTest : ::testing::Test {
    Engine engine{std::make_unique<SteppedClock>()};
    // Members are built in the order they are declared: the engine has to come before the services
    // taken from it and before the canvas.
    EventSystem& events = engine.Service<EventSystem>();
    Input& input = engine.Service<Input>();
    Node canvas = Canvas::Create();

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
    void Push(InputEvent::Type t, glm::vec2 canvasPoint) {
        InputEvent e;
        e.type = t;
        // Input events carry screen positions, while the tests think in canvas points.
        e.position = GetScreen().CanvasToScreen(canvasPoint);
        input.Push(e);
    }
    // Press and release each get a frame of their own, so the press is handled before the release
    // arrives.
    void Tap(glm::vec2 p) {
        Push(InputEvent::Type::PointerDown, p);
        Frame();
        Push(InputEvent::Type::PointerUp, p);
        Frame();
    }
    // Presses at `from`, moves to `to` in steps (one a frame) and releases there.
    void DragPath(glm::vec2 from, glm::vec2 to, int steps = 6) {
        Push(InputEvent::Type::PointerDown, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // Each point is worked out from the start rather than added up, so the last one is
            // exactly `to`. A drag of 200 in 6 steps moves about 33 a frame.
            Push(InputEvent::Type::PointerMove, from + (to - from) * (static_cast<float>(i) / steps));
            Frame();
        }
        Push(InputEvent::Type::PointerUp, to);
        Frame();
    }
    void Key(int key, unsigned mods = 0) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = key;
        e.mods = mods;
        input.Push(e);
        Frame();
    }
    // Passing Editing as the type sends an unfinished composition instead of committed text.
    void Type(const std::string& text, InputEvent::Type t = InputEvent::Type::Text) {
        InputEvent e;
        e.type = t;
        e.text = text;
        input.Push(e);
        Frame();
    }
    SpritePtr Blank() { return nullptr; }
};

TEST_F(UiTest, RaycastFindsEveryHitFrontToBackAndHonoursGroupsMasksAndActivity) {
    build::Image(canvas, "back", nullptr, {400, 400});
    Node mid = build::Image(canvas, "mid", nullptr, {200, 200});
    Node front = build::Image(mid, "front", nullptr, {50, 50});
    auto names = [&](glm::vec2 p) {
        std::vector<std::string> out;
        for (auto& h : events.RaycastAll(GetScreen().CanvasToScreen(p))) out.push_back(h.node.Name());
        return out;
    };
    EXPECT_EQ(names({0, 0}), (std::vector<std::string>{"front", "mid", "back"}));
    // At x = 80 the point is outside the front image, which reaches 25, but inside the middle one,
    // which reaches 100.
    EXPECT_EQ(names({80, 0}), (std::vector<std::string>{"mid", "back"}));
    front.Get<Image>()->raycastTarget = false;
    EXPECT_EQ(names({0, 0}), (std::vector<std::string>{"mid", "back"}));
    mid.Add<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(names({0, 0}), (std::vector<std::string>{"back"}));
    Node masked = build::Image(canvas, "masked", nullptr, {100, 100});
    masked.Add<RectMask>();
    Node inside = build::Image(masked, "inside", nullptr, {300, 300});
    // The inner image reaches 150, but its mask ends at 50, so at 120 only the back image is left.
    EXPECT_EQ(names({120, 0}), (std::vector<std::string>{"back"}))
        << "outside the mask nothing below it is hit";
    EXPECT_EQ(names({10, 0})[0], "inside");
    masked.SetActive(false);
    // The inner node is active itself; it drops out because its parent is not.
    EXPECT_EQ(names({10, 0}), (std::vector<std::string>{"back"}));
    (void)inside;
}

TEST_F(UiTest, ButtonClicksOnReleaseOverItAndNotAfterSlidingOff) {
    Node b = build::Button(canvas, "btn", nullptr, "确定", {200, 80}, 24, {1, 1, 1, 1});
    int clicks = 0;
    b.Get<Button>()->onClick = [&] { ++clicks; };
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.Scale(), glm::vec3(1, 1, 1)) << "the press scale is undone";
    // The button reaches 100 to each side, so a release at 300 is well off it: no click, but the
    // press scale must still be undone.
    DragPath({0, 0}, {300, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.Scale(), glm::vec3(1, 1, 1));
}

TEST_F(UiTest, ButtonThatDestroysItselfInItsClickIsSafe) {
    Node b = build::Button(canvas, "btn", nullptr, "x", {200, 80}, 24, {1, 1, 1, 1});
    // The callback owns a copy of the node, and the button is destroyed while its own click is
    // still being handled.
    b.Get<Button>()->onClick = [b]() mutable { b.Destroy(); };
    Tap({0, 0});
    EXPECT_FALSE(b.Alive());
    // A second tap on the same spot must cope with the button being gone.
    Tap({0, 0});
}

struct ListFixture : UiTest {
    Node list = build::Scroll(canvas, "list", {300, 400}, true, 0);
    Node content = list.Get<ScrollView>()->content;
    int clicks = 0;
    // Twenty rows of 100 make 2000 of content in a view of 400, which leaves 1600 to scroll. The
    // frame at the end lets the layout place the rows before a test reads them.
    void SetUp() override {
        for (int i = 0; i < 20; ++i) {
            Node row = build::Button(content, "row" + std::to_string(i), nullptr, "row", {300, 100}, 20,
                                     {1, 1, 1, 1});
            row.Get<Button>()->onClick = [this] { ++clicks; };
        }
        Frame();
    }
    float Top() const { return list.Get<ScrollView>()->VerticalPosition(); }
};

TEST_F(ListFixture, LayoutStacksRowsAndFitsTheContent) {
    EXPECT_EQ(content.RectSize(), glm::vec2(300, 2000));
    // With y upwards each further row sits 100 lower.
    EXPECT_FLOAT_EQ(content.Child(1).WorldPosition().y - content.Child(0).WorldPosition().y, -100);
    // Vertical position 1 is the top of the list and 0 the bottom.
    EXPECT_FLOAT_EQ(Top(), 1);
}

TEST_F(ListFixture, DragStartingOnAButtonScrollsTheListWithoutAClick) {
    // The pointer goes up by 200 from a row, so the row's button gets the press first; once it
    // turns into a drag, the list has it and the button must not click.
    DragPath({0, -100}, {0, 100});
    EXPECT_EQ(clicks, 0);
    float released = content.Position().y;
    EXPECT_GE(released, 199) << "the content followed the pointer";
    Frame(10);
    EXPECT_GT(content.Position().y, released + 10) << "a fling glides on";
    // Ten seconds of frames, ample for the glide to die out; the velocity is compared with exact
    // zero.
    Frame(600);
    EXPECT_EQ(list.Get<ScrollView>()->Velocity(), glm::vec2(0, 0)) << "and comes to rest";
    Tap({0, 0});
    EXPECT_EQ(clicks, 1) << "a tap on a row still clicks";
}

TEST_F(ListFixture, PullingPastTheTopStretchesThenSpringsBack) {
    Push(InputEvent::Type::PointerDown, {0, 0});
    Frame();
    // The list is already at its top, so these 200 units of downward pull, 20 a frame, all go past
    // the bound.
    for (int i = 1; i <= 10; ++i) {
        Push(InputEvent::Type::PointerMove, {0, -20.f * i});
        Frame();
    }
    float pulled = content.Position().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200) << "the rubber band gives less than the pointer moved";
    Push(InputEvent::Type::PointerUp, {0, -200});
    // One second after the release the content must be back at its bound.
    Frame(60);
    EXPECT_NEAR(content.Position().y, 0, 0.5);
}

TEST_F(ListFixture, WheelScrollsAndStaysInBounds) {
    InputEvent e;
    e.type = InputEvent::Type::Wheel;
    e.position = GetScreen().CanvasToScreen({0, 0});
    e.wheel = {0, -2};
    input.Push(e);
    Frame();
    // Two notches down move the content 120, which is 60 a notch.
    EXPECT_NEAR(content.Position().y, 120, 0.5);
    // A hundred notches up would go far past the top, so the wheel stops at 0 and does not stretch
    // the list as a drag does.
    e.wheel = {0, 100};
    input.Push(e);
    Frame();
    EXPECT_NEAR(content.Position().y, 0, 0.5);
    list.Get<ScrollView>()->SetVerticalPosition(0);
    // The bottom is at the content height less the view height: 2000 - 400 = 1600.
    EXPECT_NEAR(content.Position().y, 1600, 0.5);
}

TEST_F(UiTest, SliderFollowsPressAndDrag) {
    Node s = build::Slider(canvas, "slider", nullptr, nullptr, nullptr, {200, 20}, {20, 20});
    auto* slider = s.Get<Slider>();
    std::vector<float> seen;
    slider->onValueChanged = [&](float v) { seen.push_back(v); };
    Tap({50, 0});
    // The track runs from -100 to 100, so a press at 50 is 150 / 200 = 0.75 of the way along.
    EXPECT_NEAR(slider->Value(), 0.75f, 0.01f);
    // The drag ends 50 beyond the left end, where the value is held at 0 and the fill has no
    // width.
    DragPath({50, 0}, {-150, 0});
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    EXPECT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(s.Find("fill").RectSize().x, 0);
}

struct FieldFixture : UiTest {
    Node node =
        build::Input(canvas, "input", nullptr, {400, 60}, "请输入", 24, {0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1});
    // Declared after `node`, because it is read from that node while the fixture is being built.
    InputField* field = node.Get<InputField>();
    std::string submitted;
    void SetUp() override {
        field->onSubmit = [this](const std::string& s) { submitted = s; };
        Frame();
        // The tap gives the field focus, so each test on this fixture can type straight away.
        Tap({0, 0});
    }
};

TEST_F(FieldFixture, TypingCompositionAndEditingKeys) {
    ASSERT_TRUE(field->Focused());
    EXPECT_TRUE(node.Find("placeholder").Alive());
    Type("张");
    Type("fei", InputEvent::Type::Editing);
    // A composition is shown but not yet part of the field's text; the committed text that follows
    // takes its place rather than joining it.
    EXPECT_EQ(field->Text(), "张");
    EXPECT_EQ(node.Find("text").Get<Label>()->Text(), "张fei") << "the composition shows at the caret";
    EXPECT_FALSE(node.Find("placeholder").Alive()) << "the placeholder hides (Find skips inactive nodes)";
    Type("飞");
    EXPECT_EQ(field->Text(), "张飞");
    EXPECT_EQ(node.Find("text").Get<Label>()->Text(), "张飞");
    // The caret moves between the two characters, so what is typed next goes in the middle and
    // leaves the caret before the last character.
    Key(SDLK_LEFT);
    Type("翼德");
    EXPECT_EQ(field->Text(), "张翼德飞");
    // Backspace takes the character before the caret and Delete the one after it, which leaves the
    // first two of the four.
    Key(SDLK_BACKSPACE);
    Key(SDLK_DELETE);
    EXPECT_EQ(field->Text(), "张翼");
    // Home and a shifted Right select the first character alone; it is copied, then pasted at the
    // end.
    Key(SDLK_HOME);
    Key(SDLK_RIGHT, KMOD_SHIFT);
    Key(SDLK_c, KMOD_CTRL);
    Key(SDLK_END);
    Key(SDLK_v, KMOD_CTRL);
    EXPECT_EQ(field->Text(), "张翼张");
    // With everything selected, the typed character replaces the whole text.
    Key(SDLK_a, KMOD_CTRL);
    Type("关");
    EXPECT_EQ(field->Text(), "关");
    Key(SDLK_RETURN);
    EXPECT_EQ(submitted, "关");
    EXPECT_FALSE(field->Focused());
}

TEST_F(FieldFixture, CharacterLimitAndOneLine) {
    field->characterLimit = 3;
    Type("一二\n三四五");
    // The line break is dropped without using up the limit, and the limit counts characters, not
    // bytes: each of these takes three bytes in UTF-8.
    EXPECT_EQ(field->Text(), "一二三");
    // The field reaches only 30 above and below the middle, so a tap at 300 misses it.
    Tap({0, 300});
    EXPECT_FALSE(field->Focused()) << "a press elsewhere ends editing";
    Tap({0, 0});
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(field->Focused()) << "so does Escape";
    Type("六");
    EXPECT_EQ(field->Text(), "一二三");
}

TEST_F(FieldFixture, ClickPlacesTheCaretBetweenCharacters) {
    Type("一二三四");
    Label* l = node.Find("text").Get<Label>();
    glm::vec2 at = l->CaretAt(2);
    // Aims a little right of the caret's place and 10 below it, inside the line. The third
    // component of 1 makes this a point, so the matrix moves it as well as turning it.
    glm::vec3 c = node.Find("text").WorldMatrix() * glm::vec3(at.x + 2, at.y - 10, 1);
    Tap({c.x, c.y});
    EXPECT_EQ(field->Caret(), 2u);
}

struct BreakRow {
    const char* text;
    float width;  // in characters of 10 units
    std::vector<std::string> lines;
};

TEST(TextLayoutTest, ChineseBreaksAnywhereButNeverBeforeClosingPunctuation) {
    TextMetrics m;
    // Fixed widths keep the expected lines independent of any font: 10 for a character, 5 for a
    // space, whatever the size.
    m.advance = [](char32_t c, int) { return c == U' ' ? 5.f : 10.f; };
    // In the second row the comma would start a line, so the character before it moves down too.
    // In the fourth, "ab cd " is 50 wide and the next letter would make 60, over the limit of 55,
    // so the break falls at the space. In the fifth an opening bracket may not end a line and
    // moves down. A word with no place to break is cut at the width.
    for (const BreakRow& row : {
             BreakRow{"一二三四五六", 4, {"一二三四", "五六"}},
             BreakRow{"一二三，四五", 3, {"一二", "三，四", "五"}},
             BreakRow{"一二三四。", 4, {"一二三", "四。"}},
             BreakRow{"ab cd ef", 5.5f, {"ab cd ", "ef"}},
             BreakRow{"一（二三", 2, {"一", "（二", "三"}},
             BreakRow{"abcdefgh", 3, {"abc", "def", "gh"}},
             BreakRow{"一\n二", 10, {"一", "二"}},
         }) {
        auto lines = LayoutText(ParseRichText(row.text, false), 20, row.width * 10, true, 1, m);
        std::vector<std::string> got;
        for (auto& l : lines) {
            std::u32string s;
            for (auto& g : l.glyphs) s += g.cp;
            got.push_back(Utf32To8(s));
        }
        EXPECT_EQ(got, row.lines) << row.text;
    }
}

TEST(TextLayoutTest, RichTextColoursSizesAndSprites) {
    auto runs = ParseRichText("a<color=#ff0000>红<size=30>大</size></color><sprite=10><bad>", true);
    // The runs are the plain letter, the red character, the larger one inside it, the sprite and
    // the unknown tag.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].text, U"红");
    EXPECT_TRUE(runs[1].hasColor);
    EXPECT_FLOAT_EQ(runs[1].color.r, 1);
    EXPECT_EQ(runs[2].size, 30);
    EXPECT_EQ(runs[3].sprite, 10);
    EXPECT_EQ(runs[4].text, U"<bad>") << "an unknown tag stays as text";
    // With rich text off, even a tag in the proper form is kept as plain characters.
    EXPECT_EQ(ParseRichText("<color=#f00>x", false)[0].text, U"<color=#f00>x");
    // Each size is a font of its own: a huge one is held to the largest a screen can show.
    EXPECT_EQ(ParseRichText("<size=999999>x</size>", true)[0].size, 160);
}

TEST_F(UiTest, LabelPreferredSizeFollowsTextAndWrapsAtItsWidth) {
    Node n = build::Text(canvas, "t", "一二三四五六七八九十", 20, {1, 1, 1, 1}, {100, 30});
    auto* l = n.Get<Label>();
    glm::vec2 p = l->PreferredSize();
    // The box is only 100 wide, so a width over 150 shows that the preferred width is that of the
    // unwrapped text, although the label itself wraps into lines.
    EXPECT_GT(p.x, 150);
    EXPECT_GE(l->Lines().size(), 2u);
    n.Add<ContentSizeFitter>()->fitHeight = true;
    Frame();
    EXPECT_NEAR(n.RectSize().y, p.y, 0.5);
    // Asked again after a change, it measures the text as it is now.
    l->SetText("一二");
    const float two = l->PreferredSize().x;
    // Two of ten equal characters take about a fifth of the width; a measure kept from the old
    // text would fail this.
    EXPECT_LT(two, p.x / 3);
    l->SetFontSize(40);
    // Twice the font size gives twice the width, within 2 units of rounding.
    EXPECT_NEAR(l->PreferredSize().x, 2 * two, 2);
}

TEST_F(UiTest, AButtonGrowsToItsLabelAndBackButNotAgainstALayoutThatSetsWidths) {
    // A button 120 wide whose label keeps 30 from each side: 60 of room.
    auto button = [&](Node parent) {
        Node b = Node::CreateUI("btn", parent);
        b.SetSize({120, 60});
        b.Add<GrowToLabel>();
        Node t = build::Text(b, "txt", "确定", 20, {1, 1, 1, 1}, {0, 0});
        // Anchors at opposite corners make the size relative to the parent: a width of -60 in a
        // button of 120 leaves 60.
        t.SetAnchors({0, 0}, {1, 1});
        t.SetSize({-60, 0});
        return t.Get<Label>();
    };
    Label* label = button(canvas);
    Node b = label->GetNode().Parent();
    Frame();
    EXPECT_FLOAT_EQ(b.RectSize().x, 120) << "a short text leaves the width as given";

    label->SetText("一二三四五六七八九十");
    Frame();
    const float text = label->PreferredSize().x;
    EXPECT_GT(text, 150);
    // The button becomes as wide as the text plus the 30 on each side.
    EXPECT_NEAR(b.RectSize().x, text + 60, 0.5) << "the label's insets are kept";
    // Half a unit of slack for rounding; the text must still fit on the label.
    EXPECT_GE(label->GetNode().RectSize().x + 0.5f, text);

    label->SetText("好");
    Frame();
    EXPECT_FLOAT_EQ(b.RectSize().x, 120) << "never narrower than given";

    // Sized anew by code: that is the width it keeps when the text is short again.
    b.SetSize({150, 60});
    label->SetText("一二三四五六七八九十");
    Frame();
    EXPECT_NEAR(b.RectSize().x, text + 60, 0.5);
    label->SetText("好");
    Frame();
    EXPECT_FLOAT_EQ(b.RectSize().x, 150);

    Node grid = Node::CreateUI("grid", canvas);
    grid.SetSize({400, 400});
    grid.Add<GridLayout>()->cellSize = {100, 50};
    Label* inGrid = button(grid);
    inGrid->SetText("一二三四五六七八九十");
    // The second frame would show a button that grew again after the grid had set its width.
    Frame(2);
    EXPECT_FLOAT_EQ(inGrid->GetNode().Parent().RectSize().x, 100) << "the grid's cells win";
}

// Counts layout passes over its node.
struct CountingLayout : Copyable<CountingLayout> {
    CountingLayout() { Want(hook::Layout); }
    // Starts as null and is used by DoLayout unchecked, so it has to be set before the first frame
    // after Add.
    int* runs{};
    void DoLayout() override { ++*runs; }
};

TEST_F(UiTest, GridThatFitsItsWidthIsAsWideAsItsWidestRow) {
    Node grid = Node::CreateUI("grid", canvas);
    auto* g = grid.Add<GridLayout>();
    g->cellSize = {96, 96};
    g->spacing = {10, 10};
    g->columns = 6;
    auto* fit = grid.Add<ContentSizeFitter>();
    fit->fitWidth = fit->fitHeight = true;
    for (int i = 0; i < 4; ++i) Node::CreateUI("cell", grid).SetSize({96, 96});
    Frame();
    // Four cells in a grid of up to six columns: the width is that of the cells present, 414, not
    // the 606 of a full row.
    EXPECT_EQ(grid.RectSize(), glm::vec2(4 * 96 + 3 * 10, 96));
    for (int i = 0; i < 4; ++i) Node::CreateUI("cell", grid).SetSize({96, 96});
    Frame();
    // Eight cells make a row of six and a row of two, so the grid is 606 wide and 202 high.
    EXPECT_EQ(grid.RectSize(), glm::vec2(6 * 96 + 5 * 10, 2 * 96 + 10));
}

TEST_F(UiTest, GridCentresOnlyAShortLastRowUnderFullOnes) {
    // Cells of 100 with 20 between, three to a row: a full row spans 340.
    struct Row {
        int cells;
        bool centre;
        std::vector<float> xs;
    };
    // A centred last row is shifted by half the space it leaves: one cell by (340 - 100) / 2 =
    // 120, two cells by (340 - 220) / 2 = 60, which puts the second at 180.
    const Row rows[] = {
        {4, true, {0, 120, 240, 120}},          // a lone cell under a full row sits in its middle
        {5, true, {0, 120, 240, 60, 180}},      // two cells share the middle
        {6, true, {0, 120, 240, 0, 120, 240}},  // a full last row stays put
        {2, true, {0, 120}},                    // a single row starts at the left
        {4, false, {0, 120, 240, 0}},           // without the option rows start at the left
    };
    for (const Row& r : rows) {
        Node grid = Node::CreateUI("grid", canvas);
        grid.SetSize({360, 400});
        auto* g = grid.Add<GridLayout>();
        g->cellSize = {100, 100};
        g->spacing = {20, 10};
        g->padding.left = 10;
        g->columns = 3;
        g->centerLastRow = r.centre;
        std::vector<Node> cells;
        cells.reserve(r.cells);
        for (int i = 0; i < r.cells; ++i) cells.push_back(Node::CreateUI("cell", grid));
        Frame();
        // Taking the pivot's share of the width off the position gives the cell's left edge,
        // whatever the pivot is; 10 is the left padding.
        for (int i = 0; i < r.cells; ++i)
            EXPECT_FLOAT_EQ(cells[i].Position().x - cells[i].Pivot().x * 100, 10 + r.xs[i])
                << r.cells << " cells, cell " << i;
        grid.Destroy();
    }
}

TEST_F(UiTest, LayoutIsRedoneOnlyWhereSomethingChanged) {
    Node a = Node::CreateUI("a", canvas);
    Node b = Node::CreateUI("b", canvas);
    int ra = 0, rb = 0;
    a.Add<CountingLayout>()->runs = &ra;
    b.Add<CountingLayout>()->runs = &rb;
    Node child = Node::CreateUI("child", a);
    Frame();
    // The first frame lays out everything new, so the counts begin after it.
    ra = rb = 0;
    Frame(10);
    EXPECT_EQ(ra + rb, 0) << "nothing changed";
    // A child's size matters to its parent's layout, but not to the parent's sibling.
    child.SetSize({10, 10});
    Frame();
    EXPECT_EQ(ra, 1);
    EXPECT_EQ(rb, 0);
    child.SetPosition({5, 5, 0});
    Frame();
    EXPECT_EQ(ra, 1) << "moving a child needs no layout";
}

TEST_F(UiTest, StillScreenDrawsNoFramesAndHiddenOrClippedPartsCostNothing) {
    auto renderer = Renderer::Offscreen(1280, 720);
    ASSERT_TRUE(renderer);
    Painter& painter = engine.Service<Painter>();
    painter.SetRenderer(renderer.get());
    Node view = build::Scroll(canvas, "list", {300, 200}, true, 0);
    Node content = view.Get<ScrollView>()->content;
    for (int i = 0; i < 50; ++i) build::Image(content, "row", nullptr, {300, 100});
    Frame();
    // Taken after the first frame; thirty idle frames must leave this count as it is.
    long long drawn = painter.FramesDrawn();
    int quads = painter.LastStats().quads;
    // A view 200 high shows two or three rows of 100; 6 leaves some slack, yet is far from the 50
    // rows in the list.
    EXPECT_LE(quads, 6) << "rows outside the view are not drawn";
    Frame(30);
    EXPECT_EQ(painter.FramesDrawn(), drawn);
    content.Child(0).Get<Image>()->SetColor({1, 0, 0, 1});
    Frame();
    // One change of colour costs exactly one frame.
    EXPECT_EQ(painter.FramesDrawn(), drawn + 1);
    view.Add<CanvasGroup>()->SetAlpha(0);
    Frame();
    EXPECT_EQ(painter.LastStats().quads, 0) << "a transparent group draws nothing";
    // The renderer belongs to this test, while the fixture's painter lives longer, so the painter
    // has to let go of it before it is destroyed.
    painter.SetRenderer(nullptr);
}

// A drifting picture redraws the screen only where it can be seen: off the canvas or beneath an
// opaque picture drawn after it, it draws no frame; a frame is drawn whenever it is, or was, in view.
TEST_F(UiTest, ChangesThatCannotBeSeenDrawNoFrame) {
    auto renderer = Renderer::Offscreen(1280, 720);
    ASSERT_TRUE(renderer);
    Painter& painter = engine.Service<Painter>();
    painter.SetRenderer(renderer.get());
    SpritePtr cloud = SpriteFrame::Whole(Texture::Solid(4, 4, 0xffffff80));
    SpritePtr solid = SpriteFrame::Whole(Texture::Solid(4, 4, 0x203040ff));
    // Opaque and Translucent are made after the moving picture and lie over it; OpaqueBefore is
    // made first and lies under it. OpaqueSmall is over it but leaves parts in view. Faded has no
    // cover: the page itself is transparent.
    enum class Cover { None, Opaque, Translucent, OpaqueBefore, OpaqueSmall, Faded };
    struct Case {
        const char* what;
        // The canvas reaches 640 to each side and the picture 100 from its middle. At 1500 it is
        // wholly outside, at 600 partly inside, and at -700 a strip from -640 to -600 is still on
        // the canvas.
        float fromX, toX;  // the picture's path, moved a little every frame
        Cover cover;
        bool drawn;
        bool text = false;  // a line of text, which may draw beyond its rectangle, in its place
    } cases[] = {
        {"off the canvas", 1500, 1800, Cover::None, false},
        {"in view", -300, 0, Cover::None, true},
        {"coming into view", 900, 600, Cover::None, true},
        {"leaving the view", 600, 900, Cover::None, true},
        {"beneath an opaque page", -300, 0, Cover::Opaque, false},
        {"half off the canvas, beneath an opaque page", -700, -650, Cover::Opaque, false},
        {"beneath a translucent page", -300, 0, Cover::Translucent, true},
        {"above an opaque page", -300, 0, Cover::OpaqueBefore, true},
        {"beneath a panel smaller than it", -300, 0, Cover::OpaqueSmall, true},
        {"text beneath an opaque page", -300, 0, Cover::Opaque, false, true},
        {"text in view", -300, 0, Cover::None, true, true},
        {"text above an opaque page", -300, 0, Cover::OpaqueBefore, true, true},
        {"on a page faded out", -300, 0, Cover::Faded, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node page = Node::CreateUI("page", canvas);
        // Stretched to all four corners with no size of its own, the page covers the whole canvas.
        page.SetAnchors({0, 0}, {1, 1});
        page.SetSize({0, 0});
        Node cover;
        if (c.cover == Cover::OpaqueBefore) cover = build::Image(page, "cover", solid, {1280, 720});
        if (c.cover == Cover::Faded) page.Add<CanvasGroup>()->SetAlpha(0);
        Node moving = c.text ? build::Text(page, "line", "风起云涌", 24, {1, 1, 1, 1}, {200, 40})
                             : build::Image(page, "cloud", cloud, {200, 100});
        moving.SetPosition({c.fromX, 0, 0});
        if (c.cover == Cover::Opaque || c.cover == Cover::Translucent)
            cover = build::Image(page, "cover", solid, {1280, 720});
        if (c.cover == Cover::Translucent) cover.Get<Image>()->SetColor({1, 1, 1, 0.9f});
        if (c.cover == Cover::OpaqueSmall) cover = build::Image(page, "cover", solid, {100, 100});
        // Two frames let the new page be drawn, so that the count below covers the movement alone.
        Frame(2);
        const long long before = painter.FramesDrawn();
        for (int i = 1; i <= 30; ++i) {
            // The picture takes up a new place in each of the 30 frames, 10 units on for a path
            // from -300 to 0, so none of them is idle.
            moving.SetPosition({c.fromX + (c.toX - c.fromX) * static_cast<float>(i) / 30, 0, 0});
            Frame();
        }
        EXPECT_EQ(painter.FramesDrawn() > before, c.drawn);
        if (c.cover == Cover::Opaque) {
            // Once the page beneath which it drifts goes, it is seen again.
            cover.SetActive(false);
            Frame();
            const long long shown = painter.FramesDrawn();
            // A single small move in plain view must draw exactly one more frame.
            moving.SetPosition({c.toX + 5, 0, 0});
            Frame();
            EXPECT_EQ(painter.FramesDrawn(), shown + 1);
        }
        // Removed, and a frame stepped, so that the next case does not begin with this page still
        // on the canvas.
        page.Destroy();
        Frame();
    }
    painter.SetRenderer(nullptr);
}

// Rows added to and taken from a list draw a frame while the list can be seen, and none while it
// is hidden, transparent or beneath a page over the whole canvas; whatever ends that draws.
TEST_F(UiTest, ChangesWithinAListThatCannotBeSeenDrawNoFrame) {
    auto renderer = Renderer::Offscreen(1280, 720);
    ASSERT_TRUE(renderer);
    Painter& painter = engine.Service<Painter>();
    painter.SetRenderer(renderer.get());
    SpritePtr solid = SpriteFrame::Whole(Texture::Solid(4, 4, 0x203040ffu));
    Node list = Node::CreateUI("list", canvas);
    list.SetSize({400, 400});
    auto addRow = [&] { build::Text(list, "row", "来者何人", 20, {1, 1, 1, 1}, {300, 30}); };
    // Tells whether one change draws. Two frames first use up any drawing still due from the step
    // before, then the change gets a single frame to show itself.
    auto draws = [&](const std::function<void()>& change) {
        Frame(2);
        const long long before = painter.FramesDrawn();
        change();
        Frame();
        return painter.FramesDrawn() > before;
    };
    EXPECT_TRUE(draws(addRow)) << "a row added in view";
    Node page = build::Image(canvas, "page", solid, {1280, 720});
    EXPECT_FALSE(draws(addRow)) << "a row added beneath an opaque page";
    // Relies on the rows added above: each of these steps works on the list as the earlier ones
    // left it, so their order matters.
    EXPECT_FALSE(draws([&] { list.Child(0).Destroy(); })) << "a row taken away beneath it";
    EXPECT_FALSE(draws([&] { list.Child(0).SetActive(false); })) << "a row hidden beneath it";
    // Later siblings are drawn over earlier ones, so index 1 puts the list above the page and
    // index 0 puts it back underneath.
    EXPECT_TRUE(draws([&] { list.SetSiblingIndex(1); })) << "the list brought over the page";
    EXPECT_TRUE(draws(addRow)) << "a row added over the page";
    EXPECT_TRUE(draws([&] { list.SetSiblingIndex(0); })) << "the list sent back";
    // Closing the page uncovers the list, including the row changes made while it was hidden.
    EXPECT_TRUE(draws([&] { page.Destroy(); })) << "the page closed";
    auto* group = list.Add<CanvasGroup>();
    EXPECT_TRUE(draws([&] { group->SetAlpha(0); })) << "the list faded out";
    EXPECT_FALSE(draws(addRow)) << "a row added to a transparent list";
    EXPECT_TRUE(draws([&] { group->SetAlpha(1); })) << "the list faded in";
    EXPECT_TRUE(draws([&] { list.SetActive(false); })) << "the list hidden";
    EXPECT_FALSE(draws(addRow)) << "a row added to a hidden list";
    // The row is made without a parent and moved before the frame runs, so it is never on screen
    // at the time of drawing.
    EXPECT_FALSE(draws([&] {
        build::Text({}, "row", "来者何人", 20, {1, 1, 1, 1}, {300, 30}).SetParent(list);
    })) << "a row made at the top and moved into the hidden list";
    // Declared outside the two lambdas, so that the second can destroy what the first made.
    Node helper;
    EXPECT_FALSE(draws([&] { helper = Node::Create("helper"); })) << "a top-level node that draws nothing";
    EXPECT_FALSE(draws([&] { helper.Destroy(); })) << "the same taken away";
    // The list is still hidden here, so the frame drawn can only come from the new sprite.
    EXPECT_TRUE(draws([&] { Node::Create("ground").Add<SpriteRenderer>()->SetSprite(solid); }))
        << "a top-level node that draws";
    painter.SetRenderer(nullptr);
}

}  // namespace
