#pragma once
// What the social pages share: rows cloned from hidden templates into lists, scroll positions that
// glide, and the texts of other players made safe for the labels that show them.
//
// A list is a scroll view (its rows go into its child "content") or a plain node. Names and titles
// that players typed are drawn on one line: their line breaks become spaces and, where they are set
// into rich text, their "<" can no longer open a tag. Main thread only.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Node.h"

namespace scripts::social {

// The descendant at a path of names joined by "/", active or not; none when one is missing.
engine::Node Path(engine::Node node, std::string_view path);
// Where the rows of `list` go: its child "content", else the list itself.
engine::Node Content(engine::Node list);
// A copy of `row` (active, without click actions or data) as the last row of `list`.
engine::Node AddRow(engine::Node list, engine::Node row);
// Frees every row at once.
void ClearRows(engine::Node list);
int RowCount(engine::Node list);
// The first row, or none.
engine::Node FirstRow(engine::Node list);

// Glides the scroll view of `scroll` to vertical normalised position `to` (1 the top, 0 the
// bottom) over `time` seconds; the tween belongs to the node.
void GlideTo(engine::Node scroll, float to, float time);

// The height of the tray that fills a list of `listHeight` under its `rows` rows (with the list's
// 4-pixel padding and a gap after the last row); 0 when less than a tray's least height is left,
// as it is once the rows fill the list.
float TrayHeight(float listHeight, int rows, float rowHeight, float rowSpacing);

// Fits the tray under a list of `listHeight` that shows `rows` rows: hidden when TrayHeight leaves
// none, else as high as it gives, its label "txtEmpty" saying `emptyWord` without rows and
// `restWord` under them, and that label's picture "art" shrunk to a low tray, both centred in it
// and clear of its rim (a tray too low for the picture keeps the word alone).
void FitTray(engine::Node tray, float listHeight, int rows, float rowHeight, float rowSpacing,
             std::string_view emptyWord, std::string_view restWord);
// The same for a tray of a height worked out by the caller (0 hides it), under a list that is
// `empty` or not.
void FitTrayTo(engine::Node tray, float height, bool empty, std::string_view emptyWord,
               std::string_view restWord);

// A player's text on one line: line breaks and tabs become spaces.
std::string OneLine(std::string_view text);
// The same, with every "<" made a full-width one, for a name set into rich text.
std::string InRichText(std::string_view text);
// The length of a text in UTF-16 units, as limits on what players type are counted.
std::size_t Utf16Length(std::string_view text);

// The row's node data as a T (UniTransform::GetData), or null.
template <class T>
const T* RowData(engine::Node row);

}  // namespace scripts::social

#include "framework/ui/UniTransform.h"

namespace scripts::social {
template <class T>
const T* RowData(engine::Node row) {
    return UniTransform::GetData<T>(row);
}
}  // namespace scripts::social
