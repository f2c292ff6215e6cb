#include "TestScene.h"

#include <fmt/format.h>

#include "Kit.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Build.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"

namespace velkor {

using namespace engine;

namespace {
glm::vec4 Hex(const char* s) {
    glm::vec4 c{1, 1, 1, 1};
    ParseColor(s, c);
    return c;
}

const glm::vec4 kParchmentText = Hex("#63494C");
const glm::vec4 kLacquerText = Hex("#e2c8a5");

struct Kit {
    SpritePtr parchment, lacquer, cinnabar, row, field, barBack, barFill, knob, back;
    std::vector<SpritePtr> digits;
};

Kit MakeKit() {
    Kit k;
    k.parchment = kit::Panel({Hex("#efe2c4"), Hex("#e0cba0"), Hex("#8c6a3c"), 3, 14, Hex("#b8955a80")}, 72);
    k.lacquer = kit::Panel({Hex("#3a2a26"), Hex("#241a18"), Hex("#a57d45"), 3, 14, Hex("#d9b36a40")}, 72);
    k.cinnabar = kit::Panel({Hex("#c8442f"), Hex("#962a1c"), Hex("#e6b769"), 2, 12, Hex("#ffd9a040")}, 64);
    k.row = kit::Panel({Hex("#f7edd6"), Hex("#ead9b3"), Hex("#b89560"), 2, 10}, 48);
    k.field = kit::Panel({Hex("#fffaf0"), Hex("#f4ead4"), Hex("#9a7848"), 2, 8}, 40);
    k.barBack = kit::Panel({Hex("#2a1f1c"), Hex("#3b2c27"), Hex("#7d5e35"), 2, 8}, 32);
    k.barFill = kit::Panel({Hex("#e9b24f"), Hex("#b97a26"), Hex("#f7dc9a"), 1, 7}, 32);
    k.knob = kit::Circle(Hex("#f3d9a4"), Hex("#7d5e35"), 40);
    k.back = kit::Gradient(Hex("#1d2a2e"), Hex("#0e1213"), 4, 256);
    k.digits = kit::Digits(Hex("#f2c462"), 44);
    return k;
}

Node Heading(Node parent, std::string_view text, glm::vec4 color, float y) {
    Node h = build::Text(parent, "heading", text, 30, color, {360, 44});
    build::Anchor(h, Align::Top, {0, y});
    return h;
}
}  // namespace

void BuildTestScene() {
    static Kit k = MakeKit();
    Node canvas = Canvas::Create();

    Node back = build::Image(canvas, "bg", k.back, {1280, 720});
    build::Stretch(back);
    back.Get<Image>()->raycastTarget = false;

    // Title bar.
    Node bar = build::Image(canvas, "titleBar", k.lacquer, {1240, 76});
    build::Anchor(bar, Align::Top, {0, -14});
    Node title =
        build::Text(bar, "title", "Velkor 开发场景 · 控件一览", 32, kLacquerText, {700, 60}, Align::Left);
    build::Anchor(title, Align::Left, {28, 0});
    title.Get<Label>()->SetOutline(Hex("#00000080"), 1.5f);
    Node clock = build::Text(bar, "clock", "<sprite=1><sprite=2><sprite=10><sprite=3><sprite=0>", 40,
                             {1, 1, 1, 1}, {220, 60}, Align::Right);
    build::Anchor(clock, Align::Right, {-28, 0});
    clock.Get<Label>()->SetSprites(k.digits);

    Node status = build::Text(canvas, "status", "状态：请点一下按钮、滚动名册或输入名号。", 22, kLacquerText,
                              {1240, 36}, Align::Left);
    build::Anchor(status, Align::Bottom, {0, 14});
    auto setStatus = [status](const std::string& s) mutable { status.Get<Label>()->SetText("状态：" + s); };

    // Left: a scrolling roster.
    Node left = build::Image(canvas, "roster", k.parchment, {400, 560});
    build::Anchor(left, Align::TopLeft, {20, -106});
    Heading(left, "武将名册", kParchmentText, -18);
    Node list = build::Scroll(left, "listHeros", {360, 470}, true, 8);
    build::Anchor(list, Align::Top, {0, -70});
    Node content = list.Get<ScrollView>()->content;
    const char* names[] = {"关羽", "张飞", "赵云", "马超",   "黄忠", "诸葛亮", "刘备",
                           "曹操", "孙权", "周瑜", "吕布",   "貂蝉", "司马懿", "陆逊",
                           "典韦", "许褚", "甘宁", "太史慈", "姜维", "魏延"};
    const char* ranks[] = {"<color=#7d35a1>名将</color>", "<color=#d5813b>神将</color>",
                           "<color=#439DFF>猛将</color>", "<color=#379487>良将</color>"};
    for (int i = 0; i < 30; ++i) {
        std::string text = fmt::format("第{}位  {}  {}", i + 1, names[i % 20], ranks[i % 4]);
        Node row = build::Button(content, fmt::format("row{}", i), k.row, "", {340, 58}, 22, kParchmentText);
        Node t = row.Find("txt");
        t.Get<Label>()->SetText(text);
        t.Get<Label>()->SetAlign(Align::Left);
        build::Stretch(t, 18, 12, 0, 0);
        row.Get<Button>()->onClick = [setStatus, i, n = std::string(names[i % 20])]() mutable {
            setStatus(fmt::format("点了第{}位：{}", i + 1, n));
        };
    }

    // Middle: a form.
    Node mid = build::Image(canvas, "form", k.parchment, {420, 560});
    build::Anchor(mid, Align::Top, {0, -106});
    Heading(mid, "设置", kParchmentText, -18);
    Node nameLabel = build::Text(mid, "lblName", "名号", 22, kParchmentText, {80, 40}, Align::Left);
    build::Anchor(nameLabel, Align::TopLeft, {26, -84});
    Node input = build::Input(mid, "inputName", k.field, {290, 50}, "请输入名号…", 22, kParchmentText,
                              Hex("#63494C80"));
    build::Anchor(input, Align::TopLeft, {106, -80});
    input.Get<InputField>()->characterLimit = 12;
    input.Get<InputField>()->onValueChanged = [setStatus](const std::string& s) mutable {
        setStatus("名号改为「" + s + "」");
    };

    Node volLabel = build::Text(mid, "lblVolume", "音量", 22, kParchmentText, {80, 40}, Align::Left);
    build::Anchor(volLabel, Align::TopLeft, {26, -160});
    Node slider = build::Slider(mid, "sliderVolume", k.barBack, k.barFill, k.knob, {220, 22}, {36, 36});
    build::Anchor(slider, Align::TopLeft, {110, -169});
    Node volValue = build::Text(mid, "volValue", "50", 22, kParchmentText, {60, 40}, Align::Right);
    build::Anchor(volValue, Align::TopRight, {-22, -160});
    slider.Get<Slider>()->onValueChanged = [volValue](float v) mutable {
        volValue.Get<Label>()->SetText(fmt::format("{}", static_cast<int>(v * 100 + 0.5f)));
    };

    Node buttons = Node::CreateUI("buttons", mid);
    buttons.SetSize({380, 64});
    build::Anchor(buttons, Align::Top, {0, -230});
    auto* row = buttons.Add<BoxLayout>(BoxLayout::Axis::Horizontal);
    row->spacing = 16;
    row->childAlign = Align::Center;
    Node ok = build::Button(buttons, "btnOk@", k.cinnabar, "确定", {112, 56}, 24, Hex("#fff1d6"));
    Node cancel = build::Button(buttons, "btnCancel@", k.lacquer, "取消", {112, 56}, 24, kLacquerText);
    Node grey = build::Button(buttons, "btnGrey@", k.cinnabar, "禁用", {112, 56}, 24, Hex("#fff1d6"));
    grey.Get<Image>()->SetLook(Look::Grey);
    grey.Find("txt").Get<Label>()->SetColor(Hex("#d8d8d8"));
    ok.Get<Button>()->onClick = [setStatus, input]() mutable {
        std::string name = input.Get<InputField>()->Text();
        setStatus(name.empty() ? "尚未输入名号" : "欢迎，" + name + "！");
    };
    cancel.Get<Button>()->onClick = [setStatus, input]() mutable {
        input.Get<InputField>()->SetText("");
        setStatus("已清空名号");
    };
    grey.Get<Button>()->onClick = [setStatus]() mutable { setStatus("灰色按钮仍可点击"); };

    Node expLabel = build::Text(mid, "lblExp", "经验", 22, kParchmentText, {80, 40}, Align::Left);
    build::Anchor(expLabel, Align::TopLeft, {26, -318});
    Node exp = build::Image(mid, "barExp", k.barBack, {280, 22});
    build::Anchor(exp, Align::TopLeft, {110, -327});
    Node fill = build::Image(exp, "fill", kit::Gradient(Hex("#f0c060"), Hex("#b97a26"), 4, 32), {280, 22});
    build::Stretch(fill, 4, 4, 4, 4);
    fill.Get<Image>()->SetType(Image::Type::Filled);
    fill.Get<Image>()->SetFillAmount(0.68f);

    Node cd = build::Image(mid, "cooldown", k.knob, {96, 96});
    build::Anchor(cd, Align::TopLeft, {40, -380});
    Node cdFill = build::Image(cd, "fill", kit::Circle(Hex("#c8442f"), Hex("#e6b769"), 96), {96, 96});
    build::Stretch(cdFill);
    auto* radial = cdFill.Get<Image>();
    radial->SetType(Image::Type::Filled);
    radial->SetFillMethod(Image::FillMethod::Radial);
    radial->SetFillAmount(0.7f);
    Node cdText = build::Text(cd, "txt", "技", 34, Hex("#fff1d6"), {96, 96});
    build::Stretch(cdText);

    Node faded = build::Image(mid, "faded", k.lacquer, {220, 96});
    build::Anchor(faded, Align::TopRight, {-26, -380});
    faded.Add<CanvasGroup>()->SetAlpha(0.55f);
    Node fadedText = build::Text(faded, "txt", "半透明分组", 22, kLacquerText, {220, 96});
    build::Stretch(fadedText);
    Node spin = build::Image(faded, "spin", k.knob, {28, 28});
    build::Anchor(spin, Align::TopRight, {-26, -26});
    spin.SetPivot({0.5f, 0.5f});
    Tween::RotateZ(spin, 180, 1)->SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);

    // Right: rich text on lacquer.
    Node right = build::Image(canvas, "notes", k.lacquer, {400, 560});
    build::Anchor(right, Align::TopRight, {-20, -106});
    Heading(right, "战报", kLacquerText, -18);
    Node rich = build::Text(right, "txtReport",
                            "建安十三年冬，<color=#f2c462>曹操</color>率大军南下，号称八十万。"
                            "<color=#e85c41>孙刘联军</color>于赤壁以火攻破之，曹军大败，退还北方。"
                            "此役之后，天下三分之势渐成。\n\n"
                            "获得：<color=#6BD3C2>铜钱×1200</color>、<color=#439DFF>经验×360</color>、"
                            "<color=#d5813b>神将碎片×3</color>。\n"
                            "用时 <sprite=0><sprite=3><sprite=10><sprite=2><sprite=7>，评价：<b>优</b>！",
                            22, kLacquerText, {356, 460}, Align::TopLeft);
    build::Anchor(rich, Align::Top, {0, -72});
    rich.Get<Label>()->SetSprites(k.digits);
    rich.Get<Label>()->SetLineSpacing(1.15f);
}

}  // namespace velkor
