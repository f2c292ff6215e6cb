#include "battle/MapFight.h"

#include <algorithm>
#include <cmath>

#include "battle/rules/FighterBars.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/SkeletonView.h"
#include "framework/UniHelper.h"
#include "framework/assets/AssetKinds.h"
#include "framework/assets/UniAsset.h"
#include "framework/assets/UniAudio.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniTransform.h"
#include "framework/ui/UniTween.h"
#include "shell/Config.h"
#include "shell/city/UIMode.h"

namespace scripts {

using battle::Fighter;
using battle::RoleGroup;
using battle::RoleMode;

namespace {

MapFight* current = nullptr;
bool overWithoutField = false;

constexpr const char* kLayers[] = {"sky", "back", "mid", "road"};
constexpr const char* kSuffixes[] = {"_sky", "_back", "_mid1", "_road"};
constexpr int kLayerOrder[] = {-400, -300, -200, -100};
constexpr float kBarWidth = 1.0f;
constexpr float kBarY = 1.78f;
// The alpha of a floating number that a newer one has come over, and how long one that no longer
// reads as its fighter's takes to fade out.
constexpr float kDimmedNumber = 0.4f;
constexpr float kFadeAside = 0.15f;
constexpr float kBuffGap = battle::kBuffRowGap;
// The bars' holder and a buff icon, in world units, and how far apart the buff row's icons stand.
constexpr float kBarHalfWidth = battle::kBarHalfWide, kBarHalfHeight = battle::kBarHalfHigh;
constexpr float kBuffHalf = battle::kBuffIconHalf, kBuffStep = battle::kBuffIconStep;
// A figure's head reaches this far over its feet; a number stands this many pixels clear of it.
constexpr float kHeadTop = 1.72f;
constexpr float kNumberAir = 4;
// A floating number's scale while it comes in and once it has settled; it is placed by the first,
// so that it comes in clear of the numbers beside it.
constexpr float kComingNumber = 1.0f, kSettledNumber = 0.7f;
// A skill's name comes in from this scale.
constexpr float kComingSkill = 1.6f;

// Where the first icon of a fighter's buff row stands: the row is centred over its bars (over its
// head for a fighter that shows none, a boss or the merchant), so that it reads as that
// fighter's and not as its neighbour's.
float BuffStart(const Role& r) {
    return -kBuffStep * static_cast<float>(std::max<std::size_t>(r.buffs.ChildCount(), 1) - 1) / 2;
}

engine::Node Sprite(engine::Node parent, std::string_view name, std::string_view picture, glm::vec2 at) {
    engine::Node n = engine::Node::Create(name, parent);
    n.SetPosition({at, 0});
    n.Add<engine::SpriteRenderer>();
    UniTransform::SetSprite(n, picture);
    return n;
}

// A bar that shrinks toward its left end: the pivot node is scaled, its sprite sits right of it.
engine::Node Bar(engine::Node parent, std::string_view name, std::string_view picture, float y) {
    engine::Node pivot = engine::Node::Create(name, parent);
    pivot.SetPosition({-kBarWidth / 2, y, 0});
    Sprite(pivot, "fill", picture, {kBarWidth / 2, 0});
    return pivot;
}

// Where a piece hangs now and where it will hang meet, `now` grows over both and the piece is
// listed once; false where they lie apart, and each is listed.
bool JoinWhereTheyMeet(battle::NumberBox& now, const battle::NumberBox& ahead) {
    if (now.min.x > ahead.max.x || ahead.min.x > now.max.x || now.min.y > ahead.max.y ||
        ahead.min.y > now.max.y)
        return false;
    now = {glm::min(now.min, ahead.min), glm::max(now.max, ahead.max)};
    return true;
}

}  // namespace

// ----- Role ------------------------------------------------------------------------------------

const Fighter* Role::F() const {
    return map ? map->Sim().Get(uid) : nullptr;
}
battle::RoleGroup Role::group() const {
    const Fighter* f = F();
    return f ? f->group : RoleGroup::友方;
}
const Ref<DBUserHero>& Role::hero() const {
    static const Ref<DBUserHero> none;
    const Fighter* f = F();
    return f ? f->hero : none;
}
float Role::lessHp() const {
    const Fighter* f = F();
    return f ? f->lessHp : 0;
}
int Role::Power() const {
    const Fighter* f = F();
    return f ? f->power : 0;
}
glm::vec2 Role::DrawnPos() const {
    const Fighter* f = F();
    return f && map ? map->DrawnPos(*f) : glm::vec2(0);
}
glm::vec2 Role::GetPos(battle::RoleGroup g, bool getInitPos) const {
    const Fighter* f = F();
    return battle::Battle::GetPos(f ? f->hero->pos : 1, g, getInitPos);
}

// ----- What the simulation reports, drawn -------------------------------------------------------

class MapFight::Listener final : public battle::BattleListener {
public:
    explicit Listener(MapFight& map) : map_(map) {}

    void OnFighterAdded(const Fighter& f) override {
        engine::Node node = engine::Node::Create(fmt::format("{}{}", f.Name(), f.hero->id), map_.groupRole_);
        node.SetPosition({f.pos, 0});
        node.Add<engine::SortingGroup>()->SetOrder(Order(f.pos.y));
        auto* role = node.Add<Role>();
        role->uid = f.uid;
        role->map = &map_;
        Sprite(node, "shadow", MapFight::resPath + "shadow", {0, 0.02f});
        engine::Node model = engine::Node::Create("model", node);
        role->spine = model.Add<UniSpine>();
        const std::string file = f.hero->roleData ? f.hero->roleData->fileName.str() : std::string();
        role->spine->Load(AnimationKind::角色, file, 0.8f, f.mode != RoleMode::BOSS模式);
        role->bar = engine::Node::Create("bar", node);
        Sprite(role->bar, "bg", MapFight::resPath + "barBg", {0, kBarY});
        role->hp =
            Bar(role->bar, "hp", MapFight::resPath + (f.group == RoleGroup::敌方 ? "hpBar2" : "hpBar1"),
                kBarY + 0.025f);
        role->power = Bar(role->bar, "power", MapFight::resPath + "powerBar", kBarY - 0.06f);
        role->bar.SetActive(f.hpBarShown);
        role->buffs = engine::Node::Create("buffs", node);
        role->buffs.SetPosition({0, kBarY + kBuffGap, 0});
        engine::Node beHit = engine::Node::Create("beHit", node);
        beHit.SetActive(false);
        map_.roleNodes_[f.uid] = node;
    }

    void OnPlay(const Fighter& f) override {
        if (Role* r = map_.RoleOf(f.uid)) {
            if (f.figure.action == "die") {
                r->spine->over = false;
                r->spine->action.clear();
            }
            r->spine->Play(f.figure.action, f.figure.loop);
            r->spine->over = f.figure.over;
        }
    }
    void OnStop(const Fighter& f) override {
        if (Role* r = map_.RoleOf(f.uid)) r->spine->Stop();
    }
    void OnFace(const Fighter& f) override {
        if (Role* r = map_.RoleOf(f.uid)) r->spine->SetLeft(f.facingLeft);
    }
    void OnMoved(const Fighter& f) override {
        auto it = map_.roleNodes_.find(f.uid);
        if (it != map_.roleNodes_.end()) Place(it->second, map_.DrawnPos(f));
    }
    void OnHpBar(const Fighter& f) override {
        Role* r = map_.RoleOf(f.uid);
        if (!r) return;
        const float frac = f.hero->hp > 0 ? std::clamp(f.lessHp / f.hero->hp, 0.0f, 1.0f) : 0.0f;
        UniTransform::CreateTween(r->hp)->ScaleX(frac, 0.3f);
    }
    void OnPowerBar(const Fighter& f) override {
        Role* r = map_.RoleOf(f.uid);
        if (!r) return;
        UniTransform::CreateTween(r->power)->ScaleX(static_cast<float>(f.power) / 100.0f, 0.3f);
    }
    void OnRedFlash(const Fighter& f) override {
        if (Role* r = map_.RoleOf(f.uid)) r->spine->ChangeRedColor();
    }
    void OnNumber(const Fighter& t, bool cirt, int damage) override {
        map_.ShowDamageNumber(t, cirt, damage);
    }
    void OnSpark(const Fighter& t, glm::vec2 local, float scale) override {
        auto it = map_.roleNodes_.find(t.uid);
        if (it == map_.roleNodes_.end()) return;
        engine::Node spark = Sprite(it->second, "attLight", MapFight::resPath + "attLight", local);
        spark.Add<engine::SortingGroup>()->SetOrder(50);
        UniTransform::SetScale(spark, 0);
        UniTransform::CreateTween(spark)->Scale(scale, 0.1f).OnComplete([spark] {
            UniTransform::Free(spark);
        });
    }
    void OnSkillName(const Fighter& caster, const std::string& name) override {
        map_.ShowSkillName(caster, name);
    }
    void OnSound(const std::string& name) override { UniAudio::PlaySound(name); }

    void OnEffectAdded(const battle::Effect& e) override {
        using K = battle::SkillEffectKind;
        engine::Node parent;
        const Fighter* caster = map_.Sim().Get(e.sender);
        switch (e.kind) {
            case K::全屏显示:
            case K::前方推进:
            case K::追踪目标:
                parent = map_.groupRole_;
                break;
            case K::目标显示:
                parent = map_.roleNodes_.count(e.target) ? map_.roleNodes_[e.target] : engine::Node{};
                break;
            case K::自身显示:
                parent = map_.roleNodes_.count(e.sender) ? map_.roleNodes_[e.sender] : engine::Node{};
                break;
            case K::无:
                // No holder: it stands on the field at the world point given.
                parent = map_.groupRole_;
                break;
        }
        if (!parent) return;
        engine::Node node = engine::Node::Create(e.skill->effFile.str(), parent);
        map_.effectStarts_[e.uid] = e.pos;
        node.SetPosition({Drawn(e), 0});
        node.Add<engine::SortingGroup>()->SetOrder(100);
        auto* spine = node.Add<UniSpine>();
        spine->Load(AnimationKind::技能, e.skill->effFile.str(), 0.8f, true);
        spine->SetLeft(e.facingLeft);
        spine->Play(SpineAction::技能, e.kind == K::前方推进 || e.kind == K::追踪目标);
        (void)caster;
        map_.effectNodes_[e.uid] = node;
    }
    void OnEffectMoved(const battle::Effect& e) override {
        auto it = map_.effectNodes_.find(e.uid);
        if (it != map_.effectNodes_.end()) it->second.SetPosition({Drawn(e), 0});
    }
    // Where a flying effect is drawn: it leaves from where its caster is drawn and, if it seeks
    // a target, comes to where that one is drawn, so that it meets the figure, not its place.
    glm::vec2 Drawn(const battle::Effect& e) const {
        using K = battle::SkillEffectKind;
        if (e.kind != K::前方推进 && e.kind != K::追踪目标) return e.pos;
        const Fighter* caster = map_.Sim().Get(e.sender);
        const glm::vec2 from = caster ? map_.spread_.Offset(caster->uid) : glm::vec2(0);
        const Fighter* target = e.kind == K::追踪目标 ? map_.Sim().Get(e.target) : nullptr;
        if (!target) return e.pos + from;
        const auto start = map_.effectStarts_.find(e.uid);
        const glm::vec2 aim = target->pos + glm::vec2(0, e.skill->effY);
        const float whole = start == map_.effectStarts_.end() ? 0 : glm::distance(start->second, aim);
        const float along = whole > 1e-4f ? std::clamp(1 - glm::distance(e.pos, aim) / whole, 0.0f, 1.0f) : 1;
        return e.pos + glm::mix(from, map_.spread_.Offset(target->uid), along);
    }
    void OnEffectRemoved(const battle::Effect& e, float fade) override {
        map_.effectStarts_.erase(e.uid);
        auto it = map_.effectNodes_.find(e.uid);
        if (it == map_.effectNodes_.end()) return;
        UniTransform::Free(it->second, fade);
        map_.effectNodes_.erase(it);
    }

    void OnBuffAdded(const Fighter& bearer, const battle::BuffState& b) override {
        Role* r = map_.RoleOf(bearer.uid);
        if (!r) return;
        engine::Node icon = engine::Node::Create(b.data->name.str(), r->buffs);
        icon.SetScale({0.5f, 0.5f, 1});
        icon.Add<engine::SpriteRenderer>();
        if (!b.data->icon.empty()) UniTransform::SetSprite(icon, "imgs/skill/" + b.data->icon.str());
        UniTransform::SetData(icon, std::string_view(std::to_string(b.uid)));
        if (!b.data->file.empty()) {
            engine::Node fx = engine::Node::Create("buffEffect", map_.roleNodes_[bearer.uid]);
            fx.Add<engine::SortingGroup>()->SetOrder(90);
            auto* spine = fx.Add<UniSpine>();
            spine->Load(AnimationKind::状态, b.data->file.str(), 0.8f, true);
            spine->Play(SpineAction::状态, b.data->loopPlay == 1);
            map_.buffEffects_[b.uid] = fx;
        }
        SortBuff(*r);
    }
    void OnBuffRemoved(const Fighter& bearer, const battle::BuffState& b) override {
        auto fx = map_.buffEffects_.find(b.uid);
        if (fx != map_.buffEffects_.end()) {
            UniTransform::Free(fx->second);
            map_.buffEffects_.erase(fx);
        }
        Role* r = map_.RoleOf(bearer.uid);
        if (!r) return;
        const std::string key = std::to_string(b.uid);
        for (engine::Node icon : r->buffs.Children())
            if (UniTransform::GetDataText(icon) == key) icon.Destroy();
        SortBuff(*r);
    }

    void OnDying(const Fighter& f) override {
        Role* r = map_.RoleOf(f.uid);
        if (!r) return;
        UniTransform::Hide(r->buffs);
        for (engine::Node n : {r->bar.FindChild("bg"), r->hp.FindChild("fill"), r->power.FindChild("fill")})
            UniTransform::CreateTween(n)->FadeSprite(0, 0.3f);
        UniAudio::PlaySound("fight/die");
    }
    void OnDestroyed(const Fighter& f) override {
        auto it = map_.roleNodes_.find(f.uid);
        if (it == map_.roleNodes_.end()) return;
        if (Role* r = it->second.Get<Role>()) r->spine->Free(true);
        UniTransform::Free(it->second, 0.3f);
        map_.roleNodes_.erase(it);
    }

    void OnHeroDamage(float damage, const Fighter& dealer) override {
        if (Role* r = map_.RoleOf(dealer.uid)) UniBus::Post<BusEventType::EventHeroDamage>(damage, r);
    }
    void OnRoleDie(const Fighter& f) override {
        if (Role* r = map_.RoleOf(f.uid)) UniBus::Post<BusEventType::EventRoleDie>(r);
    }
    void OnDropItem(const Fighter& f) override {
        if (Role* r = map_.RoleOf(f.uid)) UniBus::Post<BusEventType::EventDropItem>(r);
    }
    void OnBossPowerChanged(const Fighter& f) override {
        if (Role* r = map_.RoleOf(f.uid)) UniBus::Post<BusEventType::EventBossPowerChanged>(r);
    }
    void OnLog(const std::string& line) override { UniHelper::error(line); }

    // Puts a fighter's node where its figure is drawn, in front of those farther up the field.
    static void Place(engine::Node node, glm::vec2 at) {
        if (glm::length(glm::vec2(node.Position()) - at) > 1e-4f) node.SetPosition({at, 0});
        if (auto* g = node.Get<engine::SortingGroup>(); g && g->Order() != Order(at.y))
            g->SetOrder(Order(at.y));
    }

private:
    static int Order(float y) { return static_cast<int>(std::lround(-y * 100)); }
    static void SortBuff(Role& r) {
        float x = BuffStart(r);
        for (engine::Node icon : r.buffs.Children()) {
            UniTransform::SetX(icon, x);
            x += kBuffStep;
        }
    }
    MapFight& map_;
};

// ----- MapFight --------------------------------------------------------------------------------

MapFight::MapFight() {
    Want(engine::hook::Update);
}

MapFight::~MapFight() = default;

MapFight* MapFight::Current() {
    return current;
}

bool MapFight::fightOver() {
    return current ? current->battle_->fightOver : overWithoutField;
}

void MapFight::SetFightOver(bool over) {
    if (current) current->battle_->fightOver = over;
    overWithoutField = over;
}

MapFight* MapFight::Create(std::uint64_t seed) {
    engine::Node root = engine::Node::Create("MapFight");
    engine::Node groupMap = engine::Node::Create("groupMap", root);
    for (int i = 0; i < 4; ++i) {
        engine::Node layer = engine::Node::Create(kLayers[i], groupMap);
        layer.Add<engine::SortingGroup>()->SetOrder(kLayerOrder[i]);
        for (int c = 0; c < 2; ++c) {
            engine::Node child = engine::Node::Create(std::to_string(c), layer);
            // The layers' own order also names the sky as the scene's backdrop, so that the bars
            // beside a fight continue its sky rather than a layer with a clear top.
            child.Add<engine::SpriteRenderer>()->sortingOrder = kLayerOrder[i];
        }
    }
    engine::Node groupRole = engine::Node::Create("groupRole", root);
    groupRole.Add<engine::SortingGroup>()->SetOrder(0);
    auto* map = root.Add<MapFight>();
    map->groupMap_ = groupMap;
    map->groupRole_ = groupRole;
    battle::FightSetup setup;
    const Config& config = Config::Get();
    if (config.setupFight) {
        setup.attAddPower = config.setupFight->attAddPower;
        setup.behitAddPower = config.setupFight->behitAddPower;
        setup.heroBaseSpeed = config.setupFight->heroBaseSpeed;
    }
    if (config.setupHero) setup.heroSkillLevelAddRate = config.setupHero->heroSkillLevelAddRate;
    setup.halfScreenWidth = UniHelper::GetScreenWidth() / 2 / 100;
    map->battle_ = std::make_unique<battle::Battle>(
        setup, seed, [map](std::string_view folder, std::string_view file, std::string_view action) {
            return map->ActionLength(folder, file, action);
        });
    map->listener_ = std::make_unique<Listener>(*map);
    map->battle_->SetListener(map->listener_.get());
    current = map;
    overWithoutField = false;
    PreloadShared(*map);
    UniBus::Post<BusEventType::EventChangeUIMode>(UIMode::战斗模式);
    UniAudio::PlayMusic(Config::musicRoundFight, true);
    return map;
}

void MapFight::PreloadShared(MapFight& map) {
    for (const char* name : {"shadow", "barBg", "hpBar1", "hpBar2", "powerBar", "attLight"})
        if (auto s = UniAsset::LoadRes<engine::SpriteFrame>(resPath + name)) map.kept_.push_back(s);
    for (const std::string& t :
         {resPath + "txtDamage", resPath + "txtMiss", std::string("pages/MapFight/txtSkill")})
        if (auto made = UniAsset::LoadRes<TemplateAsset>(t)) map.kept_.push_back(made);
    for (const char* picture : {"skillPlate", "miss"})
        if (auto s = UniAsset::LoadRes<engine::SpriteFrame>(resPath + picture)) map.kept_.push_back(s);
    for (const char* sound : {"fight/die", "kaizhan", "battle_win", "battle_fail", "dianjin"})
        if (auto clip = UniAsset::LoadRes<engine::Sound>(std::string("sounds/") + sound))
            map.kept_.push_back(clip);
    for (const char* font : {"font_damage", "font_cirt_damage", "font_renew"})
        for (auto& s : UniAsset::LoadAllRes<engine::SpriteFrame>(resPath + font)) map.kept_.push_back(s);
}

engine::Node MapFight::GetFightInfoUI() {
    for (const char* page : {"PageFightAuto", "PageFight"}) {
        engine::Node p = UniPage::GetPage(page);
        if (!p) continue;
        if (engine::Node info = p.Find("groupInfo")) return info;
    }
    return {};
}

std::shared_ptr<SkeletonAsset> MapFight::Rig(std::string_view folder, std::string_view file) {
    const std::string key = fmt::format("spines/{}/{}/{}_SkeletonData", folder, file, file);
    auto it = rigs_.find(key);
    if (it != rigs_.end()) return it->second;
    auto rig = UniAsset::LoadRes<SkeletonAsset>(key);
    rigs_[key] = rig;
    return rig;
}

std::optional<float> MapFight::ActionLength(std::string_view folder, std::string_view file,
                                            std::string_view action) {
    auto rig = Rig(folder, file);
    if (!rig || !rig->data) return std::nullopt;
    const float d = rig->data->Duration(action);
    if (d < 0) return std::nullopt;
    return d;
}

void MapFight::PreloadFor(const DBUserHero& hero) {
    if (!hero.roleData) return;
    Rig("roles", hero.roleData->fileName.str());
    for (const Ref<DBSkill>& s : hero.roleData->skillList) {
        if (!s) continue;
        if (!s->effFile.empty()) Rig("skills", s->effFile.str());
        for (const Ref<DBSkillBuff>& b : s->bufferList) {
            if (!b) continue;
            if (!b->file.empty()) Rig("buffs", b->file.str());
            if (!b->icon.empty())
                if (auto icon = UniAsset::LoadRes<engine::SpriteFrame>("imgs/skill/" + b->icon.str()))
                    kept_.push_back(icon);
        }
        if (!s->audio.empty())
            if (auto clip =
                    UniAsset::LoadRes<engine::Sound>(std::string("sounds/") + "fight/" + s->audio.str()))
                kept_.push_back(clip);
    }
}

void MapFight::ChangeMap(const std::string& map) {
    mapName = map;
    for (int i = 0; i < 4; ++i) {
        engine::Node layer = groupMap_.FindChild(kLayers[i]);
        const std::string picture = fmt::format("{}{}/{}{}", resPath, map, map, kSuffixes[i]);
        float x = 0;
        for (int c = 0; c < 2; ++c) {
            engine::Node child = layer.Child(c);
            UniTransform::SetSprite(child, picture);
            auto* r = child.Get<engine::SpriteRenderer>();
            const float w = r && r->Sprite() ? static_cast<float>(r->Sprite()->w) / 100.0f : 12.8f;
            child.SetPosition({x, 0, 0});
            x += w;
        }
    }
}

Role* MapFight::CreateRole(const Ref<DBUserHero>& hero, RoleGroup group, RoleMode mode) {
    if (hero) PreloadFor(*hero);
    const int uid = battle_->CreateRole(hero, group, mode);
    return RoleOf(uid);
}

Role* MapFight::RoleOf(int uid) const {
    auto it = roleNodes_.find(uid);
    return it == roleNodes_.end() ? nullptr : it->second.Get<Role>();
}

void MapFight::SetSpread(bool on) {
    spreading_ = on;
    if (!on) spread_ = {};
}

glm::vec2 MapFight::DrawnPos(const Fighter& f) const {
    return f.pos + spread_.Offset(f.uid);
}

std::vector<Role*> MapFight::Roles() const {
    std::vector<Role*> out;
    for (int uid : battle_->roles())
        if (Role* r = RoleOf(uid)) out.push_back(r);
    return out;
}

void MapFight::MoveMap(float speed) {
    if (!GetNode().Alive()) return;
    ScrollMap(groupMap_.FindChild("sky"), speed / 3);
    ScrollMap(groupMap_.FindChild("back"), speed * 0.5f);
    ScrollMap(groupMap_.FindChild("mid"), speed);
    ScrollMap(groupMap_.FindChild("road"), speed);
}

void MapFight::DimMap(float brightness) {
    const glm::vec4 shade{brightness, brightness, brightness, 1};
    for (engine::Node layer : groupMap_.Children())
        for (engine::Node piece : layer.Children())
            if (auto* r = piece.Get<engine::SpriteRenderer>()) r->SetColor(shade);
    // Under the veil only the figures stay, shaded like the ground: bars, buff rows, effects and
    // numbers would show through beside the result as the fight's clutter.
    const bool clear = brightness >= 1;
    for (const auto& [uid, node] : roleNodes_) {
        Role* r = node.Get<Role>();
        if (!r) continue;
        const Fighter* f = r->F();
        r->bar.SetActive(clear && f && f->hpBarShown);
        r->buffs.SetActive(clear);
        if (engine::SkeletonView* figure = r->spine ? r->spine->skeletonAnimation() : nullptr)
            figure->SetTint(shade);
    }
    for (auto& [key, node] : effectNodes_) node.SetActive(clear);
    for (auto& [key, node] : buffEffects_) node.SetActive(clear);
    for (auto& [key, number] : numberNodes_) number.node.SetActive(clear);
}

void MapFight::ScrollMap(engine::Node layer, float width) {
    if (!layer || layer.ChildCount() == 0) return;
    auto* first = layer.Child(0).Get<engine::SpriteRenderer>();
    const float w = first && first->Sprite() ? static_cast<float>(first->Sprite()->w) / 100.0f : 12.8f;
    while (layer.ChildCount() < 4) {
        engine::Node last = layer.Child(layer.ChildCount() - 1);
        engine::Node clone = UniTransform::Instantiate(last);
        clone.SetParent(layer);
        clone.SetPosition({last.Position().x + w, last.Position().y, 0});
    }
    engine::Node self = GetNode();
    UniTransform::CreateTween(layer)->MoveBy({-w * width, 0, 0}, 1.0f).OnComplete([self, layer, w] {
        if (!self.Alive() || layer.ChildCount() == 0) return;
        engine::Node head = layer.Child(0);
        if (UniHelper::GetScreenPosition(head).x < -UniHelper::GetScreenWidth() - w * 100) head.Destroy();
    });
}

std::vector<battle::NumberBox> MapFight::BarBoxes() const {
    // A fighter's bars and its buff row, on the field, where they show (not hidden with it).
    struct Pieces {
        std::optional<battle::NumberBox> bar, buffs;
    };
    const auto pieces = [](const Hung& h) {
        Pieces p;
        Role* r = h.role;
        if (r->bar.ActiveSelf() && !h.hidden) {
            const float x = h.feet.x + h.bar.x, y = h.feet.y + h.bar.y + kBarY;
            p.bar = battle::NumberBox{{x - kBarHalfWidth, y - kBarHalfHeight},
                                      {x + kBarHalfWidth, y + kBarHalfHeight}};
        }
        if (const int icons = static_cast<int>(r->buffs.ChildCount()); icons > 0 && !h.hidden) {
            const float x = h.feet.x + h.buffs.x, y = h.feet.y + h.buffs.y;
            const float first = x + BuffStart(*r);
            p.buffs = battle::NumberBox{
                {first - kBuffHalf, y - kBuffHalf},
                {first + kBuffStep * static_cast<float>(icons - 1) + kBuffHalf, y + kBuffHalf}};
        }
        return p;
    };
    // The bars as they hang now and as they will once the figures have eased apart (or
    // together): a number placed now keeps clear of a bar that steps up or aside into it later.
    // Where the two places meet, as when the bars move little or not at all, the piece is listed
    // once, over both, so that it weighs against a number no more than any other.
    std::vector<std::pair<const Role*, Pieces>> hung;
    for (const Hung& h : HangAt(false)) hung.emplace_back(h.role, pieces(h));
    std::vector<battle::NumberBox> boxes;
    const auto add = [&](const battle::NumberBox& b) {
        boxes.push_back({engine::Camera::WorldToCanvas(b.min), engine::Camera::WorldToCanvas(b.max)});
    };
    const auto join = [&](std::optional<battle::NumberBox>& now,
                          const std::optional<battle::NumberBox>& ahead) {
        if (ahead && !(now && JoinWhereTheyMeet(*now, *ahead))) add(*ahead);
    };
    if (spreading_)
        for (const Hung& h : HangAt(true)) {
            const auto it =
                std::find_if(hung.begin(), hung.end(), [&](const auto& n) { return n.first == h.role; });
            if (it == hung.end()) continue;
            const Pieces ahead = pieces(h);
            join(it->second.bar, ahead.bar);
            join(it->second.buffs, ahead.buffs);
        }
    for (const auto& [role, p] : hung) {
        if (p.bar) add(*p.bar);
        if (p.buffs) add(*p.buffs);
    }
    return boxes;
}

battle::BodyBox MapFight::NumberBody(int uid, engine::Node node) const {
    const FigureSize size = SizeOf(uid, node);
    // What a buff draws round the body, such as a block of ice, belongs to it: from the waist up,
    // a number keeps off it as well.
    const battle::BodyBox upper = battle::UpperBody({{0, 0}, size.halfWidth, size.top});
    battle::BodyBox wrapped = upper;
    for (engine::Node child : node.Children()) {
        auto* spine = child.Name() == "buffEffect" && child.ActiveSelf() ? child.Get<UniSpine>() : nullptr;
        engine::SkeletonView* look = spine ? spine->skeletonAnimation() : nullptr;
        const auto box = look ? look->PosedBox() : std::nullopt;
        if (!box) continue;
        glm::vec2 scale{1};
        for (engine::Node n = look->GetNode(); n && n != node; n = n.Parent())
            scale *= glm::abs(glm::vec2(n.Scale()));
        if (!(box->max.y * scale.y > upper.bottom)) continue;
        wrapped.left = std::min(wrapped.left, box->min.x * scale.x);
        wrapped.right = std::max(wrapped.right, box->max.x * scale.x);
        wrapped.top = std::max(wrapped.top, box->max.y * scale.y);
    }
    return wrapped;
}

battle::NumberBox MapFight::OnCanvas(const battle::BodyBox& body, glm::vec2 feet) {
    return {engine::Camera::WorldToCanvas(feet + glm::vec2(body.left, body.bottom)),
            engine::Camera::WorldToCanvas(feet + glm::vec2(body.right, body.top))};
}

std::vector<battle::NumberBox> MapFight::BodyBoxes(int uid) const {
    std::vector<battle::NumberBox> boxes;
    // A number rides with its fighter, so what counts of another figure is where it will stand
    // by that fighter once both are at rest: a figure running past is gone in a moment, and one
    // running in beside it stays there. How far the fighter itself has yet to go:
    glm::vec2 ahead{0};
    if (const Fighter* me = battle_->Get(uid))
        if (const auto end = battle_->Heading(uid)) ahead = *end - me->pos;
    for (const auto& [other, node] : roleNodes_) {
        Role* r = node.Get<Role>();
        const Fighter* f = r ? r->F() : nullptr;
        if (other == uid || !f || !(f->lessHp > 0)) continue;
        const battle::BodyBox wrapped = NumberBody(other, node);
        // Where the figure stands now and where it eases to, as for the bars, and like them
        // listed once where the two meet.
        const auto body = [&](glm::vec2 at) { return OnCanvas(wrapped, at); };
        if (const auto end = battle_->Heading(other)) {
            // Two running to one spot stand there drawn apart once they arrive: listed once.
            const battle::NumberBox there = body(*end + DrawnPos(*f) - f->pos - ahead);
            if (std::none_of(boxes.begin(), boxes.end(), [&](const battle::NumberBox& b) {
                    return b.min == there.min && b.max == there.max;
                }))
                boxes.push_back(there);
            continue;
        }
        battle::NumberBox now = body(DrawnPos(*f) - ahead);
        if (spreading_) {
            const battle::NumberBox eased = body(f->pos + spread_.Target(other) - ahead);
            if (!JoinWhereTheyMeet(now, eased)) boxes.push_back(eased);
        }
        boxes.push_back(now);
    }
    return boxes;
}

float MapFight::BodyHalf(const Fighter& f) const {
    const auto it = roleNodes_.find(f.uid);
    if (it == roleNodes_.end()) return 0;
    const FigureSize size = SizeOf(f.uid, it->second);
    const battle::BodyBox b = battle::UpperBody({{0, 0}, size.halfWidth, size.top});
    return (engine::Camera::WorldToCanvas({b.right, 0}).x - engine::Camera::WorldToCanvas({b.left, 0}).x) / 2;
}

glm::vec2 MapFight::NumberHead(const Fighter& target) const {
    // Just over the bars and buff row when they hang over the head, else just over the head, the
    // figure's own where it is shorter than most.
    float over = kHeadTop;
    if (const auto it = roleNodes_.find(target.uid); it != roleNodes_.end())
        over = std::min(over, SizeOf(target.uid, it->second).top);
    if (Role* r = RoleOf(target.uid)) {
        const float barTop = r->bar.Position().y + kBarY + kBarHalfHeight;
        if (r->bar.ActiveSelf() && barTop > 0) over = std::max(over, barTop);
        const float buffTop = r->buffs.Position().y + kBuffHalf;
        if (r->buffs.ChildCount() > 0 && buffTop > 0) over = std::max(over, buffTop);
    }
    return engine::Camera::WorldToCanvas(DrawnPos(target) + glm::vec2(0, over)) + glm::vec2(0, kNumberAir);
}

std::optional<battle::NumberBox> MapFight::NumberScreen() {
    // The whole canvas but the band of the timer and buttons along its top, and down to the foot
    // of a panel hung under it, such as a boss's health, which numbers would rise behind.
    constexpr float kTopBand = 90, kEdge = 8, kPanelAir = 6;
    const float w = UniHelper::GetScreenWidth() / 2, h = engine::Screen::kCanvasHeight / 2;
    if (!(w > 0)) return std::nullopt;
    float top = h - kTopBand;
    engine::Node info = GetFightInfoUI();
    if (engine::Node panel = info ? info.Parent().FindChild("_groupBoss") : engine::Node{};
        panel && panel.ActiveInHierarchy()) {
        glm::vec2 c[4];
        panel.WorldCorners(c);
        const glm::mat3 toInfo = glm::inverse(info.WorldMatrix());
        for (const glm::vec2& corner : c) top = std::min(top, (toInfo * glm::vec3(corner, 1)).y - kPanelAir);
    }
    return battle::NumberBox{{-w + kEdge, -h + kEdge}, {w - kEdge, top}};
}

float MapFight::NumberSize() {
    // Numbers are drawn with the canvas, so that they stand among the fighters alike at every
    // window size. Only a window that draws the canvas much smaller would shrink them below what
    // reads at a glance: there they keep three fifths of the size they have on a full canvas (their
    // digits still larger than the page's labels), growing to at most 1.3 times their size on the
    // field.
    constexpr float kLeastDrawn = 0.6f, kMostGrowth = 1.3f;
    const float drawn = engine::GetScreen().Scale();
    return drawn > 0 ? std::clamp(kLeastDrawn / drawn, 1.0f, kMostGrowth) : 1.0f;
}

void MapFight::ShowSkillName(const Fighter& caster, const std::string& name) {
    engine::Node info = GetFightInfoUI();
    if (!info) return;
    engine::Node label = PageServices::LoadTemplate("pages/MapFight/txtSkill", info);
    if (!label) return;
    engine::Engine* e = engine::Engine::Current();
    const int key = ++nextNumber_;
    const float settled = kSettledNumber * NumberSize();
    const glm::vec2 size = glm::vec2(UniTransform::GetUISize(label)) * settled;
    battle::NewNumber fresh{caster.uid, battle::NumberKind::SkillName, 0, NumberHead(caster), size / 2.0f};
    fresh.feet = engine::Camera::WorldToCanvas(DrawnPos(caster));
    const battle::NumberPlace place = battle::PlaceNumber(
        shownNumbers_, fresh, BarBoxes(), e ? e->Time().time : 0, key, NumberScreen(), BodyBoxes(caster.uid));
    label.SetPosition({place.at, 0});
    // It comes in, then rises with its caster (RideNumbers).
    constexpr float kSkillComeIn = 0.25f;
    numberNodes_[key] = {label, UniTransform::Show(label), kSkillComeIn};
    UniTransform::SetText(label.FindChild("txt"), name);
    UniTransform::SetScale(label, kComingSkill * NumberSize());
    UniTransform::CreateTween(label)->Scale(settled, kSkillComeIn);
    UniTransform::Free(label, 0.2f, static_cast<float>(battle::kNumberSeconds));
}

void MapFight::ShowDamageNumber(const Fighter& target, bool cirt, int damage) {
    engine::Node info = GetFightInfoUI();
    if (!info) return;
    using battle::NumberKind;
    const NumberKind kind = damage == 0  ? NumberKind::Miss
                            : cirt       ? NumberKind::Crit
                            : damage < 0 ? NumberKind::Hit
                                         : NumberKind::Heal;
    const std::int64_t amount = std::abs(static_cast<std::int64_t>(damage));
    engine::Engine* e = engine::Engine::Current();
    const double now = e ? e->Time().time : 0;
    const int key = ++nextNumber_;
    const std::vector<battle::NumberBox> bars = BarBoxes();
    const double seconds = battle::NumberSeconds(e ? e->TimeScale() : 1);
    const battle::NumberPlace place =
        battle::PlaceNumber(shownNumbers_,
                            {target.uid,
                             kind,
                             amount,
                             NumberHead(target),
                             {},
                             seconds,
                             kComingNumber / kSettledNumber,
                             NumberSize(),
                             BodyHalf(target),
                             engine::Camera::WorldToCanvas(DrawnPos(target))},
                            bars, now, key, NumberScreen(), BodyBoxes(target.uid));
    if (place.joined != 0) {
        auto it = numberNodes_.find(place.joined);
        if (it != numberNodes_.end()) {
            UniTransform::Free(it->second.node, 0.05f);
            numberNodes_.erase(it);
        }
    }
    std::erase_if(numberNodes_, [this](const auto& kept) {
        return std::none_of(shownNumbers_.begin(), shownNumbers_.end(),
                            [&](const battle::ShownNumber& s) { return s.key == kept.first; });
    });

    engine::Node n;
    if (kind != NumberKind::Miss) {
        n = PageServices::LoadTemplate(resPath + "txtDamage", info);
        if (!n) return;
        const char* font = kind == NumberKind::Crit  ? "font_cirt_damage"
                           : kind == NumberKind::Hit ? "font_damage"
                                                     : "font_renew";
        UniTransform::SetImgText(n, resPath + font, place.amount);
    } else {
        n = PageServices::LoadTemplate(resPath + "txtMiss", info);
        if (!n) return;
    }
    // The newest number comes in larger than it settles; those it comes over step back, dimmed,
    // so that it reads whole while they finish their time. One another fighter carried there from
    // afar fades out and gives up its place.
    const float settled = kSettledNumber * place.scale;
    constexpr float kComingOver = kComingNumber / kSettledNumber;
    const std::vector<int> strays =
        battle::StrayNumbersUnder(shownNumbers_, shownNumbers_.back(), kComingOver);
    for (int under : battle::NumbersUnder(shownNumbers_, shownNumbers_.back(), kComingOver)) {
        if (std::find(strays.begin(), strays.end(), under) != strays.end()) continue;
        auto it = numberNodes_.find(under);
        if (it == numberNodes_.end() || !it->second.node) continue;
        if (UniTweenPtr fadeIn = it->second.fadeIn.lock()) fadeIn->Kill();
        UniTransform::CreateTween(it->second.node)->Fade(kDimmedNumber, 0.15f);
    }
    FadeOutNumbers(strays);
    n.SetPosition({place.at, 0});
    UniTweenPtr fadeIn = UniTransform::Show(n);
    numberNodes_[key] = {n, fadeIn};
    UniTransform::SetScale(n, kComingNumber * place.scale);
    // It rises with its fighter (RideNumbers) and, at a faster pace, holds its risen place a while
    // before it fades: a scale to its settled size meanwhile waits.
    const float hold = static_cast<float>(seconds - battle::kNumberSeconds);
    UniTransform::CreateTween(n)
        ->Scale(settled, static_cast<float>(battle::kComeInSeconds))
        .Scale(settled, static_cast<float>(battle::kRiseSeconds) + hold)
        .FadeOut(0.2f);
    UniTransform::Free(n, 0.3f, static_cast<float>(seconds) + 0.2f);
}

void MapFight::Update(float dt) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    battle_->timeScale = e->TimeScale();
    battle_->Step(dt, e->Time().unscaledDeltaTime);
    SpreadFigures(dt);
    HangBars(dt);
    RideNumbers();
}

void MapFight::RideNumbers() {
    if (shownNumbers_.empty()) return;
    std::vector<battle::FighterAt> standing;
    for (const auto& [uid, node] : roleNodes_) {
        Role* r = node.Get<Role>();
        if (const Fighter* f = r ? r->F() : nullptr)
            standing.push_back({uid, engine::Camera::WorldToCanvas(DrawnPos(*f))});
    }
    battle::RideWithFighters(shownNumbers_, standing, NumberScreen());
    engine::Engine* e = engine::Engine::Current();
    const double now = e ? e->Time().time : 0;
    // A number its fighter has carried on from the blow stood where the others would be only by a
    // guess: come to rest on another figure, it would read as that one's, and fades out.
    std::vector<battle::FigureBody> bodies;
    std::vector<int> moving;
    if (std::any_of(shownNumbers_.begin(), shownNumbers_.end(), battle::CarriedFar))
        for (const auto& [uid, node] : roleNodes_) {
            Role* r = node.Get<Role>();
            const Fighter* f = r ? r->F() : nullptr;
            if (!f || !(f->lessHp > 0)) continue;
            bodies.push_back({uid, OnCanvas(NumberBody(uid, node), DrawnPos(*f))});
            if (battle_->Heading(uid)) moving.push_back(uid);
        }
    FadeOutNumbers(battle::NumbersReadingAsOthers(shownNumbers_, bodies, moving, now));
    for (const battle::ShownNumber& shown : shownNumbers_) {
        const auto it = numberNodes_.find(shown.key);
        if (it == numberNodes_.end() || !it->second.node.Alive()) continue;
        it->second.node.SetPosition({battle::NumberAt(shown, now, it->second.comeIn), 0});
    }
}

void MapFight::FadeOutNumbers(const std::vector<int>& keys) {
    for (int key : keys) {
        if (const auto it = numberNodes_.find(key); it != numberNodes_.end()) {
            if (UniTweenPtr fadeIn = it->second.fadeIn.lock()) fadeIn->Kill();
            if (it->second.node.Alive()) UniTransform::CreateTween(it->second.node)->Fade(0, kFadeAside);
            numberNodes_.erase(it);
        }
    }
    std::erase_if(shownNumbers_, [&](const battle::ShownNumber& n) {
        return std::find(keys.begin(), keys.end(), n.key) != keys.end();
    });
}

void MapFight::SpreadFigures(float dt) {
    if (!spreading_) return;
    std::vector<battle::SpreadFigure> figures;
    for (const auto& [uid, node] : roleNodes_) {
        Role* r = node.Get<Role>();
        const Fighter* f = r ? r->F() : nullptr;
        if (!f) continue;
        figures.push_back(
            {uid, static_cast<int>(f->group), f->pos, f->lessHp > 0, SizeOf(uid, node).halfWidth});
    }
    spread_.Step(figures, dt);
    for (const auto& [uid, node] : roleNodes_) {
        Role* r = node.Get<Role>();
        if (const Fighter* f = r ? r->F() : nullptr) Listener::Place(node, DrawnPos(*f));
    }
}

MapFight::FigureSize MapFight::SizeOf(int uid, engine::Node node) const {
    if (const auto it = figureSizes_.find(uid); it != figureSizes_.end()) return it->second;
    Role* r = node.Get<Role>();
    engine::SkeletonView* figure = r && r->spine ? r->spine->skeletonAnimation() : nullptr;
    const auto box = figure ? figure->PosedBox() : std::nullopt;
    if (!box || !(box->max.x > box->min.x) || !(box->max.y > 0)) return {battle::kUsualHalfWidth, kHeadTop};
    // The figure's node is scaled within the fighter's (the model's size).
    glm::vec2 scale{1};
    for (engine::Node n = figure->GetNode(); n && n != node; n = n.Parent())
        scale *= glm::abs(glm::vec2(n.Scale()));
    const FigureSize size{(box->max.x - box->min.x) / 2 * scale.x, box->max.y * scale.y};
    figureSizes_[uid] = size;
    return size;
}

std::vector<MapFight::Hung> MapFight::HangAt(bool ahead) const {
    std::vector<Hung> hung;
    std::vector<battle::BarFigure> figures;
    for (const auto& [uid, node] : roleNodes_) {
        Role* r = node.Get<Role>();
        const Fighter* f = r ? r->F() : nullptr;
        if (!f || !(f->lessHp > 0)) continue;
        const glm::vec2 at = ahead && spreading_ ? f->pos + spread_.Target(uid) : DrawnPos(*f);
        const FigureSize size = SizeOf(uid, node);
        hung.push_back({r, at});
        figures.push_back({at,
                           size.halfWidth,
                           size.top,
                           {static_cast<int>(r->buffs.ChildCount()), BuffStart(*r)},
                           f->hpBarShown});
    }
    // Bars under the feet keep a little air over the canvas's bottom edge, and every fighter's
    // bars stay whole on the canvas.
    const battle::BarBounds bounds{
        engine::Camera::CanvasToWorld({0, -engine::Screen::kCanvasHeight / 2}).y + 0.04f,
        UniHelper::GetScreenWidth() / 2 / 100};
    // The same figures hang their bars the same way: a frame's placement serves every number
    // placed in it and the frame's hanging, until a figure moves.
    PlacedBars& kept = placedBars_[ahead && spreading_ ? 1 : 0];
    if (kept.figures != figures || !(kept.bounds == bounds)) {
        kept.places = battle::PlaceBars(figures, bounds);
        kept.figures = std::move(figures);
        kept.bounds = bounds;
    }
    const std::vector<battle::BarPlace>& places = kept.places;
    for (std::size_t i = 0; i < hung.size(); ++i) {
        // The bar's pieces stand at kBarY inside it; the node itself moves them as one.
        const battle::BarPlace& p = places[i];
        hung[i].bar = {p.at.x, p.at.y - kBarY, 0};
        hung[i].buffs = {p.at.x, p.under ? p.at.y - kBuffGap : p.at.y + kBuffGap, 0};
        hung[i].hidden = p.hidden;
    }
    return hung;
}

void MapFight::HangBars(float dt) {
    // Hidden bars fade out and back in over this many seconds.
    constexpr float kBarFade = 0.2f;
    for (const Hung& h : HangAt(false)) {
        Role* r = h.role;
        if (glm::length(r->bar.Position() - h.bar) > 1e-4f) r->bar.SetPosition(h.bar);
        if (glm::length(r->buffs.Position() - h.buffs) > 1e-4f) r->buffs.SetPosition(h.buffs);
        r->barHidden = h.hidden;
        const float shown =
            std::clamp(r->barShown + (h.hidden ? -1.0f : 1.0f) * std::max(dt, 0.0f) / kBarFade, 0.0f, 1.0f);
        // While not wholly shown, a buff icon added meanwhile fades with the rest.
        if (shown == r->barShown && shown == 1) continue;
        r->barShown = shown;
        // The bar's backing, its fills under their pivots, and the buff row's icons.
        const auto fade = [shown](engine::Node n) {
            if (auto* sprite = n.Get<engine::SpriteRenderer>()) {
                glm::vec4 c = sprite->Color();
                c.a = shown;
                sprite->SetColor(c);
            }
        };
        for (engine::Node piece : r->bar.Children()) {
            fade(piece);
            for (engine::Node fill : piece.Children()) fade(fill);
        }
        for (engine::Node icon : r->buffs.Children()) fade(icon);
    }
}

void MapFight::OnDestroy() {
    battle_->SetListener(nullptr);
    battle_->Clear();
    if (current == this) current = nullptr;
    rigs_.clear();
    kept_.clear();
    UniSpine::Unload(true);
    for (const std::string& b : {std::string("pages.MapFight.ab"), std::string("pages.MapFight.res.ab"),
                                 "pages.MapFight.res." + mapName + ".ab"})
        UniAsset::Unload(b, true);
    UniAsset::GCMemory();
    if (!UniPage::GetPage("SceneWorld")) UniBus::Post<BusEventType::EventChangeUIMode>(UIMode::主城模式);
}

}  // namespace scripts
