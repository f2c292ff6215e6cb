#include "world/MapWorld.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include <glm/common.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "framework/assets/UniAsset.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniSpine.h"
#include "framework/ui/UniTransform.h"
#include "records/Enums.h"
#include "shell/Config.h"
#include "shell/connections/WorldSocket.h"
#include "world/SceneWorld.h"
#include "world/WorldPlayer.h"
#include "world/WorldScene.h"
#include "world/grid/MapManager.h"

namespace scripts {

namespace {

std::int64_t WallMillis() {
    engine::Engine* e = engine::Engine::Current();
    return e ? static_cast<std::int64_t>(e->Realtime() * 1000.0) : 0;
}

const Ref<Element>* ElementOf(engine::Node node) {
    return UniTransform::GetData<Ref<Element>>(node);
}

// Where the camera may look to show `at`: as near as the view can come to it with the whole
// canvas still over the map, so that nothing beyond the map's edge comes into view.
glm::vec2 OnTheMap(glm::vec2 at) {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return at;
    const glm::vec2 half{cam->halfHeight * engine::Screen::kCanvasWidth / engine::Screen::kCanvasHeight,
                         cam->halfHeight};
    // The south-west corner of cell (0, 0) and the map's half extent round it.
    const glm::vec2 middle =
        MapManager::GetWorldPos({0, 0, 0}) - glm::vec2(MapManager::gridWidth, MapManager::gridHeight) / 2.f;
    const glm::vec2 extent{static_cast<float>(MapManager::col) / 2 * MapManager::gridWidth,
                           static_cast<float>(MapManager::row) / 2 * MapManager::gridHeight};
    const glm::vec2 reach = glm::max(extent - half, glm::vec2(0));
    return glm::clamp(at, middle - reach, middle + reach);
}

void SendMove(int id, Cell cell) {
    MsgWorldUserMove move;
    move.userId = id;
    move.x = cell.x;
    move.y = cell.y;
    // No reply handler: the server answers every move once, and nothing waits for it.
    WorldSocket::Send(move);
}

}  // namespace

MapWorld::MapWorld() {
    Want(engine::hook::Update);
}

bool MapWorld::SafeName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

void MapWorld::Enter(const MsgWorldUserEnter& result) {
    GetNode().SetName("MapWorld");
    map = MapManager::Root();
    objLayer = map.FindChild("对象层");
    // A fresh table: the cells of the elements of an earlier entry are free again.
    MapManager::Init(map);
    for (engine::Node n : elementNodes) UniTransform::Free(n, 0.3f);
    elementNodes.clear();
    for (WorldPlayer* p : players)
        if (p) UniTransform::Free(p->GetNode(), 0.3f);
    players.clear();
    me = nullptr;
    const auto started = std::chrono::steady_clock::now();
    for (const auto& el : result.elements) CreateElement(el);
    UniHelper::log(fmt::format("加载用时 {}", std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::steady_clock::now() - started)
                                                  .count()));
    for (const auto& user : result.users) AddPlayer(user);
}

WorldPlayer* MapWorld::AddPlayer(const Ref<DBUserWorld>& user) {
    if (!user) return nullptr;
    // A second figure for the same player would walk beside the first: the new one replaces it.
    if (WorldPlayer* old = FindPlayer(user->id)) RemovePlayer(old);
    WorldPlayer* player = WorldPlayer::Create(objLayer, user);
    players.push_back(player);
    if (user->userId == Config::Get().me->id) {
        if (engine::Camera* cam = engine::Camera::Main())
            cam->GetNode().SetPosition(glm::vec3(OnTheMap(player->GetNode().WorldPosition()), -1));
        me = player;
        if (SceneWorld::instance) SceneWorld::instance->ShowMyPos();
    }
    return player;
}

void MapWorld::RemovePlayer(WorldPlayer* player) {
    players.erase(std::remove(players.begin(), players.end(), player), players.end());
    if (me == player) me = nullptr;
    engine::Node node = player->GetNode();
    // The figure leaves the tap checks and the lists at once; only its fade remains.
    node.SetName("leaving");
    if (auto* c = node.Get<engine::BoxCollider>()) c->SetEnabled(false);
    UniTransform::Free(node, 0.3f);
}

WorldPlayer* MapWorld::FindPlayer(int id) const {
    for (WorldPlayer* p : players)
        if (p && p->data && p->data->id == id) return p;
    return nullptr;
}

engine::Node MapWorld::CreateElement(const Ref<Element>& el) {
    if (!el || el->kind == static_cast<int>(ElementKind::none)) return {};
    engine::Node node = engine::Node::Create("element", objLayer);
    node.SetPosition(glm::vec3(MapManager::GetWorldPos({el->x, el->y, 0}), 0));
    elementNodes.push_back(node);
    MapManager::SetObstruct(Cell{el->x, el->y, 0}, true);
    UniTransform::SetData(node, el);
    const std::string file = el->fileName.str();
    const float w = MapManager::gridWidth, h = MapManager::gridHeight;
    switch (static_cast<ElementKind>(el->kind)) {
        case ElementKind::事件奖励: {
            node.SetName("reward");
            if (SafeName(file))
                UniTransform::SetSprite(node, "pages/MapWorld/res/" + file);
            else
                UniHelper::error("图片未找到", file);
            // The picture is drawn at twice a cell's size, so that the event's card shows it sharp,
            // and halved with the node on the map; the box, a cell, is halved with it.
            node.SetScale({0.5f, 0.5f, 1});
            auto* c = node.Add<engine::BoxCollider>();
            c->size = {2 * w, 2 * h};
            UniTransform::SetZIndex(node);
            break;
        }
        case ElementKind::怪物: {
            node.SetName("monster");
            // The picture is drawn at twice its size and halved with the node, mirrored at random;
            // the box is halved with it. The picture lies on a child, so that a monster is told
            // from a boss by its parts as well as by its element.
            UniTransform::SetSprite(engine::Node::Create("body", node), "pages/MapWorld/res/monster");
            const float mirror = UniHelper::Random(2, 0) == 0 ? -0.5f : 0.5f;
            node.SetScale({mirror, 0.5f, 1});
            auto* c = node.Add<engine::BoxCollider>();
            c->size = {w, 3.5f * h};
            UniTransform::SetZIndex(node);
            break;
        }
        case ElementKind::boss: {
            node.SetName("monster");
            if (SafeName(file)) {
                auto* spine = node.GetOrAdd<UniSpine>()->Load("roles", file, 0.7f, false);
                spine->Play("loading", true);
                spine->SetLeft(UniHelper::Random(2, 0) == 0);
            } else {
                UniHelper::error("骨骼未找到", file);
            }
            auto* c = node.Add<engine::BoxCollider>();
            c->size = {3 * w, 3 * h};
            c->offset = {0, 1.5f * h};
            UniTransform::SetZIndex(node);
            break;
        }
        default:
            break;
    }
    return node;
}

void MapWorld::OnElementCreate(const MsgWorldElementCreate& msg) {
    if (!msg.element) return;
    UniHelper::log(fmt::format("地图元素创建 {} {}", EnumName(static_cast<ElementKind>(msg.element->kind)),
                               msg.element->id));
    CreateElement(msg.element);
}

void MapWorld::OnElementFree(const MsgWorldElementFree& msg) {
    UniHelper::log(fmt::format("地图元素释放 {}", msg.id));
    auto it = std::find_if(elementNodes.begin(), elementNodes.end(), [&](engine::Node n) {
        const Ref<Element>* el = ElementOf(n);
        return el && *el && (*el)->id == msg.id;
    });
    if (it == elementNodes.end()) return;
    engine::Node node = *it;
    const Element& el = **ElementOf(node);
    const Cell cell{el.x, el.y, 0};
    switch (static_cast<ElementKind>(el.kind)) {
        case ElementKind::事件奖励:
            MapManager::SetObstruct(cell, false);
            elementNodes.erase(it);
            UniTransform::Free(node, 0.3f);
            break;
        case ElementKind::boss:
            if (auto* spine = node.Get<UniSpine>()) spine->Play("die", false);
            [[fallthrough]];
        case ElementKind::怪物:
            MapManager::SetObstruct(cell, false);
            After(2.0f, [this, node] {
                elementNodes.erase(std::remove(elementNodes.begin(), elementNodes.end(), node),
                                   elementNodes.end());
                UniTransform::Free(node, 0.3f);
            });
            break;
        default:
            break;
    }
}

void MapWorld::OnUserEnter(const MsgWorldUserEnter& msg) {
    if (!msg.user) return;
    UniHelper::log("玩家进入" + msg.user->nickName.str());
    AddPlayer(msg.user);
}

void MapWorld::OnUserQuit(const MsgWorldUserQuit& msg) {
    WorldPlayer* p = FindPlayer(msg.userId);
    if (!p) return;
    UniHelper::log(fmt::format("玩家退出{}", msg.userId));
    RemovePlayer(p);
}

void MapWorld::OnUserMove(const MsgWorldUserMove& msg) {
    UniHelper::log(fmt::format("玩家移动{}", msg.userId));
    WorldPlayer* p = FindPlayer(msg.userId);
    if (!p) return;
    // The own move comes back as well: the socket matches a walker's move push with the own
    // request, and its answer then arrives as a push. Walking again to where the figure already
    // goes would drop the walk's callback, and with it the dialog the walk was for.
    const Cell to{msg.x, msg.y, 0};
    if (p == me && p->Destination() == to) return;
    p->MoveTo(to, nullptr);
}

void MapWorld::OnUserFightState(const MsgWorldUserFightState& msg) {
    if (WorldPlayer* p = FindPlayer(msg.userId)) p->SetFighting(msg.value);
}

void MapWorld::MoveToTargetAround(engine::Node target, std::function<void()> cb) {
    if (!me) return;
    std::optional<Cell> cell = MapManager::GetAroundPos(me->GetNode(), target);
    if (!cell) {
        // Nowhere to stand beside it: no walk and no move report, the dialog opens at once.
        if (cb) cb();
        return;
    }
    SendMove(me->data->id, *cell);
    me->MoveTo(*cell, [cb = std::move(cb)](bool over) {
        if (SceneWorld::instance) SceneWorld::instance->ShowMyPos();
        PageServices::PlaySound("move");
        if (over && cb) cb();
    });
}

void MapWorld::ShowClickPointer(Cell pos) {
    engine::Node pointer = engine::Node::Create("pointer", map);
    pointer.SetPosition(glm::vec3(MapManager::GetWorldPos(pos) - map.WorldPosition(), 0));
    UniTransform::SetSprite(pointer, "pages/MapWorld/res/pointer");
    pointer.Add<engine::SortingGroup>()->SetOrder(-100000);
    After(0.5f, [pointer] { UniTransform::Free(pointer, 0.3f); });
}

void MapWorld::Update(float dt) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return;
    for (const engine::InputEvent& e : engine->Service<engine::Input>().Frame()) {
        if (e.type != engine::InputEvent::Type::PointerDown || e.button != 1) continue;
        // A press over the interface belongs to the interface.
        if (!engine->Service<engine::EventSystem>().RaycastAll(e.position).empty()) return;
        CheckClick(e.position);
    }
    SceneWorld* scene = SceneWorld::instance;
    if (me && !(scene && scene->fighting)) {
        if (engine::Camera* cam = engine::Camera::Main()) {
            engine::Node c = cam->GetNode();
            glm::vec2 at = c.WorldPosition();
            glm::vec2 to = OnTheMap(me->GetNode().WorldPosition());
            glm::vec2 next = at + (to - at) * std::min(1.0f, 2 * dt);
            if (glm::distance(next, at) > 1e-4f) c.SetPosition({next.x, next.y, -1});
        }
    }
    if (engine::Camera* cam = engine::Camera::Main()) KeepBackdropAround(cam->GetNode().WorldPosition());
    // Names are drawn over everything on the map: they give way to the panels above it, and to
    // each other, the name of a figure further south keeping its place.
    const std::vector<engine::Rect> covered = scene ? scene->CoveredRects() : std::vector<engine::Rect>{};
    std::vector<WorldPlayer*> southFirst;
    for (WorldPlayer* p : players)
        if (p) southFirst.push_back(p);
    std::stable_sort(southFirst.begin(), southFirst.end(), [](WorldPlayer* a, WorldPlayer* b) {
        return a->GetNode().WorldPosition().y < b->GetNode().WorldPosition().y;
    });
    std::vector<engine::Rect> taken;
    for (WorldPlayer* p : southFirst) p->KeepNameClear(covered, &taken);
}

void MapWorld::CheckClick(glm::vec2 screen) {
    const std::int64_t now = WallMillis();
    if (now - lastClickTime < 300) return;
    lastClickTime = now;
    if (SceneWorld::instance && SceneWorld::instance->autoMode) return;
    TapWorld(engine::Camera::ScreenToWorld(screen));
}

void MapWorld::TapWorld(glm::vec2 world) {
    std::vector<engine::Node> hits = engine::PickWorld(world);
    SceneWorld* scene = SceneWorld::instance;
    for (engine::Node hit : hits) {
        const Cell cell = MapManager::GetMapPos(world);
        const std::string& name = hit.Name();
        if (name == "reward") {
            MoveToTargetAround(hit, [hit] {
                if (SceneWorld::instance) SceneWorld::instance->GetEventInfo(hit);
            });
            ShowClickPointer(cell);
            return;
        }
        if (name == "monster") {
            MoveToTargetAround(hit, [hit] {
                if (SceneWorld::instance) SceneWorld::instance->GetMonsterInfo(hit);
            });
            ShowClickPointer(cell);
            return;
        }
        if (name == "player") {
            if (me && hit == me->GetNode()) return;
            if (scene) scene->GetUserInfo(hit);
            ShowClickPointer(cell);
            return;
        }
        if (hits.size() == 1 && me) {
            ShowClickPointer(cell);
            SendMove(me->data->id, cell);
            me->MoveTo(cell, [](bool) {
                if (SceneWorld::instance) SceneWorld::instance->ShowMyPos();
            });
            return;
        }
    }
}

void MapWorld::Destroyed() {
    UniAsset::Unload("pages.mapworld.ab", true);
    UniAsset::Unload("pages.mapworld.res.ab", true);
    UniAsset::GCMemory();
    UniHelper::log("世界地图已释放");
}

}  // namespace scripts
