#include "app/TestScene.h"

#include <fmt/format.h>

#include <cmath>

#include "app/Kit.h"
#include "app/PageDemo.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Build.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SkeletonView.h"
#include "engine/ui/Widgets.h"
#include "framework/assets/UniAudio.h"
#include "framework/ui/UniPage.h"

namespace velkor {

using namespace engine;

namespace {
glm::vec4 Hex(const char* s) {
    // Starts as opaque white, which is what remains if ParseColor writes nothing; its result is
    // not looked at.
    glm::vec4 c{1, 1, 1, 1};
    ParseColor(s, c);
    return c;
}

const glm::vec4 kParchmentText = Hex("#63494C");
const glm::vec4 kLacquerText = Hex("#e2c8a5");
const glm::vec4 kButtonText = Hex("#fff1d6");

// A kit picture from the packed bundles, or a plain stand-in when they are not built.
SpritePtr Pic(const char* path, const SpritePtr& fallback) {
    SpritePtr s = LoadSprite(path);
    return s ? s : fallback;
}

struct Kit {
    SpritePtr parchment, lacquer, frame, ribbon, primary, primaryDown, secondary, disabled, row, field,
        barBack, barFill, knob, tab, tabOn, dot, divider;
    std::vector<SpritePtr> boxes;
    std::vector<SpritePtr> digits;
};

Kit MakeKit() {
    Kit k;
    auto parchment =
        kit::Panel({Hex("#efe2c4"), Hex("#e0cba0"), Hex("#8c6a3c"), 3, 14, Hex("#b8955a80")}, 72);
    auto lacquer = kit::Panel({Hex("#3a2a26"), Hex("#241a18"), Hex("#a57d45"), 3, 14, Hex("#d9b36a40")}, 72);
    auto cinnabar = kit::Panel({Hex("#c8442f"), Hex("#962a1c"), Hex("#e6b769"), 2, 12, Hex("#ffd9a040")}, 64);
    k.parchment = Pic("imgs/common/panel_parchment", parchment);
    k.lacquer = Pic("imgs/common/panel_lacquer", lacquer);
    k.frame = Pic("imgs/common/dialog_frame", parchment);
    k.ribbon = Pic("imgs/common/dialog_title", cinnabar);
    k.primary = Pic("imgs/common/btn_primary_normal", cinnabar);
    k.primaryDown = Pic("imgs/common/btn_primary_pressed", cinnabar);
    k.secondary = Pic("imgs/common/btn_secondary_normal", lacquer);
    k.disabled = Pic("imgs/common/btn_primary_disabled", cinnabar);
    k.row =
        Pic("imgs/common/list_item", kit::Panel({Hex("#f7edd6"), Hex("#ead9b3"), Hex("#b89560"), 2, 10}, 48));
    k.field = Pic("imgs/common/input_field",
                  kit::Panel({Hex("#fffaf0"), Hex("#f4ead4"), Hex("#9a7848"), 2, 8}, 40));
    k.barBack = Pic("imgs/common/progress_back",
                    kit::Panel({Hex("#2a1f1c"), Hex("#3b2c27"), Hex("#7d5e35"), 2, 8}, 32));
    k.barFill = Pic("imgs/common/progress_fill",
                    kit::Panel({Hex("#e9b24f"), Hex("#b97a26"), Hex("#f7dc9a"), 1, 7}, 32));
    k.knob = Pic("imgs/common/slider_knob", kit::Circle(Hex("#f3d9a4"), Hex("#7d5e35"), 40));
    k.tab = Pic("imgs/common/tab_normal", lacquer);
    k.tabOn = Pic("imgs/common/tab_selected", parchment);
    k.dot = Pic("imgs/common/red_dot", kit::Circle(Hex("#d0302a"), Hex("#ffffff"), 24));
    k.divider = Pic("imgs/common/divider", nullptr);
    for (int i = 0; i < 5; ++i)
        k.boxes.push_back(Pic(fmt::format("imgs/common/item_box{}", i).c_str(), parchment));
    k.digits = LoadSheet("imgs/common/VIPNumber");
    // Text refers to these by index up to 10, so a sheet with fewer than 11 pictures is replaced
    // as a whole instead of being filled up.
    if (k.digits.size() < 11) k.digits = kit::Digits(Hex("#f2c462"), 44);
    return k;
}

// Hangs a title ribbon over the top edge of a panel. The offset of 26 lifts it above the edge, so
// of its 60 units of height 34 reach into the panel; content below has to start lower than that.
// It takes no touches, so it cannot block what lies under it.
Node Heading(Node parent, const Kit& k, std::string_view text) {
    Node ribbon = build::Image(parent, "ribbon", k.ribbon, {300, 60});
    build::Anchor(ribbon, Align::Top, {0, 26});
    ribbon.Get<Image>()->raycastTarget = false;
    Node h = build::Text(ribbon, "heading", text, 28, kButtonText, {240, 56});
    build::Stretch(h, 0, 0, 0, 6);
    h.Get<Label>()->SetOutline(Hex("#5a1810c0"), 1.5f);
    return ribbon;
}

Node Background() {
    const char* layers[] = {"scenes/test/res/bg_sky", "scenes/test/res/bg_far_hills",
                            "scenes/test/res/bg_mist", "scenes/test/res/bg_near_hills"};
    Node world = Node::Create("world");
    for (int i = 0; i < 4; ++i) {
        SpritePtr s = LoadSprite(layers[i]);
        if (!s && i == 0) s = kit::Gradient(Hex("#cfd8d2"), Hex("#7d8c86"), 4, 256);
        if (!s) continue;
        Node layer = Node::Create(fmt::format("layer{}", i), world);
        auto* r = layer.Add<SpriteRenderer>();
        r->SetSprite(s);
        if (s->w < 100)
            layer.SetScale({1280.f / static_cast<float>(s->w), 720.f / static_cast<float>(s->h), 1});
        // Layers get orders 0, 10, 20 and 30 by their place in the list, so a skipped layer does
        // not shift the others. The hero's 50 puts it in front of them all.
        layer.Add<SortingGroup>()->SetOrder(i * 10);
        if (i == 1 || i == 2) {
            // The far layers drift a little, at different speeds.
            auto t = Tween::MoveX(layer, i == 1 ? 0.25f : -0.4f, i == 1 ? 9.f : 6.f);
            t->SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        }
    }
    Node hero = Node::Create("hero", world);
    hero.SetPosition({4.2f, -0.95f, 0});
    hero.Add<SortingGroup>()->SetOrder(50);
    auto* view = hero.Add<SkeletonView>();
    // The idle loop starts only if the skeleton loads, but the node is returned either way, so the
    // caller always has a hero to hold.
    if (view->LoadPath("spines/roles/hero1/hero1_SkeletonData")) view->Play("loading", true);
    return hero;
}
}  // namespace

void BuildTestScene() {
    // Static, so the pictures are made on the first call and kept. The tab handlers below hold a
    // reference to it and run long after this function has returned; a plain local would leave
    // them dangling.
    static Kit k = MakeKit();
    scripts::UniAudio::PlayMusic("music/city", true);
    Node hero = Background();
    Node canvas = Canvas::Create();

    Node bar = build::Image(canvas, "titleBar", k.lacquer, {1248, 64});
    build::Anchor(bar, Align::Top, {0, -10});
    Node title =
        build::Text(bar, "title", "Velkor 开发场景 · 控件一览", 30, kLacquerText, {640, 56}, Align::Left);
    build::Anchor(title, Align::Left, {26, 0});
    title.Get<Label>()->SetOutline(Hex("#00000080"), 1.5f);
    // Digits are written as sprite indices, mixed with ordinary text. With the drawn sheet, where
    // index 10 is the colon, this reads VIP12 and then 12:30.
    Node vip = build::Text(bar, "vip",
                           "VIP<sprite=1><sprite=2>  <sprite=1><sprite=2><sprite=10><sprite=3><sprite=0>", 28,
                           Hex("#f2c462"), {360, 56}, Align::Right);
    build::Anchor(vip, Align::Right, {-24, 0});
    vip.Get<Label>()->SetSprites(k.digits);

    Node statusBar = build::Image(canvas, "statusBar", k.lacquer, {1248, 44});
    build::Anchor(statusBar, Align::Bottom, {0, 8});
    Node status = build::Text(statusBar, "status", "状态：点一下按钮、滚动名册或输入名号。", 22, kLacquerText,
                              {1200, 40}, Align::Left);
    build::Anchor(status, Align::Left, {20, 0});
    // Captures the label's node by value because the handlers outlive this function. It is mutable
    // as it calls Get on its own copy, and so each handler that holds a copy of it must be mutable
    // too.
    auto setStatus = [status](const std::string& s) mutable { status.Get<Label>()->SetText("状态：" + s); };

    // Left: a scrolling roster.
    Node left = build::Image(canvas, "roster", k.parchment, {372, 560});
    // On a 1280 by 720 canvas the panels span 104 to 664 from the top. The ribbon's 26 units of
    // overhang reach up to 78, just under the title bar's end at 74, and the status bar begins at
    // 668. Changing one of these heights means checking the others.
    build::Anchor(left, Align::TopLeft, {16, -104});
    Heading(left, k, "武将名册");
    Node list = build::Scroll(left, "listHeros", {336, 500}, true, 8);
    build::Anchor(list, Align::Top, {0, -44});
    Node content = list.Get<ScrollView>()->content;
    content.Get<BoxLayout>()->padding = {0, 0, 6, 6};
    const char* names[] = {"关羽", "张飞", "赵云", "马超",   "黄忠", "诸葛亮", "刘备",
                           "曹操", "孙权", "周瑜", "吕布",   "貂蝉", "司马懿", "陆逊",
                           "典韦", "许褚", "甘宁", "太史慈", "姜维", "魏延"};
    // Runs parallel to names: entry i is the portrait shown beside names[i], so both lists must
    // keep 20 entries in step.
    const char* faces[] = {"guanyu",  "zhangfei", "zhaoyun", "machao",   "huangzhong", "zhugeliang", "liubei",
                           "caocao",  "sunquan",  "zhouyu",  "lvbu",     "diaochan",   "simayi",     "lvmeng",
                           "dianwei", "xuchu",    "ganning", "taishici", "soldier",    "bowman"};
    const char* ranks[] = {"<color=#7d35a1>名将</color>", "<color=#d5813b>神将</color>",
                           "<color=#439DFF>猛将</color>", "<color=#379487>良将</color>"};
    // Thirty rows from twenty names: row 20 starts the names and faces over, while boxes repeat
    // every 5 rows and ranks every 4. Levels fall by 2 a row, from 80 down to 22.
    for (int i = 0; i < 30; ++i) {
        Node row = build::Button(content, fmt::format("row{}", i), k.row, "", {336, 72}, 22, kParchmentText);
        Node box = build::Image(row, "box", k.boxes[static_cast<size_t>(i % 5)], {56, 56});
        build::Anchor(box, Align::Left, {14, 0});
        // The pictures on a row ignore touches, so that a press on the portrait or the dot still
        // reaches the row's button.
        box.Get<Image>()->raycastTarget = false;
        Node face = build::Image(box, "face", LoadSprite(fmt::format("imgs/face/{}", faces[i % 20])), {0, 0});
        build::Stretch(face, 5, 5, 5, 5);
        face.Get<Image>()->raycastTarget = false;
        Node t = row.Find("txt");
        t.Get<Label>()->SetText(fmt::format("{}  {}\n<size=18>第{}位 · 等级{}</size>", names[i % 20],
                                            ranks[i % 4], i + 1, 80 - i * 2));
        t.Get<Label>()->SetAlign(Align::Left);
        // The left inset of 84 clears the portrait box, which ends at 14 + 56 = 70, and leaves a
        // gap of 14.
        build::Stretch(t, 84, 12, 0, 0);
        // Marks rows 3, 10, 17 and 24 as counted on screen (i = 2, 9, 16, 23).
        if (i % 7 == 2) {
            Node dot = build::Image(row, "redDot", k.dot, {22, 22});
            build::Anchor(dot, Align::TopRight, {-8, -8});
            dot.Get<Image>()->raycastTarget = false;
        }
        // The index and the name are copied into the handler, since the loop variable and the
        // names array are gone by the time a row is clicked.
        row.Get<Button>()->onClick = [setStatus, i, n = std::string(names[i % 20])]() mutable {
            setStatus(fmt::format("点了第{}位：{}", i + 1, n));
        };
    }
    // The pages' more-below cue hangs at the roster's foot while rows remain under the view.
    Node cue = Node::CreateUI("cue", list);
    auto* cueImage = cue.Add<Image>();
    cueImage->SetSprite(LoadSprite("imgs/common/scroll_more"));
    // Must follow SetSprite, as the size is taken from the picture.
    cueImage->SetNativeSize();
    cueImage->raycastTarget = false;
    cue.SetAnchors({0.5f, 0}, {0.5f, 0});
    cue.SetPivot({0.5f, 0});
    // Starts hidden; from here on, showing it is left to the ScrollView that receives it as
    // moreCue.
    cue.SetActive(false);
    list.Get<ScrollView>()->moreCue = cue;

    // Middle: a form in a dialog frame.
    Node mid = build::Image(canvas, "form", k.frame, {440, 560});
    build::Anchor(mid, Align::TopLeft, {404, -104});
    Heading(mid, k, "设置");
    Node nameLabel = build::Text(mid, "lblName", "名号", 22, kParchmentText, {70, 40}, Align::Left);
    build::Anchor(nameLabel, Align::TopLeft, {40, -66});
    Node input = build::Input(mid, "inputName", k.field, {292, 48}, "请输入名号…", 22, kParchmentText,
                              Hex("#63494C80"));
    build::Anchor(input, Align::TopLeft, {108, -62});
    input.Get<InputField>()->characterLimit = 12;
    input.Get<InputField>()->onValueChanged = [setStatus](const std::string& s) mutable {
        setStatus("名号改为「" + s + "」");
    };

    Node volLabel = build::Text(mid, "lblVolume", "音量", 22, kParchmentText, {70, 40}, Align::Left);
    build::Anchor(volLabel, Align::TopLeft, {40, -132});
    Node slider = build::Slider(mid, "sliderVolume", k.barBack, k.barFill, k.knob, {230, 26}, {40, 40});
    build::Anchor(slider, Align::TopLeft, {112, -139});
    Node volValue = build::Text(mid, "volValue", "50", 22, kParchmentText, {54, 40}, Align::Right);
    build::Anchor(volValue, Align::TopRight, {-36, -132});
    slider.Get<Slider>()->onValueChanged = [volValue](float v) mutable {
        // The slider's value is turned into a rounded percentage, so 0.374 shows as 37.
        volValue.Get<Label>()->SetText(fmt::format("{}", std::lround(v * 100)));
    };

    Node divider = build::Image(mid, "divider", k.divider, {360, 16});
    build::Anchor(divider, Align::Top, {0, -196});

    Node buttons = Node::CreateUI("buttons", mid);
    buttons.SetSize({380, 64});
    build::Anchor(buttons, Align::Top, {0, -222});
    // The layout places the three buttons: 3 × 116 plus 2 gaps of 14 is 376, which just fits the
    // 380 of the row. A fourth button or wider ones need a larger size.
    auto* row = buttons.Add<BoxLayout>(BoxLayout::Axis::Horizontal);
    row->spacing = 14;
    row->childAlign = Align::Center;
    Node ok = build::Button(buttons, "btnOk@", k.primary, "确定", {116, 52}, 24, kButtonText);
    Node cancel = build::Button(buttons, "btnCancel@", k.secondary, "取消", {116, 52}, 24, Hex("#4a2e12"));
    Node grey = build::Button(buttons, "btnGrey@", k.disabled, "禁用", {116, 52}, 24, Hex("#e4e4e4"));
    for (Node b : {ok, cancel, grey}) {
        b.Find("txt").Get<Label>()->SetOutline(Hex("#00000050"), 1);
        build::Stretch(b.Find("txt"), 8, 8, 0, 6);  // the kit's buttons stand on a darker lip
    }
    ok.Get<Button>()->onClick = [setStatus, input]() mutable {
        // Reads the field at the moment of the click, so the greeting uses the latest text; an
        // empty field gets its own message.
        std::string name = input.Get<InputField>()->Text();
        setStatus(name.empty() ? "尚未输入名号" : "欢迎，" + name + "！");
    };
    cancel.Get<Button>()->onClick = [setStatus, input]() mutable {
        input.Get<InputField>()->SetText("");
        // Written after the field is cleared, so that this message is the one left standing if
        // clearing also reports a changed name.
        setStatus("已清空名号");
    };
    // The grey look is only a picture: the button stays active and answers clicks.
    grey.Get<Button>()->onClick = [setStatus]() mutable { setStatus("灰色按钮仍可点击"); };

    Node expLabel = build::Text(mid, "lblExp", "经验", 22, kParchmentText, {70, 40}, Align::Left);
    build::Anchor(expLabel, Align::TopLeft, {40, -306});
    Node exp = build::Image(mid, "barExp", k.barBack, {230, 26});
    build::Anchor(exp, Align::TopLeft, {112, -313});
    Node fill = build::Image(exp, "fill", k.barFill, {0, 0});
    build::Stretch(fill, 3, 3, 2, 2);
    // Comes after Stretch, which spreads the fill over the whole bar. Moving the right anchor to
    // 0.68 ends it at 0.68 × 230 = 156.4, less the inset of 3. The label beside it is separate
    // fixed text, so change both together.
    fill.SetAnchors({0, 0}, {0.68f, 1});
    Node expValue = build::Text(mid, "expValue", "68%", 22, kParchmentText, {60, 40}, Align::Right);
    build::Anchor(expValue, Align::TopRight, {-36, -306});

    Node cd = build::Image(mid, "cooldown", k.boxes[4], {88, 88});
    build::Anchor(cd, Align::TopLeft, {44, -372});
    // Equal colours at both ends make the gradient a flat, translucent black tile, which the
    // radial fill then shows for 35 percent of the turn.
    Node cdShade = build::Image(cd, "shade", kit::Gradient(Hex("#000000a0"), Hex("#000000a0"), 4, 4), {0, 0});
    build::Stretch(cdShade, 8, 8, 8, 8);
    auto* radial = cdShade.Get<Image>();
    radial->SetType(Image::Type::Filled);
    radial->SetFillMethod(Image::FillMethod::Radial);
    radial->SetFillAmount(0.35f);
    // The skill's picture under the cooldown's sweep.
    Node skill = build::Image(cd, "skill", LoadSprite("imgs/skill/thunder"), {0, 0});
    build::Stretch(skill, 10, 10, 10, 10);
    // The skill picture was added after the shade and would be drawn over it; the first place
    // among the siblings puts it underneath.
    skill.SetSiblingIndex(0);

    Node faded = build::Image(mid, "faded", k.lacquer, {228, 88});
    build::Anchor(faded, Align::TopRight, {-40, -372});
    // The group's alpha applies to the panel and everything under it, so the text and the spinner
    // fade along with it.
    faded.Add<CanvasGroup>()->SetAlpha(0.6f);
    Node fadedText = build::Text(faded, "txt", "半透明分组", 22, kLacquerText, {228, 88});
    build::Stretch(fadedText);
    Node spin = build::Image(faded, "spin", k.knob, {30, 30});
    build::Anchor(spin, Align::TopRight, {-24, -24});
    // Anchor hangs the knob by its corner, and a turn is made about the pivot, so the pivot goes
    // to the centre to make it spin in place.
    spin.SetPivot({0.5f, 0.5f});
    // Incremental loops go on from the angle already reached, giving a steady half turn a second;
    // a plain restart would jump back each time.
    Tween::RotateZ(spin, 180, 1)->SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);

    Node boxes = Node::CreateUI("boxes", mid);
    boxes.SetSize({380, 72});
    build::Anchor(boxes, Align::Top, {0, -478});
    auto* boxRow = boxes.Add<BoxLayout>(BoxLayout::Axis::Horizontal);
    boxRow->spacing = 8;
    boxRow->childAlign = Align::Center;
    const char* props[] = {"sweep_ticket", "strong_stone", "skill_stone", "hero_soul", "rich_call_ticket"};
    // One box for each of the five k.boxes pictures and the five props, with counts 3, 6, 9, 12
    // and 15.
    for (int i = 0; i < 5; ++i) {
        Node b = build::Image(boxes, fmt::format("box{}", i), k.boxes[static_cast<size_t>(i)], {64, 64});
        Node pic = build::Image(b, "pic", LoadSprite(fmt::format("imgs/props/{}", props[i])), {0, 0});
        build::Stretch(pic, 6, 6, 6, 6);
        Node n = build::Text(b, "count", fmt::format("×{}", (i + 1) * 3), 18, {1, 1, 1, 1}, {60, 24},
                             Align::Right);
        build::Anchor(n, Align::BottomRight, {-4, 2});
        n.Get<Label>()->SetOutline(Hex("#000000c0"), 1.5f);
    }

    // Right: the hero stands on the hills; animation tabs above, the battle report below.
    Node tabs = Node::CreateUI("tabs", canvas);
    tabs.SetSize({410, 48});
    build::Anchor(tabs, Align::TopRight, {-16, -104});
    auto* tabRow = tabs.Add<BoxLayout>(BoxLayout::Axis::Horizontal);
    tabRow->spacing = 4;
    // Pairs of the skeleton's animation name and the tab's caption. Six tabs of 64 with gaps of 4
    // take 404 of the 410 available.
    const char* anims[][2] = {{"loading", "待机"}, {"run", "奔跑"}, {"attack", "攻击"},
                              {"skill", "技能"},   {"win", "胜利"}, {"die", "阵亡"}};
    for (int i = 0; i < 6; ++i) {
        Node t = build::Button(tabs, fmt::format("tab@{}", i), i == 0 ? k.tabOn : k.tab, anims[i][1],
                               {64, 44}, 20, i == 0 ? kParchmentText : kLacquerText);
        std::string anim = anims[i][0];
        t.Get<Button>()->onClick = [tabs, i, anim, hero, setStatus, &kit = k]() mutable {
            // Repaints all tabs, so no record of the last selected one is needed. The child index
            // is compared with the tab's own number, so the row must hold nothing but the tabs, in
            // the order they were made.
            for (int j = 0; j < tabs.ChildCount(); ++j) {
                Node other = tabs.Child(j);
                other.Get<Image>()->SetSprite(j == i ? kit.tabOn : kit.tab);
                other.Find("txt").Get<Label>()->SetColor(j == i ? kParchmentText : kLacquerText);
            }
            if (auto* view = hero.Get<SkeletonView>()) {
                bool loop = anim != "die";
                view->Play(anim, loop);
                // One-shot actions return to the idle loop when they end.
                if (!loop || anim == "attack" || anim == "skill")
                    view->OnComplete([hero](std::string_view done) mutable {
                        auto* v = hero.Get<SkeletonView>();
                        // After die the hero is left as the animation ended instead of getting up
                        // into the idle loop.
                        if (v && done != "die") v->Play("loading", true);
                    });
                if (anim == "attack" || anim == "skill") view->Play(anim, false);
            }
            setStatus("武将动作：" + anim);
        };
    }

    // The page framework's own page, in the sky under the tabs.
    Node demo = build::Button(canvas, "btnPageDemo", k.primary, "页面演示", {170, 56}, 22, kButtonText);
    // The tabs end at 104 + 48 = 152 from the top, so the button stands 14 below them.
    build::Anchor(demo, Align::TopRight, {-24, -166});
    demo.Find("txt").Get<Label>()->SetOutline(Hex("#00000050"), 1);
    build::Stretch(demo.Find("txt"), 8, 8, 0, 6);
    demo.Get<Button>()->onClick = [setStatus]() mutable {
        scripts::UniPage::Show<PageDemo>(true);
        setStatus("打开页面演示");
    };

    Node report = build::Image(canvas, "notes", k.lacquer, {410, 190});
    // The bottom offset of 62 keeps the report 10 above the status bar, whose top is at 8 + 44 =
    // 52.
    build::Anchor(report, Align::BottomRight, {-16, 62});
    Node rich = build::Text(report, "txtReport",
                            "建安十三年冬，<color=#f2c462>曹操</color>率大军南下。"
                            "<color=#e85c41>孙刘联军</color>于赤壁以火攻破之，曹军大败，退还北方。"
                            "\n"
                            "获得：<color=#6BD3C2>铜钱×1200</color>、<color=#439DFF>经验×360</color>、"
                            "<color=#d5813b>神将碎片×3</color>。",
                            21, kLacquerText, {0, 0}, Align::TopLeft);
    // The text was made with no size of its own; the insets give it 410 - 44 = 366 by 190 - 36 =
    // 154 to wrap in.
    build::Stretch(rich, 22, 22, 20, 16);
    rich.Get<Label>()->SetLineSpacing(1.12f);
}

}  // namespace velkor
