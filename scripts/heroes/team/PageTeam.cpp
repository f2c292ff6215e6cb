/*
 * Draws the line-up from the hero list in the latest server reply and sends each change back as a
 * request. GetData, ClickItemHero and DropFigure each replace `heros` as a whole, then run
 * ShowTeam for the figures and ShowHeros for the roster, so no position is changed locally. Drags
 * go through SlotAt, which turns a point into a slot number.
 */
#include "heroes/team/PageTeam.h"

#include <fmt/format.h>

#include "engine/core/Node.h"
#include "engine/ui/Widgets.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/TouchWidgets.h"
#include "framework/ui/UniSpine.h"
#include "heroes/HeroRules.h"
#include "heroes/hero/PageHero.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"

namespace scripts {

namespace {
engine::Node Slot(engine::Node ground, int pos) {
    return ground.FindChild(fmt::format("pos{}", pos));
}
}  // namespace

bool PageTeam::GuideUnfinished() const {
    // The hook is optional: without it, or without a user, the guide counts as finished. With a
    // maximum of 10, index 9 is unfinished and index 10 is done.
    auto& maxGuide = Manager::GetHooks().maxGuide;
    const Ref<DBUser>& me = Config::Get().me;
    return maxGuide && me && me->guideIndex < maxGuide();
}

void PageTeam::Start() {
    // The roster scrolls inside "groupHeros", the cells' third ancestor, which hears their drags.
    engine::Node frame = _listHeros.Parent().Parent();
    auto* view = frame.GetOrAdd<engine::ScrollView>();
    view->content = _listHeros;
    view->vertical = true;
    view->horizontal = false;
    GetData();
}

void PageTeam::GetData() {
    // The page shows itself only in the reply, once it has content; the guide event goes last,
    // when figures and cells exist.
    Request(MsgGetHeros{}, [this](const MsgGetHeros& reply) {
        heros = reply.heros;
        ShowTeam();
        ShowHeros();
        Show();
        if (GuideUnfinished()) UniBus::Post<BusEventType::EventShowGuide>();
    });
}

void PageTeam::ShowTeam() {
    UniSpine::Unload(true);
    const Ref<DBUser>& me = Config::Get().me;
    UniTransform::SetText(_txtPower, fmt::format("总战力：{}", me ? me->fightPower : 0));
    int placed = 0;
    for (const auto& h : heros) placed += h->pos > 0 ? 1 : 0;
    UniTransform::SetText(_txtInfo,
                          fmt::format("已上阵：<color=#3b8b80>{}</color><color=#f3db9f>/5</color>", placed));
    // Empties all five slots first, so a hero who moved or left the line-up leaves no old figure
    // behind.
    for (int pos = 1; pos <= 5; ++pos)
        UniTransform::ClearChildren(Slot(_groupGround, pos).FindChild("holder"));
    for (const auto& hero : heros) {
        // A hero without role data gets no figure, though the count above includes it.
        if (hero->pos < 1 || hero->pos > 5 || !hero->roleData) continue;
        engine::Node holder = Slot(_groupGround, hero->pos).FindChild("holder");
        engine::Node node = UniTransform::Create();
        node.SetName("db_node");
        UniTransform::AddChild(holder, node);
        UniTransform::SetPosition(node, {0, 0, 0});
        // DropFigure reads this record back from the dragged node to learn which hero was moved.
        UniTransform::SetData(node, hero);
        UniSpine* spine = node.GetOrAdd<UniSpine>()->LoadGui(AnimationKind::角色,
                                                             hero->roleData->fileName.str(), 0.86f, true);
        spine->Play(SpineAction::待机, true);
        spine->SetLeft(false);
        auto* drag = node.GetOrAdd<UniDrag>();
        drag->onDrag = [this](const TouchEvent& e) { DragFigure(e); };
        drag->onEndDrag = [this](const TouchEvent& e) { DropFigure(e); };
    }
}

void PageTeam::ShowHeros() {
    // Kind 0 is fixed here; the saved sort preference plays no part in this roster.
    SortHeros(heros, 0);
    UniTransform::ClearChildren(_listHeros);
    int i = 0;
    for (const auto& hero : heros) {
        engine::Node cell = Manager::CreateUserHero(_listHeros, hero);
        ItemHero::Of(cell)->Show(hero);
        cell.FindChild("fight").SetActive(hero->pos > 0);
        if (i++ == 1) cell.SetName("hero2");
        UniTransform::AddClick(cell, [this, hero](const TouchEvent&) { ClickItemHero(hero); });
    }
}

void PageTeam::ClickItemHero(const Ref<DBUserHero>& hero) {
    // Sends no slot, unlike the request in DropFigure.
    Request(MsgChangeHeroTeam{.heroId = hero->id}, [this](const MsgChangeHeroTeam& reply) {
        heros = reply.heros;
        Manager::ShowFightPowerChanged(reply.power);
        // Set before ShowTeam, which prints the total power from this user record.
        if (Config::Get().me) Config::Get().me->fightPower = reply.power;
        ShowTeam();
        ShowHeros();
        UniBus::Post<BusEventType::EventUpdateMyInfo>();
        UniBus::Post<BusEventType::EventTeamChanged>();
    });
}

int PageTeam::SlotAt(glm::vec3 point) const {
    for (int pos = 1; pos <= 5; ++pos) {
        engine::Node slot = Slot(_groupGround, pos);
        if (!slot) continue;
        glm::vec2 centre = slot.WorldPosition();  // slots pivot at their centre
        glm::vec3 size = UniTransform::GetUISize(slot);
        // Example: a slot of 200 by 100 centred at (300, 200) gives w = 120 and h = 60, so it
        // accepts x from 240 to 360 and y from 170 to 230, edges included.
        float w = size.x * 0.6f, h = size.y * 0.6f;
        if (point.x >= centre.x - w / 2 && point.x <= centre.x + w / 2 && point.y >= centre.y - h / 2 &&
            point.y <= centre.y + h / 2)
            return pos;
    }
    return 0;
}

void PageTeam::DragFigure(const TouchEvent& e) {
    int over = SlotAt(e.position);
    // Repaints every slot on each drag event, so the one just left turns white again; when `over`
    // is 0, all are white.
    for (int pos = 1; pos <= 5; ++pos)
        UniTransform::SetColor(Slot(_groupGround, pos), pos == over ? "#00ff00" : "#ffffff");
    // The figure sits in "holder" inside its slot, so two parents up is the slot. Raising it lets
    // the figure pass in front of the other slots.
    UniTransform::BringToFront(e.sender.Parent().Parent());
}

void PageTeam::DropFigure(const TouchEvent& e) {
    int pos = SlotAt(e.position);
    const auto* hero = UniTransform::GetData<Ref<DBUserHero>>(e.sender);
    // A drop outside the slots sends nothing; ShowTeam rebuilds the figures, which puts this one
    // back in its place.
    if (pos == 0 || !hero) {
        for (int p = 1; p <= 5; ++p) UniTransform::SetColor(Slot(_groupGround, p), "#ffffff");
        ShowTeam();
        return;
    }
    UniTransform::SetColor(Slot(_groupGround, pos), "#ffffff");
    // The id is read now and the callback does not capture `hero`: that pointer reaches into the
    // figure's node data, and ShowTeam clears the node.
    Request(MsgChangeHeroTeam{.heroId = (*hero)->id, .pos = pos}, [this](const MsgChangeHeroTeam& reply) {
        heros = reply.heros;
        ShowTeam();
        ShowHeros();
    });
}

void PageTeam::ClickBtnBack() {
    for (int pos = 1; pos <= 5; ++pos)
        UniTransform::ClearChildren(Slot(_groupGround, pos).FindChild("holder"));
    UniSpine::Unload(true);
    // Taps have already posted this event after their replies, but drops post none, so this is
    // where listeners hear of dragged changes.
    UniBus::Post<BusEventType::EventTeamChanged>();
    Free(0.3f);
    if (fromPageHero) UniPage::Show<PageHero>(true);
}

}  // namespace scripts
