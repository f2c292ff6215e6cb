/*
 * Fills template nodes from records. A caller gets the component on a node through Of, which adds
 * it when needed, then calls Show to write a record into the node's named children. Cells can be
 * reused: Show also resets what an earlier record may have left, such as mirroring or hidden
 * parts, while a null record leaves the cell as it was. Item, ItemEquip and ItemHero also ask for
 * the drag hooks and pass those events up through CellBase::Forward; ItemUser has neither drags
 * nor marks.
 */
#include "shell/cells/Cells.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/NodeAt.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/popups/PageHint.h"

namespace scripts {

namespace {

// Takes a path of several names, such as "level/text", where the FindChild calls here take a
// single name.
engine::Node Child(engine::Node node, std::string_view path) {
    return NodeAt(node, path);
}

// A mark that the template lacks is skipped.
void Hide(engine::Node cell, std::initializer_list<const char*> marks) {
    for (const char* mark : marks)
        if (engine::Node n = cell.FindChild(mark)) n.SetActive(false);
}

// With star 3, star1 and star2 light up and join the star that is always on, making three. The
// parent is switched on again because a bare role shown earlier in the same cell hides it.
void ShowStars(engine::Node cell, int star) {
    engine::Node stars = cell.FindChild("stars");
    stars.SetActive(true);
    for (int n = 1; n <= 5; ++n) Child(stars, "star" + std::to_string(n)).SetActive(n < star);
}

constexpr unsigned kDrags = engine::hook::BeginDrag | engine::hook::Drag | engine::hook::EndDrag;

}  // namespace

// The quality goes into the image name unchecked, so each value in the records needs its own box
// image.
void CellBase::SetFrame(engine::Node cell, int quality) {
    UniTransform::SetImage(cell, "imgs/common/item_box" + std::to_string(quality));
}

// Climbs from the cell, the parent being level 1, and gives the event to the first scroll view
// between firstLevel and lastLevel. Nothing is remembered between calls: begin, drag and end each
// repeat the climb, so they reach the same view only if they pass the same levels and the
// hierarchy stays put. Without a view in that range the event is dropped.
void CellBase::Forward(engine::Node cell, int firstLevel, int lastLevel, unsigned hook,
                       engine::PointerEvent& e) {
    // A cell with a button already hands its drags to the nearest scroll view.
    if (cell.Get<UniButton>()) return;
    engine::Node at = cell;
    for (int level = 1; level <= lastLevel && at; ++level) {
        at = at.Parent();
        if (level < firstLevel) continue;
        if (auto* view = at.Get<engine::ScrollView>()) {
            // `hook` carries a single bit here, unlike the kDrags mask, so one of the three calls
            // runs.
            if (hook == engine::hook::BeginDrag) view->OnBeginDrag(e);
            if (hook == engine::hook::Drag) view->OnDrag(e);
            if (hook == engine::hook::EndDrag) view->OnEndDrag(e);
            return;
        }
    }
}

// ----- Item -------------------------------------------------------------------------------------

Item::Item() {
    Want(kDrags);
}

// An existing cell is returned untouched, so marks a page has switched on survive a second call.
Item* Item::Of(engine::Node cell) {
    if (Item* item = cell.Get<Item>()) return item;
    Hide(cell, {"hint", "selected", "fristItem"});
    Item* item = cell.Add<Item>();
    // Read before Show can shrink the label, so that every later fit starts from the template's
    // size and not from an already reduced one. Without a count label it stays 0, and FitCount
    // then does nothing.
    if (auto* count = cell.FindChild("count").Get<engine::Label>()) item->countSize_ = count->FontSize();
    return item;
}

// Measures the text at `size`, scales the size by room over width, then steps down until it fits.
// With size 20, room 60 and a width of 80, the first guess is 15; if that still measures over 60,
// 14 is tried, and so on, but never below 1.
void Item::FitCount(int size) {
    auto* count = GetNode().FindChild("count").Get<engine::Label>();
    if (!count || size < 1) return;
    engine::Node box = count->GetNode();
    // The outline is drawn on both sides of the text, hence twice its width.
    const float room = (box.HasRect() ? box.RectSize().x : 0) - 2 * count->OutlineWidth();
    // Measuring also sets the font size, so the last call decides what is drawn. In the final loop
    // it must therefore stand before the px > 1 test, or a guess of 1 would never be applied.
    auto widthAt = [count](int px) {
        count->SetFontSize(px);
        float w = 0;
        for (const engine::TextLine& line : count->Lines()) w = std::max(w, line.width);
        return w;
    };
    const float wide = widthAt(size);
    if (room <= 0 || wide <= room) return;
    // Advances grow about in step with the size; the loop takes off what rounding leaves over.
    int px = std::clamp(static_cast<int>(std::floor(static_cast<float>(size) * room / wide)), 1, size);
    while (widthAt(px) > room && px > 1) --px;
}

// A missing propData is caught by the null check of the overload called.
void Item::Show(const Ref<DBUserProp>& data) {
    if (!data) return;
    Show(data->propData, data->count);
}

void Item::Show(const Ref<DBProp>& data, int count) {
    if (!data) return;
    engine::Node cell = GetNode();
    CellBase::SetFrame(cell, data->quality);
    engine::Node img = cell.FindChild("img");
    UniTransform::SetImage(img, "imgs/" + data->img.str());
    // Undoes the mirroring that a hero or hero piece may have left on this cell.
    UniTransform::SetScaleX(img, 1);
    engine::Node countNode = cell.FindChild("count");
    UniTransform::SetText(countNode, "x" + std::to_string(count));
    countNode.SetActive(count > 0);
    // Has to follow SetText, since the fit measures the label's current lines.
    FitCount(countSize_);
    cell.FindChild("piece").SetActive(data->piece == 1);
    UniTransform::AddClick(
        cell,
        [data, count](const TouchEvent& e) {
            // The tooltip gets a temporary record holding just the prop and count captured when
            // the cell was drawn.
            auto prop = std::make_shared<DBUserProp>();
            prop->propData = data;
            prop->count = count;
            if (PageHint* hint = PageHint::Open())
                hint->Beside(e.sender)->ShowItem(prop, glm::vec3(e.position.x, e.position.y, 0));
        },
        true);
}

// The three cases are tested in turn, not as alternatives, so a later match draws over an earlier
// one. Each needs a positive id and its linked record; if none matches, the frame and picture stay
// as they were, but the tap is still bound.
void Item::Show(const Ref<DBItem>& data, bool fristItems) {
    if (!data) return;
    engine::Node cell = GetNode();
    if (engine::Node mark = cell.FindChild("fristItem")) mark.SetActive(fristItems);
    engine::Node img = cell.FindChild("img");
    engine::Node count = cell.FindChild("count");
    engine::Node piece = cell.FindChild("piece");
    UniTransform::SetScaleX(img, 1);
    if (data->propId > 0 && data->propData) {
        const DBProp& prop = *data->propData;
        CellBase::SetFrame(cell, prop.quality);
        UniTransform::SetImage(img, "imgs/" + prop.img.str());
        UniTransform::SetText(count,
                              "x" + std::to_string(data->maxCount > 0 ? data->maxCount : data->minCount));
        // Counts of 0 and 5 show "x5", 10 and 5 show "x10"; two zeros hide the label.
        count.SetActive(data->maxCount > 0 || data->minCount > 0);
        FitCount(countSize_);
        piece.SetActive(prop.piece == 1);
        if (prop.kind == static_cast<int>(ItemKind::武将碎片)) UniTransform::SetScaleX(img, -1);
    }
    if (data->equipId > 0 && data->equipData) {
        CellBase::SetFrame(cell, data->quality);
        UniTransform::SetImage(img, "imgs/" + data->equipData->img.str());
        // Hidden explicitly, as a previous record may have left both showing.
        count.SetActive(false);
        piece.SetActive(false);
    }
    if (data->roleId > 0 && data->roleData) {
        CellBase::SetFrame(cell, data->roleData->quality);
        UniTransform::SetImage(img, "imgs/face/" + data->roleData->fileName.str());
        count.SetActive(false);
        piece.SetActive(false);
        UniTransform::SetScaleX(img, -1);
    }
    UniTransform::AddClick(
        cell,
        [data](const TouchEvent& e) {
            if (PageHint* hint = PageHint::Open()) hint->Beside(e.sender)->ShowItem(data, e.position);
        },
        true);
}

// Levels 3 to 5 skip the parent and grandparent. All three handlers must pass the same range, or
// one drag could be split between views.
void Item::OnBeginDrag(engine::PointerEvent& e) {
    CellBase::Forward(GetNode(), 3, 5, engine::hook::BeginDrag, e);
}
void Item::OnDrag(engine::PointerEvent& e) {
    CellBase::Forward(GetNode(), 3, 5, engine::hook::Drag, e);
}
void Item::OnEndDrag(engine::PointerEvent& e) {
    CellBase::Forward(GetNode(), 3, 5, engine::hook::EndDrag, e);
}

// ----- ItemEquip --------------------------------------------------------------------------------

ItemEquip::ItemEquip() {
    Want(kDrags);
}

ItemEquip* ItemEquip::Of(engine::Node cell) {
    if (ItemEquip* item = cell.Get<ItemEquip>()) return item;
    Hide(cell, {"hint", "selected"});
    return cell.Add<ItemEquip>();
}

// Without equipData the old picture stays, while frame, strength and stars are still updated. No
// tap is bound here.
void ItemEquip::Show(const Ref<DBUserEquip>& data) {
    if (!data) return;
    engine::Node cell = GetNode();
    CellBase::SetFrame(cell, data->quality);
    if (data->equipData) UniTransform::SetImage(cell.FindChild("img"), "imgs/" + data->equipData->img.str());
    engine::Node strong = cell.FindChild("strong");
    UniTransform::SetText(strong, "+" + std::to_string(data->strong));
    strong.SetActive(data->strong > 0);
    cell.FindChild("bgStrong").SetActive(data->strong > 0);
    ShowStars(cell, data->star);
}

// Equal bounds test the third ancestor alone.
void ItemEquip::OnBeginDrag(engine::PointerEvent& e) {
    CellBase::Forward(GetNode(), 3, 3, engine::hook::BeginDrag, e);
}
void ItemEquip::OnDrag(engine::PointerEvent& e) {
    CellBase::Forward(GetNode(), 3, 3, engine::hook::Drag, e);
}
void ItemEquip::OnEndDrag(engine::PointerEvent& e) {
    CellBase::Forward(GetNode(), 3, 3, engine::hook::EndDrag, e);
}

// ----- ItemHero ---------------------------------------------------------------------------------

ItemHero::ItemHero() {
    Want(kDrags);
}

ItemHero* ItemHero::Of(engine::Node cell) {
    if (ItemHero* item = cell.Get<ItemHero>()) return item;
    Hide(cell, {"fight", "hint", "selected"});
    return cell.Add<ItemHero>();
}

// Without roleData the frame and face stay as they were; level, stars and data still change.
void ItemHero::Show(const Ref<DBUserHero>& data) {
    if (!data) return;
    engine::Node cell = GetNode();
    if (data->roleData) {
        CellBase::SetFrame(cell, data->roleData->quality);
        UniTransform::SetImage(cell.FindChild("img"), "imgs/face/" + data->roleData->fileName.str());
    }
    engine::Node level = cell.FindChild("level");
    // Switched on again because the DBRole overload hides the level and its pill.
    level.SetActive(true);
    cell.FindChild("levelBack").SetActive(true);
    UniTransform::SetText(level, "lv." + std::to_string(data->level));
    ShowStars(cell, data->star);
    UniTransform::SetData(cell, data);
}

void ItemHero::Show(const Ref<DBRole>& data) {
    if (!data) return;
    engine::Node cell = GetNode();
    CellBase::SetFrame(cell, data->quality);
    UniTransform::SetImage(cell.FindChild("img"), "imgs/face/" + data->fileName.str());
    cell.FindChild("level").SetActive(false);
    cell.FindChild("levelBack").SetActive(false);
    cell.FindChild("stars").SetActive(false);
    // The other overload stores a DBUserHero, so code reading the cell's data must allow for
    // either type.
    UniTransform::SetData(cell, data);
}

void ItemHero::OnBeginDrag(engine::PointerEvent& e) {
    CellBase::Forward(GetNode(), 3, 3, engine::hook::BeginDrag, e);
}
void ItemHero::OnDrag(engine::PointerEvent& e) {
    CellBase::Forward(GetNode(), 3, 3, engine::hook::Drag, e);
}
void ItemHero::OnEndDrag(engine::PointerEvent& e) {
    CellBase::Forward(GetNode(), 3, 3, engine::hook::EndDrag, e);
}

// ----- ItemUser ---------------------------------------------------------------------------------

ItemUser* ItemUser::Of(engine::Node cell) {
    return cell.GetOrAdd<ItemUser>();
}

void ItemUser::Show(const Ref<DBUser>& user) {
    if (!user) return;
    engine::Node cell = GetNode();
    UniTransform::SetText(Child(cell, "level/text"), std::to_string(user->level));
    UniTransform::SetImgText(Child(cell, "vip/text"), "imgs/common/VIPNumber", user->vip);
    // The root image is the face itself, so this cell draws no quality frame.
    UniTransform::SetImage(cell, "imgs/face/face" + std::to_string(user->face));
}

}  // namespace scripts
