/*
 * Works out each plate's x afresh from its resting place whenever the content's x changes.
 * LateUpdate spots the change, Place gathers the spans in world units, and TagSlide decides the
 * shift, which Place converts back to the plate's own units. Starting from restX each time keeps
 * slides from adding up.
 */
#include "shell/city/CityTags.h"

#include <algorithm>

namespace scripts {

// For a plate 0 to 100 in a room from 20, the slide is 20. Over a building 10 to 60 the plate's
// middle, 50, may move by 10 at most, so the result is 10.
float TagSlide(TagSpan tag, TagSpan building, TagSpan room, TagSpan screen) {
    const float width = tag.right - tag.left;
    if (room.right - room.left < width) return 0;
    float slide = 0;
    if (tag.left < room.left)
        slide = room.left - tag.left;
    else if (tag.right > room.right)
        slide = room.right - tag.right;
    const float centre = (tag.left + tag.right) / 2;
    // std::clamp needs ordered bounds, so an inverted building span is left out.
    if (building.right >= building.left)
        slide = std::clamp(slide, building.left - centre, building.right - centre);
    // A plate still out of sight stays there until it can come in whole, rather than ride the
    // edge of a building that is only beginning to show.
    const bool whole = tag.left + slide >= room.left && tag.right + slide <= room.right;
    const bool unseen = tag.right <= screen.left || tag.left >= screen.right;
    return whole || !unseen ? slide : 0;
}

CityTags::CityTags() {
    Want(engine::hook::LateUpdate);
}

void CityTags::Remap(const engine::NodeMap& map) {
    content = map(content);
    view = map(view);
    side = map(side);
    for (Plate& p : plates) {
        p.tag = map(p.tag);
        p.building = map(p.building);
    }
}

void CityTags::LateUpdate(float) {
    if (!content.Alive()) return;
    const float x = content.Position().x;
    // `placed_` lets the first frame through even when x equals the initial 0. Other changes, such
    // as the side buttons appearing, need a direct call to Place.
    if (placed_ && x == lastX_) return;
    lastX_ = x;
    placed_ = true;
    Place();
}

void CityTags::Place() {
    if (!view.Alive()) return;
    const engine::Rect screen = view.WorldBox();
    const bool hasSide = side.Alive() && side.ActiveInHierarchy();
    const engine::Rect column = hasSide ? side.WorldBox() : engine::Rect{};
    for (Plate& p : plates) {
        if (!p.tag.Alive() || !p.building.Alive()) continue;
        glm::vec3 at = p.tag.Position();
        const engine::Rect box = p.tag.WorldBox();
        const float localWidth = p.tag.RectSize().x;
        // Guards the division below and skips plates without a width.
        if (box.w <= 0 || localWidth <= 0) continue;
        // World units to the plate's own: the same factor for its position and its size.
        const float perWorld = localWidth / box.w;
        // Takes the present slide off again to find the resting span. With perWorld 2, restX 100
        // and a position of 130, the plate has moved 15 world units, so a box at 215 rests at 200.
        const float shifted = (at.x - p.restX) / perWorld;
        const TagSpan rest{box.x - shifted, box.x - shifted + box.w};
        const engine::Rect house = p.building.WorldBox();
        TagSpan room{screen.x + margin / perWorld, screen.x + screen.w - margin / perWorld};
        // The side buttons narrow the room just for plates that overlap them in height.
        const bool besideColumn = hasSide && box.y < column.y + column.h && column.y < box.y + box.h;
        if (besideColumn) room.right = std::min(room.right, column.x - margin / perWorld);
        const float slide =
            TagSlide(rest, {house.x, house.x + house.w}, room, {screen.x, screen.x + screen.w});
        const float want = p.restX + slide * perWorld;
        if (want != at.x) {
            at.x = want;
            p.tag.SetPosition(at);
        }
    }
}

}  // namespace scripts
