#include "battle/rules/ResultLayout.h"

#include <algorithm>

namespace scripts {
namespace battle {

namespace {

constexpr float kPanelTop = 70;      // the banner's lower half lies over the panel
constexpr float kUnderBanner = 100;  // the first row begins under the banner
constexpr float kStars = 90, kDamage = 52, kTail = 40, kRule = 20, kClose = 32;
constexpr float kRowGap = 12, kFoot = 28;
// The tray: its plaque rides its top edge, so the cells begin under it; air at its foot and sides.
constexpr float kTrayHead = 46, kTrayFoot = 20, kTraySide = 30, kTrayLeast = 360;
// The widest row without a tray (damage and button), and with the experience or rank row.
constexpr float kLeast = 660, kLeastWithTail = 680, kPanelSide = 40;

}  // namespace

WinLayout LayOutWin(bool stars, int drops, bool tail) {
    WinLayout l;
    l.panelTop = kPanelTop;
    float y = kUnderBanner;
    const auto row = [&y](float height) {
        const float centre = y + height / 2;
        y += height + kRowGap;
        return centre;
    };
    if (stars) l.starsY = row(kStars);
    l.damageY = row(kDamage);
    float widest = tail ? kLeastWithTail : kLeast;
    if (drops > 0) {
        l.names = drops <= kNamedPerRow;
        l.columns = std::min(drops, kDropsPerRow);
        const int rows = (drops + kDropsPerRow - 1) / kDropsPerRow;
        const float gap = l.names ? kDropGapNamed : kDropGap;
        const float cells = static_cast<float>(rows) * kDropCell + static_cast<float>(rows - 1) * kDropGap +
                            (l.names ? kDropNameHeight : 0);
        l.trayWidth =
            std::max(kTrayLeast, static_cast<float>(l.columns) * (kDropCell + gap) - gap + 2 * kTraySide);
        l.trayHeight = kTrayHead + cells + kTrayFoot;
        l.trayTop = y;
        y += l.trayHeight + kRowGap;
        widest = std::max(widest, l.trayWidth + 2 * kPanelSide);
    }
    if (tail) l.tailY = row(kTail);
    l.ruleY = row(kRule);
    l.closeY = y + kClose / 2;
    l.height = y + kClose + kFoot;
    l.width = widest;
    return l;
}

float ResultTop(const WinLayout& layout, float highest) {
    float top = layout.height / 2;
    if (layout.columns > 0) {
        constexpr float kAir = 4;
        top = std::clamp(top, layout.damageY + kDamage / 2 + kAir, layout.trayTop + kTrayHead - kAir);
    }
    return std::min(top, highest);
}

}  // namespace battle
}  // namespace scripts
