#include "shell/popups/PageHint.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Layout.h"
#include "framework/UniHelper.h"
#include "framework/ui/NodeAt.h"
#include "framework/ui/UniTransform.h"
#include "records/Enums.h"
#include "records/Records.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"

namespace scripts {

namespace {

// How far a box reaches past the tap, away from the middle of the screen.
constexpr float kOverhang = 60.f;
// Room between a box and its cell, and between a box and the screen's edge.
constexpr float kGap = 4.f;
constexpr float kEdge = 20.f;
// Half the side of the square that stands for a cell nobody named: a shared cell's size.
constexpr float kCellHalf = 56.f;

// The cell's rectangle in canvas coordinates; without a live cell, the square around the tap.
engine::Rect CellRect(engine::Node cell, glm::vec3 tap) {
    if (!cell.Alive() || !cell.HasRect())
        return {tap.x - kCellHalf, tap.y - kCellHalf, 2 * kCellHalf, 2 * kCellHalf};
    const engine::Rect box = cell.WorldBox();
    const glm::vec2 origin = Manager::Canvas().WorldPosition();
    return {box.x - origin.x, box.y - origin.y, box.w, box.h};
}

engine::Node Child(engine::Node node, std::string_view path) {
    return NodeAt(node, path);
}

// Lays out the box again, so that its size follows the text just set.
void Rebuild(engine::Node group) {
    if (engine::World* world = engine::World::Current()) world->RunLayout();
    group.MarkChanged();
}

}  // namespace

PageHint* PageHint::Open() {
    Register<PageHint>();
    for (engine::Node node : Manager::Canvas().Children())
        if (node.Name() == "PageHint" && node.ActiveSelf())
            if (auto* page = node.Get<PageHint>(); page && !page->Closing()) return page;
    return UniPage::Show("PageHint", true).Get<PageHint>();
}

void PageHint::Created() {
    // The whole page catches the tap that closes it.
    auto* catcher = GetNode().GetOrAdd<engine::Image>();
    catcher->SetColor({0, 0, 0, 0});
}

void PageHint::Start() {
    BindClose();
    Show();
}

void PageHint::BindClose() {
    UniTransform::AddClick(
        GetNode(), [this](const TouchEvent&) { Close(); }, false);
}

void PageHint::Close() {
    if (closing_) return;
    closing_ = true;
    Free(0.3f, 0);
}

PageHint* PageHint::Beside(engine::Node cell) {
    cell_ = cell;
    return this;
}

void PageHint::SetPos(glm::vec3 position, engine::Node group) {
    const float H = UniHelper::GetScreenHeight();
    const float W = UniHelper::GetScreenWidth();
    const glm::vec2 size = group.RectSize();
    const engine::Rect cell = CellRect(cell_, position);
    const float top = cell.y + cell.h, bottom = cell.y;
    // Above or below, the box reaches from just beyond the tap towards the middle of the screen,
    // so that it leaves uncovered what stands beside the tapped cell on the near side, such as a
    // panel's title.
    const float reach = std::max(0.f, size.x / 2 - kOverhang);
    float x = position.x < 0 ? position.x + reach : position.x - reach;
    float y;
    if (top + kGap + size.y <= H / 2 - kEdge) {
        y = top + kGap + size.y;
    } else if (bottom - kGap - size.y >= kEdge - H / 2) {
        y = bottom - kGap;
    } else {
        // Too tall for either: beside the cell, on the side with more room, level with its middle.
        const float right = W / 2 - (cell.x + cell.w), left = cell.x + W / 2;
        x = right >= left ? cell.x + cell.w + kGap + size.x / 2 : cell.x - kGap - size.x / 2;
        y = cell.y + cell.h / 2 + size.y / 2;
    }
    y = std::clamp(y, std::min(kEdge - H / 2 + size.y, H / 2 - kEdge), H / 2 - kEdge);
    x = std::clamp(x, std::min(kEdge - W / 2 + size.x / 2, 0.f), std::max(W / 2 - kEdge - size.x / 2, 0.f));
    UniTransform::SetX(group, x);
    UniTransform::SetY(group, y);
}

void PageHint::FillEquip(engine::Node group, const Ref<DBUserEquip>& equip, bool showButton,
                         const Refs<DBUserEquip>& bodyEquips) {
    group.SetActive(true);
    if (auto& fill = Manager::GetHooks().equipInfo) {
        fill(group, equip, showButton, bodyEquips);
        return;
    }
    if (!equip) return;
    ItemEquip::Of(Child(group, "info/item"))->Show(equip);
    const Ref<DBEquip>& data = equip->equipData;
    UniTransform::SetText(Child(group, "info/txt_name"), data ? data->name.str() : "");
    UniTransform::SetText(Child(group, "txt_desc"), data ? data->des.str() : "");
    Rebuild(group);
}

void PageHint::ShowEquip(const Ref<DBUserEquip>& equip, glm::vec3 position, bool showButton,
                         const Ref<DBUserEquip>& compareEquip, const Refs<DBUserEquip>& bodyEquips) {
    FillEquip(_groupEquip, equip, showButton, bodyEquips);
    SetPos(position, _groupEquip);
    if (compareEquip) {
        engine::Node copy = UniTransform::Instantiate(_groupEquip);
        UniTransform::AddChild(GetNode(), copy);
        copy.SetName("groupEquipCompare");
        Child(copy, "info/txt_curr").SetActive(true);
        copy.SetPosition(_groupEquip.Position());
        // The worn piece stands 340 to the left, unless the tapped cell lies there: then to the right.
        const engine::Rect cell = CellRect(cell_, position);
        const float left = UniTransform::GetX(_groupEquip) - 340, half = _groupEquip.RectSize().x / 2;
        const float top = UniTransform::GetY(_groupEquip), bottom = top - _groupEquip.RectSize().y;
        const bool covers =
            left - half < cell.x + cell.w && cell.x < left + half && bottom < cell.y + cell.h && cell.y < top;
        UniTransform::AddX(copy, covers ? 340 : -340);
        FillEquip(copy, compareEquip, false, bodyEquips);
    }
    BindClose();
}

void PageHint::ShowHero(const Ref<DBUserHero>& hero, glm::vec3 position) {
    _groupHero.SetActive(true);
    ItemHero::Of(Child(_groupHero, "info/item_hero"))->Show(hero);
    const Ref<DBRole>& role = hero ? hero->roleData : nullptr;
    UniTransform::SetText(Child(_groupHero, "info/txt_name"), role ? role->name.str() : "");
    UniTransform::SetText(Child(_groupHero, "txt_desc"), role ? role->des.str() : "");
    Rebuild(_groupHero);
    SetPos(position, _groupHero);
}

void PageHint::FillItemTexts(std::string_view name, std::string_view kind, std::string_view des) {
    UniTransform::SetText(Child(_group_item, "info/txt_name"), name);
    UniTransform::SetText(Child(_group_item, "info/txt_kind"), kind);
    UniTransform::SetText(Child(_group_item, "txt_desc"), des);
}

void PageHint::ShowItem(const Ref<DBItem>& item, glm::vec3 position) {
    if (!item) return;
    _group_item.SetActive(true);
    Item::Of(Child(_group_item, "info/item"))->Show(item, false);
    if (item->propId > 0 && item->propData)
        FillItemTexts(item->propData->name, EnumLabel<ItemKind>(item->propData->kind), item->propData->des);
    if (item->equipId > 0 && item->equipData)
        FillItemTexts(item->equipData->name, "装备", item->equipData->des);
    if (item->roleId > 0 && item->roleData) FillItemTexts(item->roleData->name, "武将", item->roleData->des);
    Rebuild(_group_item);
    SetPos(position, _group_item);
}

void PageHint::ShowItem(const Ref<DBUserProp>& item, glm::vec3 position) {
    if (!item || !item->propData) return;
    _group_item.SetActive(true);
    Item::Of(Child(_group_item, "info/item"))->Show(item);
    const DBProp& prop = *item->propData;
    FillItemTexts(prop.name, EnumLabel<ItemKind>(prop.kind), prop.des);
    Rebuild(_group_item);
    SetPos({position.x, position.y, 0}, _group_item);
}

void PageHint::ShowHintText(const std::string& text, glm::vec3 position) {
    _group_hint.SetActive(true);
    UniTransform::SetText(Child(_group_hint, "txt"), text);
    Rebuild(_group_hint);
    SetPos(position, _group_hint);
}

}  // namespace scripts
