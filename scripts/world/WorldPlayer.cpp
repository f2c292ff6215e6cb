#include "world/WorldPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/UniSpine.h"
#include "framework/ui/UniTransform.h"
#include "world/grid/MapManager.h"

namespace scripts {

namespace {

// How high over the figure's feet its name stands, in world units, unless it rises over another.
constexpr float kNameHeight = 1.75f;

}  // namespace

WorldPlayer* WorldPlayer::Create(engine::Node parent, const Ref<DBUserWorld>& user) {
    engine::Node node = engine::Node::Create("player", parent);
    auto* collider = node.Add<engine::BoxCollider>();
    collider->size = {0.64f, 1.28f};
    collider->offset = {0, 0.64f};
    engine::Node roleNode = engine::Node::Create("role", node);
    (void)roleNode;
    engine::Node name = engine::Node::Create("name", node);
    // World labels measure in canvas pixels: a hundredth of a unit each.
    name.SetPosition({0, kNameHeight, 0});
    name.SetScale({0.01f, 0.01f, 1});
    auto* label = name.Add<engine::Label>();
    label->SetFontSize(28);
    label->SetAlign(engine::Align::Center);
    label->SetWrap(false);
    label->SetColor({1, 0.96f, 0.86f, 1});
    label->SetOutline({0.16f, 0.1f, 0.08f, 1}, 2);
    // A dark plate behind the name keeps it readable over any ground; it is sized to the name.
    engine::Node plate = engine::Node::Create("plate", name);
    UniTransform::SetSprite(plate, "pages/MapWorld/res/name_plate");
    if (auto* sprite = plate.Get<engine::SpriteRenderer>()) sprite->sortingOrder = -1;
    engine::Node marker = engine::Node::Create("fighting", node);
    marker.SetPosition({0, 2.15f, 0});
    UniTransform::SetSprite(marker, "pages/MapWorld/res/fighting");
    auto* player = node.Add<WorldPlayer>();
    player->Init(user);
    return player;
}

void WorldPlayer::Init(const Ref<DBUserWorld>& user) {
    engine::Node node = GetNode();
    data = user ? user : std::make_shared<DBUserWorld>();
    role = node.FindChild("role");
    node.SetPosition(glm::vec3(MapManager::GetWorldPos({data->posX, data->posY, 0}), 0));
    // The figure's rig is drawn for the map: at its own size it stands about two cells tall.
    spine = role.GetOrAdd<UniSpine>()->Load("roles", "worldPlayer1", 1, false);
    PlayIdle();
    engine::Node name = node.FindChild("name");
    UniTransform::SetText(name, fmt::format("LV.{} {}", data->level, data->nickName.str()));
    if (auto* label = name.Get<engine::Label>())
        if (engine::Node plate = name.FindChild("plate"); auto* sprite = plate.Get<engine::SpriteRenderer>())
            if (const glm::vec2 picture = sprite->WorldSize(); picture.x > 0 && picture.y > 0) {
                // In the name's own pixels: the name and a margin round it.
                const glm::vec2 size = label->PreferredSize() + glm::vec2(36, 8);
                plate.SetScale({size.x / picture.x, size.y / picture.y, 1});
            }
    SetFighting(false);
    UniTransform::SetData(node, data);
    KeepDrawOrder();
}

bool WorldPlayer::fighting() const {
    return GetNode().FindChild("fighting").ActiveSelf();
}

void WorldPlayer::SetFighting(bool value) {
    GetNode().FindChild("fighting").SetActive(value);
}

void WorldPlayer::ChangePower(int power) {
    if (data) data->power = power;
}

Cell WorldPlayer::CurrentCell() const {
    return MapManager::GetMapPos(GetNode().WorldPosition());
}

void WorldPlayer::KeepNameClear(const std::vector<engine::Rect>& covered, std::vector<engine::Rect>* taken) {
    engine::Node name = GetNode().FindChild("name");
    auto* label = name.Get<engine::Label>();
    if (!label) return;
    // The label measures in its own pixels, a hundredth of a unit each (the figure is not scaled),
    // and is centred on its node.
    const glm::vec2 own = label->PreferredSize() * glm::abs(glm::vec2(name.Scale()));
    const glm::vec2 size = own * engine::Camera::PixelsPerUnit();
    auto rectAt = [&size, &name](float height) {
        const glm::vec2 base = glm::vec2(name.Parent().WorldPosition()) + glm::vec2(0, height);
        const glm::vec2 centre = engine::Camera::WorldToCanvas(base);
        return engine::Rect{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
    };
    auto overlaps = [](const std::vector<engine::Rect>& rects, const engine::Rect& rect) {
        return std::any_of(rects.begin(), rects.end(),
                           [&rect](const engine::Rect& r) { return r.Overlaps(rect); });
    };
    float height = kNameHeight;
    if (taken) {
        constexpr int kMostLines = 3;
        for (int line = 0; line < kMostLines && overlaps(*taken, rectAt(height)); ++line)
            height += own.y * 1.1f;
        if (name.Position().y != height) name.SetPosition({0, height, 0});
    }
    const engine::Rect rect = rectAt(height);
    // Canvas positions count from its middle; a name the canvas's edge would cut waits until its
    // figure comes further in.
    constexpr float halfWidth = engine::Screen::kCanvasWidth / 2,
                    halfHeight = engine::Screen::kCanvasHeight / 2;
    const bool inside = rect.x >= -halfWidth && rect.x + rect.w <= halfWidth && rect.y >= -halfHeight &&
                        rect.y + rect.h <= halfHeight;
    const bool clear = inside && !overlaps(covered, rect);
    if (name.ActiveSelf() != clear) name.SetActive(clear);
    if (clear && taken) taken->push_back(rect);
}

void WorldPlayer::KeepDrawOrder() {
    // A lower figure is drawn in front. The order moves in steps of a quarter cell, so that a walk
    // re-sorts the layer a few times per cell rather than every frame.
    engine::Node node = GetNode();
    auto* group = node.GetOrAdd<engine::SortingGroup>();
    const int order = -static_cast<int>(std::floor(node.Position().y / (MapManager::gridHeight / 4))) * 16;
    if (group && group->Order() != order) group->SetOrder(order);
}

void WorldPlayer::PlayIdle() {
    if (spine) spine->Play(fmt::format("idle{}", direction), true);
}

void WorldPlayer::StopStep() {
    if (tween) {
        UniTweenPtr old = std::move(tween);
        tween = nullptr;
        old->Stop();
    }
}

void WorldPlayer::MoveTo(Cell end_pos, WalkDone cb) {
    // A new walk replaces the old one at once: its step must not finish and report arrival.
    StopStep();
    auto path = MapManager::FindPath(CurrentCell(), end_pos);
    if (!path || path->empty()) {
        pathes.clear();
        PlayIdle();
        if (cb) cb(true);
        return;
    }
    pathes = std::move(*path);
    walkEnd = pathes.back();
    Move(std::move(cb));
}

void WorldPlayer::Move(WalkDone cb) {
    engine::Node node = GetNode();
    if (pathes.empty()) {
        tween = nullptr;
        PlayIdle();
        if (cb) cb(true);
        return;
    }
    if (cb) cb(false);
    if (!node.Alive()) return;
    const Cell next = pathes.front();
    pathes.erase(pathes.begin());
    const glm::vec2 target = MapManager::GetWorldPos(next);
    const glm::vec2 here = node.WorldPosition();
    direction = MapManager::GetDirection(here, target);
    if (spine) spine->Play(fmt::format("run{}", direction), true);
    StopStep();
    // Positions are local to the object layer, which sits at the map's origin.
    glm::vec3 local = node.Position() + glm::vec3(target - here, 0);
    tween = UniTransform::CreateTween(node);
    tween->MoveUniformSpeed(local, moveSpeed)
        .SetEase(engine::Ease::Linear)
        .OnUpdate([this](UniTween&) { KeepDrawOrder(); })
        .OnComplete([this, cb = std::move(cb)]() mutable {
            // The finished step stays alive until this returns.
            UniTweenPtr finished = std::move(tween);
            tween = nullptr;
            Move(std::move(cb));
        })
        .Start();
}

}  // namespace scripts
