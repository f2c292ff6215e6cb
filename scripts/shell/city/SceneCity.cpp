/*
 * Runs the town page from set-up to clicks. Created wires the building nodes, then Start fills the
 * header, greys locked buildings and begins polling for red dots. The dots make a round trip:
 * GameSocket::CheckHint sends the request, its reply returns over the bus to EventFuncHint, and
 * that handler also stores the main task that ClickGroupTask acts on. Clicks on level-locked
 * features pass through Gate before Open or a CityRoutes hook takes over. Player data is read from
 * Config at each use, so a replaced record shows once the matching handler runs again.
 */
#include "shell/city/SceneCity.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "engine/core/Timer.h"
#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniTween.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/city/CityBuild.h"
#include "shell/city/CityTags.h"
#include "shell/connections/GameSocket.h"

namespace scripts {
namespace {

constexpr float kFirstViewX = 420;

// The name serves only the log line for an empty hook. Nothing is returned, so a caller cannot
// tell whether the hook ran. Argument types are deduced apart from the hook's signature and
// convert at the call.
template <class F, class... A>
void Route(const std::function<F>& hook, std::string_view name, A&&... args) {
    if (hook) {
        hook(std::forward<A>(args)...);
    } else {
        UniHelper::error("城市缺少", name);
    }
}

// The empty record stands in while Config holds no player, so callers need no null check. The
// reference points into the record that Config holds at that moment; use it within one call and do
// not store it, because a new game entry replaces the record.
const DBUser& Me() {
    static const DBUser none{};
    const Ref<DBUser>& me = Config::Get().me;
    return me ? *me : none;
}

// A function with no row in the table counts as level 0. Gate then lets every player of level 0 or
// above through, and ShowFunc leaves the building in colour.
int FuncLevel(std::string_view func) {
    const NewFunc* f = Config::FindFunc(func);
    return f != nullptr ? f->level : 0;
}

}  // namespace

// The description is built once, on the first call, which keeps it independent of static
// initialisation order: the header registers only this function's address. The lists name nodes,
// bus events and click handlers alike, so a renamed member must be renamed here too.
const BehaviourClass& SceneCity::StaticClass() {
    static const BehaviourClass cls = [] {
        BehaviourClass c;
        c.name = "SceneCity";
        c.page = true;
        c.make = []() -> std::unique_ptr<engine::Component> { return std::make_unique<SceneCity>(); };
        VELKOR_UI_FOR_EACH_(VELKOR_UI_ENTRY_, SceneCity, _yun1_1, _yun1_2, _hintTower, _btnTower, _buildTower,
                            _hintGuild, _btnGuild, _buildGuild, _hintCall, _btnCall, _buildCall, _hintPVP,
                            _btnPVP, _buildPVP, _hintAuto, _btnAuto, _buildAuto, _hintRound, _btnRound,
                            _buildRound, _btnTop, _buildTop, _hintShop, _btnShop, _buildShop, _hintFarm,
                            _btnFarm, _buildFarm, _hintWorld, _btnWorld, _buildWorld, _groupCity, _scrollCity,
                            _imgFace, _txtName, _exp, _txtLevel, _txtPower, _hintVip, _txtVip)
        VELKOR_UI_FOR_EACH_(VELKOR_UI_ENTRY_, SceneCity, _groupUser, _groupButtomButtonsBG, _hintHero,
                            _btnHero, _hintBag, _btnBag, _hintTask, _btnTask, _hintFriend, _btnFriend,
                            _groupButtomButtons, _btnMenu, _hintFristPay, _btnFristPay, _hintPay, _btnPay,
                            _hintTrial, _btnTrial, _hintActivity, _btnActivity, _txtDiamond, _txtMoney,
                            _txtTask, _groupTask, _groupUI, EventUpdateMyInfo, EventFuncHint,
                            EventChangeUIMode, EventUpdateLockInfo, ClickBtnCall, ClickRectBtnCall,
                            ClickBtnTower, ClickRectBtnTower, ClickBtnGuild, ClickRectBtnGuild, ClickBtnShop,
                            ClickRectBtnShop, ClickBtnAddMoney, ClickBtnPVP, ClickRectBtnPVP)
        VELKOR_UI_FOR_EACH_(VELKOR_UI_ENTRY_, SceneCity, ClickBtnAuto, ClickRectBtnAuto, ClickTxtVip,
                            ClickImgVip, ClickBtnWorld, ClickRectBtnWorld, ClickBtnHero, ClickBtnBag,
                            ClickBtnMenu, ClickBtnTrial, ClickBtnTask, ClickBtnPay, ClickBtnAddDiamond,
                            ClickBtnFristPay, ClickBtnFriend, ClickBtnTop, ClickRectBtnTop, ClickImgFace,
                            ClickBtnRound, ClickRectBtnRound, ClickBtnFarm, ClickRectBtnFarm,
                            ClickBtnActivity, ClickBtnGM, ClickTxtTask, ClickGroupTask)
        return c;
    }();
    return cls;
}

// One shared instance whose hooks start empty. Start already uses startGuide and playMusic, so
// they must be filled before the page starts; the others are looked up at the click or reply that
// needs them.
CityRoutes& CityRoutes::Get() {
    static CityRoutes routes;
    return routes;
}

void SceneCity::Created() {
    if (Config::Get().releaseMode || Config::Get().whiteMode)
        if (engine::Node gm = _groupUI.FindChild("btnGM@")) gm.SetActive(false);
    // Each building's picture and name plate press the picture; their buttons leave it to CityBuild.
    const std::pair<engine::Node, std::string_view> buildings[] = {
        {_btnTower, "Tower"}, {_btnGuild, "Guild"}, {_btnCall, "Call"}, {_btnPVP, "PVP"},
        {_btnAuto, "Auto"},   {_btnRound, "Round"}, {_btnTop, "Top"},   {_btnShop, "Shop"},
        {_btnFarm, "Farm"},   {_btnWorld, "World"},
    };
    // The component is filled completely before it is attached, because attaching moves it away
    // and leaves this pointer null.
    auto tags = std::make_unique<CityTags>();
    if (auto* scroll = _scrollCity.Get<engine::ScrollView>()) tags->content = scroll->content;
    tags->view = _scrollCity;
    tags->side = _groupUI.FindChild("side");
    for (const auto& [picture, name] : buildings) {
        if (!picture) continue;
        // The plate is a sibling of the picture and is found by name: "Tower" looks for
        // "rectBtnTower@". Its x is recorded now, as the position it had before any tag logic
        // moves it.
        const engine::Node plate = picture.Parent().FindChild(fmt::format("rectBtn{}@", name));
        if (plate) tags->plates.push_back({plate, picture, plate.Position().x});
        for (engine::Node area : {picture, plate}) {
            // A building without a plate still gets press feedback on its picture; only the absent
            // area is skipped.
            if (!area) continue;
            if (auto* button = area.Get<UniButton>()) button->clickScale = false;
            auto feedback = std::make_unique<CityBuild>();
            feedback->button = picture;
            area.AddComponent(std::move(feedback));
        }
    }
    _scrollCity.AddComponent(std::move(tags));
}

void SceneCity::Start() {
    // The first view shows the town from x 420, where the first steps of the tutorial point.
    // The content takes its width at the first layout pass, so the position is set a frame later.
    After(0.0f, [this] {
        if (auto* scroll = _scrollCity.Get<engine::ScrollView>()) {
            // Leftover scroll speed would carry the content away from the position set next.
            scroll->StopMovement();
            // The content moves left to bring a point further right into view, hence the minus
            // sign: 420 becomes an x of -420.
            UniTransform::SetX(scroll->content, -kFirstViewX);
        }
    });
    // Multi-touch: the engine delivers one pointer only, so there is nothing to switch off.
    _btnFristPay.SetActive(false);
    EventChangeUIMode(UIMode::主城模式);
    EventUpdateMyInfo();
    // Like the first-pay button above, the task bar stays hidden until a hint reply arrives; from
    // then on EventFuncHint decides.
    _groupTask.SetActive(false);
    GameSocket::CheckHint(HintType::全部);
    Every(10.0f, [] { GameSocket::CheckHint(HintType::全部); });
    // The slider serves as an experience bar, so the player must not be able to drag it.
    if (auto* slider = _exp.Get<engine::Slider>()) slider->interactable = false;
    UniPage::Show("PageChat", false);
    After(0.5f, [] { GameSocket::Send(MsgCheckNotify{}); });
    Route(CityRoutes::Get().startGuide, "startGuide");
    Route(CityRoutes::Get().playMusic, "playMusic", Config::musicCity);
    ShowFunc();
    // This comes last because it releases the held pushes, which should meet a page whose header
    // and buildings are already set.
    GameSocket::StartWorking();
}

// Refreshes the header alone. A level-up that should also unlock buildings needs
// EventUpdateLockInfo, since the grey state is not touched here.
void SceneCity::EventUpdateMyInfo() {
    const DBUser& me = Me();
    UniTransform::SetText(_txtName, me.nickName.str());
    UniTransform::SetImage(_imgFace, fmt::format("imgs/face/face{}", me.face));
    UniTransform::SetText(_txtLevel, std::to_string(me.level));
    UniTransform::SetText(_txtPower, std::to_string(me.fightPower));
    UniTransform::SetImgText(_txtVip, "imgs/common/VIPNumber", me.vip);
    // Dividing as double keeps the fraction: 250 of 1000 gives 0.25. A nextLevelExp of zero or
    // less gives 0 and avoids dividing by zero.
    if (auto* slider = _exp.Get<engine::Slider>())
        slider->SetValue(
            me.nextLevelExp > 0 ? static_cast<float>(static_cast<double>(me.exp) / me.nextLevelExp) : 0.0f,
            false);
    UniTransform::SetText(_txtMoney, std::to_string(me.money));
    UniTransform::SetText(_txtDiamond, std::to_string(me.diamond));
}

// Grey is only a look; the click still goes through Gate, which reads the same table with the
// matching comparison. If the world needs level 30, level 29 is grey and refused, while level 30
// is coloured and admitted.
void SceneCity::ShowFunc() {
    const int level = Me().level;
    // The farm is grey at every level, as its click handler only shows a toast.
    UniTransform::SetGray(_btnFarm, true);
    UniTransform::SetGray(_btnWorld, level < FuncLevel("世界"));
    UniTransform::SetGray(_btnGuild, level < FuncLevel("联盟"));
    UniTransform::SetGray(_btnPVP, level < FuncLevel("竞技场"));
    UniTransform::SetGray(_btnTower, level < FuncLevel("镇龙塔"));
}

void SceneCity::EventFuncHint(const MsgCheckHint& msg) {
    // Ties a key of the reply to the node it switches. A member pointer, not a node, lets the
    // table be a compile-time constant that serves any instance.
    struct Row {
        std::string_view key;
        engine::Node SceneCity::*node;
        std::string_view gate;  // "" when ungated
    };
    static constexpr Row rows[] = {
        {"酒馆", &SceneCity::_hintCall, ""},        {"社交", &SceneCity::_hintFriend, ""},
        {"任务", &SceneCity::_hintTask, "日常"},    {"联盟", &SceneCity::_hintGuild, "联盟"},
        {"竞技场", &SceneCity::_hintPVP, "竞技场"}, {"镇龙塔", &SceneCity::_hintTower, "镇龙塔"},
        {"VIP", &SceneCity::_hintVip, ""},          {"首充提醒", &SceneCity::_hintFristPay, ""},
        {"首充隐藏", &SceneCity::_btnFristPay, ""}, {"活动", &SceneCity::_hintActivity, "活动"},
        {"试炼", &SceneCity::_hintTrial, "试炼"},   {"征战", &SceneCity::_hintRound, ""},
        {"装备", &SceneCity::_hintBag, ""},         {"武将", &SceneCity::_hintHero, ""},
        {"世界", &SceneCity::_hintWorld, "世界"},   {"探险", &SceneCity::_hintAuto, ""},
    };
    const int level = Me().level;
    for (const Row& row : rows) {
        const bool* value = msg.hintInfo.Find(row.key);
        // A key that the reply leaves out keeps its node as it was, so a partial reply does not
        // clear the other dots.
        if (value == nullptr) continue;
        bool on = *value;
        // This key says whether to hide, so it is inverted: true switches the first-pay button
        // off.
        if (row.key == "首充隐藏") on = !on;
        // A locked feature shows no dot even when the server reports one: at level 10 with a gate
        // of 15, true becomes false.
        if (!row.gate.empty() && level < FuncLevel(row.gate)) on = false;
        (this->*row.node).SetActive(on);
    }

    // Unlike the dots, the task is overwritten by each reply, so a reply without one clears it and
    // hides the bar. Both values are kept for the click.
    mainTask = msg.mainTask;
    mainTaskProgress = msg.progress;
    _groupTask.SetActive(mainTask != nullptr);
    // Progress 3 of 5 shows (3/5) with the go-there word, and 5 of 5 shows the claim word.
    // ClickGroupTask makes the same comparison, so change both together or the label will promise
    // the wrong action.
    if (mainTask)
        UniTransform::SetText(
            _txtTask, fmt::format("<color=#FD6700>[主线任务]</color>{}<color=#379487> ({}/{})  点击{} "
                                  "</color>",
                                  mainTask->name.str(), mainTaskProgress, mainTask->count,
                                  mainTaskProgress < mainTask->count ? "前往" : "领取"));
}

void SceneCity::EventChangeUIMode(UIMode mode) {
    const bool city = mode == UIMode::主城模式;
    _groupUI.SetActive(city);
    _scrollCity.SetActive(city);
    // The city's sky covers the canvas; the battlefield below it shows only while it is away.
    GetNode().FindChild("sky").SetActive(city);
    // These pages are faded instead of deactivated, so they stay active while the city is away. A
    // page that is not open is skipped.
    for (std::string_view page : {"PageChat", "PageDirectGift"})
        if (engine::Node node = UniPage::GetPage(page)) UniTransform::SetOpacity(node, city ? 1.0f : 0.0f);
}

// The toast is a format pattern whose {0} receives the required level. It arrives as an argument,
// so fmt::runtime is needed and a malformed pattern fails only when a locked feature is tapped.
// With a gate of 20, level 20 passes silently and level 19 gets the toast.
bool SceneCity::Gate(std::string_view func, std::string_view toast) {
    const int level = FuncLevel(func);
    if (Me().level >= level) return true;
    Route(CityRoutes::Get().toast, "toast", fmt::format(fmt::runtime(toast), level));
    return Config::Get().debugMode;
}

void SceneCity::Open(std::string_view page, bool hide) {
    // The open page stays as it is, as Show<T> keeps it; a second tap makes no second page.
    if (UniPage::GetPage(page)) return;
    if (!UniPage::Show(page, hide)) UniHelper::error("页面未注册", page);
}

void SceneCity::ClickBtnTower() {
    if (Gate("镇龙塔", "镇龙塔将在主公等级达到{0}后开放。")) Open("PageTower");
}

void SceneCity::ClickBtnGuild() {
    // An id of zero or less means no guild. GameSocket's push handlers write 0 on removal or
    // disbanding, so the next click leads to the list.
    if (Gate("联盟", "联盟功能将在主公等级达到{0}后开放。"))
        Open(Me().guildId <= 0 ? "PageGuildList" : "PageGuild");
}

void SceneCity::ClickBtnPVP() {
    if (Gate("竞技场", "竞技场功能将在主公等级达到{0}后开放。")) Open("PagePVP");
}

void SceneCity::ClickBtnWorld() {
    if (Gate("世界", "世界功能将在主公等级达到{0}后开放。"))
        Route(CityRoutes::Get().changeScene, "changeScene", std::string("world"));
}

void SceneCity::ClickBtnTrial() {
    if (Gate("试炼", "试炼功能将在主公等级达到{0}后开放。")) Open("PageTrial");
}

void SceneCity::ClickBtnTask() {
    if (Gate("日常", "日常任务将在主公等级达到{0}后开放。")) Open("PageTask");
}

void SceneCity::ClickBtnActivity() {
    if (Gate("活动", "活动将在主公等级达到{0}后开放。")) Open("PageActivity");
}

void SceneCity::ClickBtnAuto() {
    std::function<void()> open = [this] { Open("PageFightAuto"); };
    // A missing curtain hook is no error here, unlike in Route: the page simply opens at once.
    if (CityRoutes::Get().closeCloud) {
        CityRoutes::Get().closeCloud(std::move(open));
    } else {
        open();
    }
}

void SceneCity::ClickBtnFarm() {
    Route(CityRoutes::Get().toast, "toast", std::string("敬请期待"));
}

void SceneCity::ClickBtnMenu() {
    // The member answers ButtomMenuOpen and the shared flag steers the running timer, so the two
    // must change together.
    buttomMenuOpen = !buttomMenuOpen;
    *menuOpen_ = buttomMenuOpen;
    // The width timer belongs to no node and may outlive the page, so it reads a shared flag.
    engine::Node bg = _groupButtomButtonsBG;
    // The callback has to dispose of its own timer, but the handle exists only after SetInterval
    // returns. The shared holder is captured first and filled afterwards.
    auto timer = std::make_shared<engine::TimerHandle>();
    *timer = UniHelper::SetInterval(
        [open = menuOpen_, bg, timer] {
            // The node may be destroyed while the timer runs; the timer then ends itself.
            if (!bg) {
                timer->Dispose();
                return;
            }
            const float width = UniTransform::GetUIWidth(bg) + (*open ? 50.0f : -50.0f);
            UniTransform::SetUIWidth(bg, width);
            // Each tick moves the width by 50. Folding from 940 passes 890 and 840 and stops at
            // 440, the first value below 450; unfolding from 440 stops at 940. Both take ten
            // ticks, so the widths repeat from one cycle to the next.
            if ((!*open && width < 450) || (*open && width >= 940)) timer->Dispose();
        },
        0.01f);
    UniTransform::CreateTween(_btnMenu)->RotateZ(buttomMenuOpen ? 0.0f : -180.0f, 0.3f).Start();
    for (engine::Node button : {_btnFriend, _btnTask, _btnHero, _btnBag}) {
        if (buttomMenuOpen) {
            UniTransform::Show(button);
        } else {
            UniTransform::Hide(button);
        }
    }
}

void SceneCity::ClickGroupTask() {
    if (!mainTask) return;
    // An unfinished task leads to the page for its type; only a finished one goes on to the claim
    // below.
    if (mainTaskProgress < mainTask->count) {
        Route(CityRoutes::Get().goPage, "goPage", mainTask->type);
        return;
    }
    // The stored task stays the claimed one until the closing hint check brings a reply and
    // EventFuncHint replaces it.
    Request(MsgFinishMainTask{}, [](const MsgFinishMainTask& reply) {
        Route(CityRoutes::Get().updateMyInfo, "updateMyInfo", reply.user);
        Route(CityRoutes::Get().openGetItems, "openGetItems", reply.items);
        GameSocket::CheckHint(HintType::全部);
    });
}

}  // namespace scripts
