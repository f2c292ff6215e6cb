// Manager: the toast, the two dialogs and the fight-power pop-up through their real templates and
// real taps; the one road of the player record; logout; and the skill-damage formulas.

#include <gtest/gtest.h>

#include "../support/TempFolder.h"
#include "ShellPages.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Graphics.h"
#include "framework/ui/UniButton.h"
#include "records/Records.h"
#include "shell/Manager.h"

namespace scripts {
namespace {

using shell_test::ChildAt;

// Uses a real Manager with preferences in a temporary folder. The levelUp hook records the two
// levels instead of opening a pop-up. The folder must be declared before the preferences that live
// in it, and both before manager.
class ManagerTest : public shell_test::PageFixture {
protected:
    testing_support::TempFolder folder{"velkor-manager"};
    engine::Preferences preferences{folder / "preferences.json"};
    std::vector<std::pair<int, int>> levelUps;
    Lifetime life;
    Manager manager{preferences, {.levelUp = [this](int from, int to) { levelUps.emplace_back(from, to); }}};

    // Returns the matching canvas children in child order, so index 0 is the oldest and back() the
    // newest. Tests keep these handles and ask Alive() after the node is gone.
    std::vector<engine::Node> Named(std::string_view name) {
        std::vector<engine::Node> out;
        for (engine::Node n : canvas.Children())
            if (n.Name() == name) out.push_back(n);
        return out;
    }
    static Ref<DBUser> User(int level, int fightPower) {
        auto u = std::make_shared<DBUser>();
        u->level = level;
        u->fightPower = fightPower;
        return u;
    }
};

// Follows two toasts along one clock: half size at the start, full size by 0.4 s, 100 higher at
// 1.55 s and gone by 1.95 s. Both were made in the same frame, so they also end together.
TEST_F(ManagerTest, ToastsAreIndependentAndEachRisesThenGoes) {
    Manager::Toast("银币不足");
    Manager::Toast("元宝不足");
    auto toasts = Named("toast");
    ASSERT_EQ(toasts.size(), 2u) << "toasts neither queue nor replace each other";
    EXPECT_EQ(UniTransform::GetText(ChildAt(toasts[0], "bg/txt")), "银币不足");
    EXPECT_EQ(UniTransform::GetText(ChildAt(toasts[1], "bg/txt")), "元宝不足");
    EXPECT_FLOAT_EQ(UniTransform::GetScaleX(ChildAt(toasts[0], "bg")), 0.5f) << "pops in from half size";
    Run(0.4);
    Shot("toast");
    EXPECT_NEAR(UniTransform::GetScaleX(ChildAt(toasts[0], "bg")), 1.0f, 1e-3);

    // The height is read at 0.4 s, before the rise begins, so it is the resting place the 100 is
    // measured from.
    const float y = UniTransform::GetY(ChildAt(toasts[0], "bg"));
    // 0.6 s completes the first second, in which the toast stands still; 0.55 s more covers the
    // rise.
    Run(0.6 + 0.55);
    EXPECT_NEAR(UniTransform::GetY(ChildAt(toasts[0], "bg")), y + 100, 1e-3) << "rises after 1 s";
    Run(0.4);
    EXPECT_FALSE(toasts[0].Alive());
    EXPECT_FALSE(toasts[1].Alive());
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(ManagerTest, AToastWhoseNodeWentBeforeItsTimerIsSkipped) {
    Manager::Toast("稍后");
    engine::Node toast = Named("toast").at(0);
    toast.Destroy();
    // 1.5 s goes past the moment the rise would start, so the pending timer does fire. It has to
    // notice that the node is gone, and the proof is a log without errors.
    Run(1.5);
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(ManagerTest, ConfirmOkClosesFirstThenRunsTheCallback) {
    int called = 0;
    engine::Node seenAlive;
    Manager::ShowConfirm("确定要遣返吗？", [&] { ++called; });
    engine::Node confirm = Named("confirm").at(0);
    Run(0.4);
    Shot("confirm");
    EXPECT_EQ(UniTransform::GetText(ChildAt(confirm, "dialog/text")), "确定要遣返吗？");
    // One tap does both things: the callback runs exactly once and the dialog's node is gone when
    // the tap returns.
    Tap(ChildAt(confirm, "dialog/btnOK"));
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(confirm.Alive());
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(ManagerTest, CancelCloseAndBackgroundFreeTheConfirmWithoutTheCallback) {
    for (const char* path : {"dialog/btnCancel", "dialog/btnClose", "dialogBG"}) {
        // The callback refers to this counter, which lives for one round only. That works because
        // the dialog is gone before the round ends, as the check on Alive() confirms.
        int called = 0;
        Manager::ShowConfirm("再想想", [&] { ++called; });
        engine::Node confirm = Named("confirm").back();
        Run(0.4);
        if (std::string_view(path) == "dialogBG")
            Tap(glm::vec2{-560, 300});  // beside the box
        else
            Tap(ChildAt(confirm, path));
        EXPECT_FALSE(confirm.Alive()) << path;
        EXPECT_EQ(called, 0) << path;
    }
}

// Without a callback there is nothing to confirm, so OK and Cancel are hidden and only the close
// button remains.
TEST_F(ManagerTest, AConfirmWithoutCallbackOnlyCloses) {
    Manager::ShowConfirm("只是告知", nullptr);
    engine::Node confirm = Named("confirm").at(0);
    EXPECT_FALSE(ChildAt(confirm, "dialog/btnOK").ActiveSelf());
    EXPECT_FALSE(ChildAt(confirm, "dialog/btnCancel").ActiveSelf());
    EXPECT_TRUE(ChildAt(confirm, "dialog/btnClose").ActiveSelf());
    Run(0.4);
    Tap(ChildAt(confirm, "dialog/btnClose"));
    EXPECT_FALSE(confirm.Alive());
}

// The last argument, false, takes away the ways out: no Cancel, no close button and a dead
// background. OK moves to the middle and runs the callback on each tap without closing, so two
// taps count 2, unlike the ordinary confirm above.
TEST_F(ManagerTest, AConfirmThatCannotCloseKeepsOnlyOkAndStays) {
    int called = 0;
    Manager::ShowConfirm(
        "连接已断开", [&] { ++called; }, false);
    engine::Node confirm = Named("confirm").at(0);
    engine::Node ok = ChildAt(confirm, "dialog/btnOK");
    EXPECT_FALSE(ChildAt(confirm, "dialog/btnCancel").ActiveSelf());
    EXPECT_FALSE(ChildAt(confirm, "dialog/btnClose").ActiveSelf());
    EXPECT_FLOAT_EQ(UniTransform::GetX(ok), 0);
    Run(0.4);
    Shot("confirm-no-close");
    Tap(glm::vec2{-560, 300});
    EXPECT_TRUE(confirm.Alive()) << "the background does nothing";
    Tap(ok);
    Tap(ok);
    EXPECT_EQ(called, 2);
    EXPECT_TRUE(confirm.Alive()) << "OK leaves it open";
}

TEST_F(ManagerTest, ADialogHasOnlyItsCloseButtonAndATapBesideClosesIt) {
    Manager::ShowDialog("账号已在别处登录");
    // ShowDialog uses the same node name as ShowConfirm, so both are found as "confirm".
    engine::Node dialog = Named("confirm").at(0);
    EXPECT_FALSE(ChildAt(dialog, "dialog/btnOK").ActiveSelf());
    EXPECT_FALSE(ChildAt(dialog, "dialog/btnCancel").ActiveSelf());
    Run(0.4);
    Shot("dialog");
    Tap(glm::vec2{-560, 300});
    EXPECT_FALSE(dialog.Alive());
}

TEST_F(ManagerTest, UpdateMyInfoDecidesThePopUpsAgainstTheOldRecord) {
    struct Row {
        int level, power;
        std::vector<std::pair<int, int>> levelUps;
        const char* arrow;  // "" for no power pop-up
        const char* color;
        std::string text;
    };
    // The old record has level 10 and power 500. 380 gives a down arrow and 120, 650 an up arrow
    // and 150. The number carries no sign, so arrow and colour show the direction. Were the record
    // replaced before the comparison, the differences would be 0 and nothing would pop up.
    const Row rows[] = {
        {10, 500, {}, "", "", ""},
        {12, 380, {{10, 12}}, "imgs/common/arrow_down", "#c3283d", std::string(18, ' ') + "120"},
        {10, 650, {}, "imgs/common/arrow_up", "#87C629", std::string(18, ' ') + "150"},
    };
    for (const Row& row : rows) {
        // UpdateMyInfo replaces the record, so the old one has to be put back for the next row.
        config.me = User(10, 500);
        levelUps.clear();
        for (engine::Node n : Named("powerChanged")) n.Destroy();
        int posts = 0;
        Ref<DBUser> seen;
        // The handler captures posts and seen, which end with this round. The Clear at the end of
        // the loop body removes it before the next post could reach variables that no longer
        // exist.
        UniBus::On<BusEventType::EventUpdateMyInfo>(life, [&] {
            ++posts;
            seen = config.me;
        });
        Ref<DBUser> user = User(row.level, row.power);
        Manager::UpdateMyInfo(user);
        // This compares pointers, not contents: the record passed in is kept and not copied.
        EXPECT_EQ(config.me, user) << "the received record itself";
        EXPECT_EQ(seen, user) << "receivers see the new record";
        EXPECT_EQ(posts, 1);
        EXPECT_EQ(levelUps, row.levelUps);
        auto pops = Named("powerChanged");
        if (*row.arrow == 0) {
            EXPECT_TRUE(pops.empty());
        } else {
            ASSERT_EQ(pops.size(), 1u);
            engine::Node txt = ChildAt(pops[0], "bg/txt");
            EXPECT_EQ(UniTransform::GetText(txt), row.text);
            EXPECT_EQ(UniTransform::GetImageName(ChildAt(txt, "arrow")), row.arrow);
            glm::vec4 want;
            engine::ParseColor(row.color, want);
            EXPECT_EQ(UniTransform::GetColor(txt), want);
            EXPECT_FLOAT_EQ(UniTransform::GetY(pops[0]), 100);
            // Only the row with level 12 is drawn, so one picture is taken and not overwritten.
            if (row.level > 10) Shot("powerChanged");
        }
        UniBus::Clear();
    }
    Run(1.4);
    EXPECT_TRUE(Named("powerChanged").empty()) << "gone after 1 s and a fade";
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

// The pop-up only tells: a tap on it goes to what lies beneath, such as a result's close button.
TEST_F(ManagerTest, APowerPopUpLetsATapThroughToWhatLiesBeneath) {
    // The catcher is made before the pop-up, stretched over the canvas and fully transparent, with
    // a button that counts. A tap aimed at the pop-up's own background must end up here.
    engine::Node beneath = engine::Node::CreateUI("beneath", canvas);
    beneath.SetAnchors({0, 0}, {1, 1});
    beneath.SetSize({0, 0});
    beneath.Add<engine::Image>()->SetColor({1, 1, 1, 0});
    int taps = 0;
    beneath.GetOrAdd<UniButton>()->onClick = [&](const TouchEvent&) { ++taps; };
    config.me = User(10, 500);
    Manager::ShowFightPowerChanged(650);
    auto pops = Named("powerChanged");
    ASSERT_EQ(pops.size(), 1u);
    Tap(ChildAt(pops[0], "bg"));
    EXPECT_EQ(taps, 1);
}

// The step from the smallest to the largest int is 4294967295, which does not fit an int. The
// difference has to be taken in a wider type, or it would overflow and show a wrong number.
TEST_F(ManagerTest, APowerChangeAcrossTheWholeRangeIsShownWhole) {
    // The smallest int is written as a subtraction because 2147483648 by itself is not an int
    // literal.
    config.me = User(10, -2147483647 - 1);
    Manager::ShowFightPowerChanged(2147483647);
    auto pops = Named("powerChanged");
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_EQ(UniTransform::GetText(ChildAt(pops[0], "bg/txt")), std::string(18, ' ') + "4294967295");
}

TEST_F(ManagerTest, UpdateMyInfoIgnoresANullRecord) {
    config.me = User(3, 10);
    Ref<DBUser> before = config.me;
    // A null record leaves the current one in place, so code that reads config.me after a reply
    // without a user still finds the old data.
    Manager::UpdateMyInfo(nullptr);
    EXPECT_EQ(config.me, before);
}

TEST_F(ManagerTest, LogoutOnTheLoginSceneClearsCredentialsAndKeepsTheBus) {
    engine.ChangeScene("login", [] {});
    // The scene has just changed, so the fixture's canvas is replaced by a new one before anything
    // is shown.
    canvas = engine::Canvas::Create();
    config.token = "tok";
    preferences.SetString("account", "zhao");
    int posts = 0;
    UniBus::On<BusEventType::EventUpdateMyInfo>(life, [&] { ++posts; });
    Manager::Logout();
    EXPECT_EQ(config.token, "");
    // The fallback "x" tells the cases apart: an empty result means the key is still stored with
    // an empty value, while a removed key would give "x".
    EXPECT_EQ(preferences.GetString("account", "x"), "");
    UniBus::Post<BusEventType::EventUpdateMyInfo>();
    EXPECT_EQ(posts, 1) << "the bus is kept on the login scene";
    EXPECT_EQ(engine.SceneName(), "login");
}

// Growth is linear on the base, not compounded: at a rate of 10, 120 at level 3 becomes 120 + 2 *
// 12 = 144. Level 1 adds nothing.
TEST_F(ManagerTest, SkillDamageGrowsByTheRatePerLevel) {
    config.setupHero = std::make_shared<DBSetupHero>();
    config.setupHero->heroSkillLevelAddRate = 10;
    EXPECT_FLOAT_EQ(Manager::GetSkillDamagePercent(120, 1), 120);
    EXPECT_FLOAT_EQ(Manager::GetSkillDamagePercent(120, 3), 144);

    auto role = std::make_shared<DBRole>();
    for (float att : {100.0f, 150.0f, 200.0f}) {
        auto s = std::make_shared<DBSkill>();
        s->att = att;
        role->skillList.push_back(s);
    }
    DBSkill stranger;
    // Its att equals that of the hero's first skill, yet it must not be taken for it. Matched by
    // value it would get level 4 and 130 percent instead of the plain 100.
    stranger.att = 100;
    struct Row {
        const char* levels;
        const DBSkill* skill;
        float damage;
    };
    // The skill's place in the role's list picks the entry in the comma-separated levels: the
    // second skill with "1,3,5" has level 3, so 180 percent of 1000 is 1800. A missing entry
    // counts as level 1, so the third skill with just "2" stays at 200 percent and gives 2000.
    const Row rows[] = {
        {"1,3,5", role->skillList[1].get(), 1000 * 180.0f / 100},  // level 3: 150 + 2 * 15
        {"", role->skillList[1].get(), 1000 * 150.0f / 100},       // no levels: level 1
        {"2", role->skillList[2].get(), 1000 * 200.0f / 100},      // fewer entries than the place
        {"4,4,4", &stranger, 1000 * 100.0f / 100},                 // not the hero's skill
    };
    for (const Row& row : rows) {
        DBUserHero hero;
        hero.att = 1000;
        hero.roleData = role;
        hero.skillLevels = row.levels;
        EXPECT_FLOAT_EQ(Manager::GetSkillDamage(hero, *row.skill), row.damage) << row.levels;
    }
}

}  // namespace
}  // namespace scripts
