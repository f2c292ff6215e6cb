#pragma once
// Where the rows of the win panel stand, sized to what it shows, without nodes.
//
// The victory banner lies across the panel's upper edge.
// Down from there come the stars (when the fight gives any), the total damage with the breakdown
// button, the reward tray (when there are drops), the experience or rank row (when there is one),
// a rule and the closing hint; the panel ends a margin under the hint, so no band stays empty. The
// tray is as wide as its drops and names each under its cell while there are at most six; more go
// eight to a row without names. The panel is as wide as the tray or its widest row needs.
namespace scripts {
namespace battle {

struct WinLayout {
    float width = 0, height = 0;  // of the whole result, banner to the panel's foot
    float panelTop = 0;           // the panel's top edge, down from the result's top
    // Centres of the rows, down from the result's top; the tray's top edge.
    float starsY = 0, damageY = 0, trayTop = 0, tailY = 0, ruleY = 0, closeY = 0;
    float trayWidth = 0, trayHeight = 0;
    int columns = 0;     // drops to a row, 0 without a tray
    bool names = false;  // the drops' names stand under their cells
};

// The drops' cells: their size and the gap between them, across and down, with names and without.
inline constexpr float kDropCell = 96, kDropGapNamed = 14, kDropGap = 10, kDropNameHeight = 28;
inline constexpr int kNamedPerRow = 6, kDropsPerRow = 8;

WinLayout LayOutWin(bool stars, int drops, bool tail);

// How far over the canvas's middle the top of the result stands: as near centred as lets the
// middle fall in the band between the damage row and the drops' cells, which closes the result
// when tapped like the veil around it; but never above `highest`, so that a tall result grows
// downward from there.
float ResultTop(const WinLayout& layout, float highest);

}  // namespace battle
}  // namespace scripts
