/*
 * Gives the social pages their list, tray and text helpers. Row functions all go through Content,
 * so a scroll view and a plain node are used in the same way. FitTray turns row counts into a
 * height with TrayHeight and leaves the layout to FitTrayTo, which callers with their own height
 * can use directly. The text functions work on UTF-8 bytes and keep no state.
 */
#include "social/SocialRows.h"

#include <algorithm>

#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/NodeAt.h"
#include "framework/ui/UniTransform.h"

namespace scripts::social {

engine::Node Path(engine::Node node, std::string_view path) {
    return NodeAt(node, path);
}

engine::Node Content(engine::Node list) {
    engine::Node content = list.FindChild("content");
    return content ? content : list;
}

engine::Node AddRow(engine::Node list, engine::Node row) {
    // The template stays untouched and usually hidden, which is why the copy has to be switched on
    // below.
    engine::Node copy = UniTransform::Instantiate(row);
    UniTransform::AddChild(Content(list), copy);
    copy.SetPosition({0, 0, 0});
    copy.SetActive(true);
    return copy;
}

void ClearRows(engine::Node list) {
    UniTransform::ClearChildren(Content(list));
}

int RowCount(engine::Node list) {
    return Content(list).ChildCount();
}

engine::Node FirstRow(engine::Node list) {
    return Content(list).Child(0);
}

void GlideTo(engine::Node scroll, float to, float time) {
    auto* view = scroll.Get<engine::ScrollView>();
    if (!view) return;
    engine::Node node = scroll;
    auto step = engine::Tween::Float(
        scroll,
        [node] {
            // The view is looked up again at each step and not captured, so the tween does no harm
            // if the component is gone before it ends.
            auto* v = node.Get<engine::ScrollView>();
            return v ? v->VerticalPosition() : 0.f;
        },
        [node](float y) {
            if (auto* v = node.Get<engine::ScrollView>()) v->SetVerticalPosition(y);
        },
        to, time);
    UniTransform::CreateTween(scroll)->Insert(0, step);
}

// Three rows of 100 with a spacing of 10 in a list of 600 use 4 + 300 + 20 + 12 = 336, which
// leaves 600 - 336 - 4 = 260. Five such rows use 556 and leave 40, below the least height, so the
// result is 0. Without rows only the bottom padding is taken off, giving 596.
float TrayHeight(float listHeight, int rows, float rowHeight, float rowSpacing) {
    constexpr float kPadding = 4.f;
    constexpr float kGap = 12.f;
    constexpr float kLeast = 90.f;
    const float used = rows <= 0 ? 0.f
                                 : kPadding + static_cast<float>(rows) * rowHeight +
                                       static_cast<float>(rows - 1) * rowSpacing + kGap;
    const float left = listHeight - used - kPadding;
    return left >= kLeast ? left : 0.f;
}

void FitTray(engine::Node tray, float listHeight, int rows, float rowHeight, float rowSpacing,
             std::string_view emptyWord, std::string_view restWord) {
    FitTrayTo(tray, TrayHeight(listHeight, rows, rowHeight, rowSpacing), rows <= 0, emptyWord, restWord);
}

void FitTrayTo(engine::Node tray, float height, bool empty, std::string_view emptyWord,
               std::string_view restWord) {
    tray.SetActive(height > 0);
    if (height <= 0) return;
    tray.SetSize({tray.Size().x, height});
    engine::Node word = tray.FindChild("txtEmpty");
    UniTransform::SetText(word, std::string(empty ? emptyWord : restWord));
    // The picture shrinks in a low tray, and picture and word stand centred together, clear of the
    // tray's carved rim; a tray too low for the picture at half its size keeps the word alone in
    // its middle. Together they reach 25 + 110 * scale above and below their centre.
    constexpr float kRim = 22.f;
    // Solves 2 * (25 + 110 * scale) + 2 * rim = height for the scale. A height of 314 gives
    // exactly 1, 204 gives 0.5, the smallest at which the picture is shown, and anything lower
    // leaves the word alone.
    const float scale = std::min(1.f, (height - 2 * kRim - 50.f) / 220.f);
    engine::Node art = word.FindChild("art");
    art.SetActive(scale >= 0.5f);
    if (scale < 0.5f) {
        word.SetPosition({0.f, 0.f, 0.f});
        return;
    }
    art.SetScale({scale, scale, 1.f});
    // The word moves down as the picture above it grows: 115 at full scale, 60 at half.
    word.SetPosition({0.f, -(5.f + 110.f * scale), 0.f});
}

// Replaces characters one for one, so the length stays the same and a carriage return with a line
// feed becomes two spaces.
std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return out;
}

std::string InRichText(std::string_view text) {
    std::string out;
    // Going byte by byte is enough, as in UTF-8 the byte of "<" never occurs inside a longer
    // character.
    for (char c : OneLine(text)) {
        if (c == '<')
            out += "＜";
        else
            out += c;
    }
    return out;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        // Continuation bytes are skipped, so each character counts once, at its lead byte. Lead
        // bytes from 0xF0 start four-byte characters, which take a surrogate pair: "联盟" counts 2,
        // and so does a single four-byte emoji.
        if ((b & 0xC0) == 0x80) continue;
        n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

}  // namespace scripts::social
