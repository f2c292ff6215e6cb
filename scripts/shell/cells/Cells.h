#pragma once
// The four shared cells that every list of rewards, props, equipment, heroes and players is drawn
// with. A cell is a component on its template's root node, which carries the quality frame
// ("imgs/common/item_box" + quality):
//   Item      "components/item/item": a prop, or a reward entry that is a prop, an equipment piece
//             or a hero; children "img", "count", "piece", and the optional marks "fristItem",
//             "hint" and "selected";
//   ItemEquip "components/itemEquip/itemEquip": an owned piece; "img", "strong", "bgStrong",
//             "stars/star1" to "star5", "hint", "selected";
//   ItemHero  "components/itemHero/itemHero": an owned hero or a bare hero template; "img",
//             "level" on its pill "levelBack", "stars/star1" to "star5", "fight", "hint", "selected";
//   ItemUser  a player's face with "level/text" and "vip/text", inside a page's own template.
// Of(node) gives the node's cell, adding it the first time; a new Item, ItemEquip or ItemHero
// hides its marks, which the pages that use them switch on. Star image n shows while n is less
// than the record's star, so the templates carry a sixth star that is always on.
//
// Drags that start on a cell without a button of its own go on to the list's scroll view: the
// first one on the cell's third, fourth or fifth ancestor for an Item, on the third for the
// others. The taps that the Show operations bind open the tooltip page (PageHint) and hold the
// record they were made for. Main thread only.

#include "engine/core/Component.h"
#include "records/Forward.h"
#include "records/Types.h"

namespace scripts {

// What the three list cells share: the marks hidden when made, and the drags passed on.
class CellBase {
public:
    static void SetFrame(engine::Node cell, int quality);
    static void Forward(engine::Node cell, int firstLevel, int lastLevel, unsigned hook,
                        engine::PointerEvent& e);
};

class Item : public engine::Copyable<Item> {
public:
    Item();
    static Item* Of(engine::Node cell);
    // A prop of the bag: as Show(propData, count).
    void Show(const Ref<DBUserProp>& data);
    // A prop and a count ("x" + count, hidden at 0); the piece mark for a piece. A tap shows the
    // prop's tooltip.
    void Show(const Ref<DBProp>& data, int count);
    // A reward entry: a prop with the larger of its counts shown (maxCount when above 0), an
    // equipment piece in the entry's own quality, or a hero's face; a hero piece and a hero are
    // mirrored. The first-clear mark shows with `fristItems`. A tap shows the entry's tooltip.
    void Show(const Ref<DBItem>& data, bool fristItems);
    // Draws the count at `size`, or at the largest smaller size at which its text, outline and
    // all, stays within its label, which spans the frame's well. Show fits it at the template's
    // size; a page that draws its cells scaled down may ask for a larger one.
    void FitCount(int size);
    int CountSize() const { return countSize_; }

    void OnBeginDrag(engine::PointerEvent& e) override;
    void OnDrag(engine::PointerEvent& e) override;
    void OnEndDrag(engine::PointerEvent& e) override;
    const char* TypeName() const override { return "Item"; }

private:
    int countSize_{0};  // the count's type size in the cell's template
};

class ItemEquip : public engine::Copyable<ItemEquip> {
public:
    ItemEquip();
    static ItemEquip* Of(engine::Node cell);
    // Frame by the piece's quality, its picture, "+" + strong (with its background) above 0, and
    // its stars.
    void Show(const Ref<DBUserEquip>& data);

    void OnBeginDrag(engine::PointerEvent& e) override;
    void OnDrag(engine::PointerEvent& e) override;
    void OnEndDrag(engine::PointerEvent& e) override;
    const char* TypeName() const override { return "ItemEquip"; }
};

class ItemHero : public engine::Copyable<ItemHero> {
public:
    ItemHero();
    static ItemHero* Of(engine::Node cell);
    // Frame by the hero's quality, its face, "lv." + level and its stars; the hero becomes the
    // cell's data.
    void Show(const Ref<DBUserHero>& data);
    // A hero template: frame and face, no level and no stars; the role becomes the cell's data.
    void Show(const Ref<DBRole>& data);

    void OnBeginDrag(engine::PointerEvent& e) override;
    void OnDrag(engine::PointerEvent& e) override;
    void OnEndDrag(engine::PointerEvent& e) override;
    const char* TypeName() const override { return "ItemHero"; }
};

class ItemUser : public engine::Copyable<ItemUser> {
public:
    static ItemUser* Of(engine::Node cell);
    // The face "imgs/face/face" + face on the cell's own image, the level, and the VIP level in
    // the digits of "imgs/common/VIPNumber".
    void Show(const Ref<DBUser>& user);
    const char* TypeName() const override { return "ItemUser"; }
};

}  // namespace scripts
