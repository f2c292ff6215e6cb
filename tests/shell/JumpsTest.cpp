// Page jumps by task type behind their gates, resource tooltips, the cloud curtain, the spotlight
// mask and the empty page.

#include <gtest/gtest.h>

#include "ShellPages.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Graphics.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/TouchWidgets.h"
#include "framework/ui/UniButton.h"
#include "records/Records.h"
#include "shell/Manager.h"
#include "shell/popups/Cloud.h"
#include "shell/popups/PageEmpty.h"
#include "shell/popups/PageHint.h"
#include "shell/popups/RoundMask.h"

namespace scripts {
namespace {

using shell_test::ChildAt;

// A feature page the jumps open by name.
class PageTower final : public UniPage {
    VELKOR_PAGE(PageTower);
};
class PageGuildList final : public UniPage {
    VELKOR_PAGE(PageGuildList);
};
class PageEquip final : public UniPage {
    VELKOR_PAGE(PageEquip);
};

// Runs the page jumps against a real Manager whose two hooks only write down their argument, so a
// jump to the world scene shows up as an entry in loads and a call for the round page as a number
// in hard. No scene is changed. Members are built in the order they are declared, so the
// preferences and both vectors must stay above manager, which takes them in its initializer.
class JumpsTest : public shell_test::PageFixture {
protected:
    // The process id in the name keeps test processes that run side by side from sharing one file.
    // Tests within one process do share the name, which is why the destructor removes the file.
    engine::Preferences preferences{std::filesystem::temp_directory_path() /
                                    ("velkor-jumps-" + std::to_string(::getpid()) + ".json")};
    std::vector<std::string> loads;
    std::vector<int> hard;
    Manager manager{preferences,
                    {.loadingTarget = [this](const std::string& s) { loads.push_back(s); },
                     .roundSetHard = [this](int h) { hard.push_back(h); }}};

    // Pages are opened by name, so the three feature pages have to be registered before a jump
    // asks for them. The fresh user record lets a test set just the level it needs.
    JumpsTest() {
        // The feature pages have no templates here: an empty page stands in for each.
        services.loadTemplate = [this](std::string_view path, engine::Node parent) -> engine::Node {
            // The match is by prefix, so whatever follows the page name in the template path does
            // not matter. Other paths, such as those of toasts and clouds, still load their own
            // template.
            if (path.starts_with("pages/PageTower") || path.starts_with("pages/PageGuildList") ||
                path.starts_with("pages/PageEquip"))
                return Load("pages/PageEmpty/PageEmpty", parent);
            return Load(path, parent);
        };
        UniPage::Register<PageTower>();
        UniPage::Register<PageGuildList>();
        UniPage::Register<PageEquip>();
        config.me = std::make_shared<DBUser>();
    }
    ~JumpsTest() override { std::filesystem::remove(preferences.File()); }

    // Gives the texts of the toasts that are direct children of the canvas, in child order. A
    // toast without the bg/txt node would not fit this lookup.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (engine::Node n : canvas.Children())
            if (n.Name() == "toast") out.push_back(UniTransform::GetText(ChildAt(n, "bg/txt")));
        return out;
    }
    // Counts direct children of the canvas by exact name; the comparison adds 0 or 1 for a child.
    int Pages(std::string_view name) {
        int n = 0;
        for (engine::Node c : canvas.Children()) n += c.Name() == name;
        return n;
    }
    // Empties the canvas and the list of scene loads between table rows. The hard list, the level
    // and the debug flag are left alone, so a row has to set its own level and flag.
    void Reset() {
        for (engine::Node n : canvas.Children()) n.Destroy();
        loads.clear();
    }
};

// A gate opens at its level and not one below: type 3 toasts at 11 and opens PageTower at 12. With
// the debug flag on, types 26 and 31 toast and still go on, as at level 6 for 26, where the gate
// is 7. Type 14 is stopped even then.
TEST_F(JumpsTest, GatesToastTheirLevelAndTheEditorPassesOnlyTwo) {
    struct Row {
        int type, level;
        bool debug;
        const char* toast;  // "" for none
        const char* page;   // what opens, "" for nothing, "world" for the scene
    };
    const Row rows[] = {
        {4, 19, false, "竞技场功能将在主公等级达到20后开放。", ""},
        {14, 4, true, "活动功能将在主公等级达到5后开放。", ""},  // the "活动" row, also in the editor
        {26, 6, true, "联盟功能将在主公等级达到7后开放。", "PageGuildList"},
        {26, 6, false, "联盟功能将在主公等级达到7后开放。", ""},
        {3, 11, false, "镇龙塔将在主公等级达到12后开放。", ""},
        {3, 12, false, "", "PageTower"},
        {31, 10, false, "", "world"},
        {31, 9, true, "世界功能将在主公等级达到10后开放。", "world"},
    };
    for (const Row& row : rows) {
        Reset();
        config.me->level = row.level;
        config.debugMode = row.debug;
        Manager::GoPage(row.type);
        const std::vector<std::string> toasts = Toasts();
        // An empty text means the row expects silence, so the first character decides which check
        // applies.
        if (*row.toast) {
            EXPECT_EQ(toasts, std::vector<std::string>{row.toast}) << row.type;
        } else {
            EXPECT_TRUE(toasts.empty()) << row.type;
        }
        const std::string page = row.page;
        // The scene jump leaves its trace in loads, not on the canvas. Rows for other targets must
        // leave loads empty, which catches a jump that does both.
        EXPECT_EQ(loads, page == "world" ? std::vector<std::string>{"world"} : std::vector<std::string>{})
            << row.type;
        if (page != "world" && !page.empty()) {
            EXPECT_EQ(Pages(page), 1) << row.type;
        }
        // Adding both counts catches a wrong page too: one page in total where the row names one,
        // none for a blocked jump or for the world scene.
        EXPECT_EQ(Pages("PageGuildList") + Pages("PageTower"), page.starts_with("Page") ? 1 : 0) << row.type;
    }
}

// Level 1 is below the gates tested above, so a type that reached such a gate would toast. Silence
// and an empty canvas show that these four numbers are dropped before that.
TEST_F(JumpsTest, TypesOutsideTheTableDoNothingAndAnOpenPageStays) {
    config.me->level = 1;
    for (int type : {16, 40, 43, -1}) Manager::GoPage(type);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(canvas.ChildCount(), 0);

    // Type 7 opens PageEquip even at level 1. The second jump must find the page that is already
    // there instead of stacking another on it.
    Manager::GoPage(7);
    Manager::GoPage(7);
    EXPECT_EQ(Pages("PageEquip"), 1) << "the open page, no second one";

    // Types 33 and 42 hand the values 1 and 2 to the roundSetHard hook, in call order. PageRound
    // is not registered by this fixture, so the jump ends in a warning in the log and not in a
    // failure.
    Manager::GoPage(33);
    Manager::GoPage(42);
    EXPECT_EQ(hard, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains("PageRound", engine::LogLevel::Warn)) << "a page not held yet is logged";
}

TEST_F(JumpsTest, AResourceHintShowsItsTextAboveTheTap) {
    engine::Node icon = engine::Node::CreateUI("icon", canvas);
    icon.SetSize({60, 60});
    icon.Add<engine::Image>();
    Manager::AddHint(icon, TouchHint::世界体力);
    // The same icon is given a hint twice, the second time by plain number. One tap must still
    // lead to a page whose text starts with the title and a line break.
    Manager::AddHint(icon, static_cast<TouchHint>(12));
    Frame();
    Tap(icon);
    engine::Node page = UniPage::GetPage<PageHint>();
    ASSERT_TRUE(page);
    const std::string text = UniTransform::GetText(ChildAt(page, "_group_hint/txt"));
    EXPECT_TRUE(text.starts_with("体力\n")) << text;
    // A value below the range of the enum gives an empty text, so a caller can pass a number it
    // has not checked.
    EXPECT_TRUE(Manager::HintText(static_cast<TouchHint>(-1)).empty());
}

TEST_F(JumpsTest, OneCurtainAtATime) {
    std::vector<std::string> calls;
    Manager::LoadComponent("cloud");  // warms nothing: a stray copy is not the curtain
    // The curtain is counted by node name below, so a loaded copy called cloud must be gone first
    // or the count would be 2.
    for (engine::Node n : canvas.Children()) n.Destroy();

    // The first callback waits for the curtain to close, while a call that finds a curtain up runs
    // its own at once. That is why "second" comes before "first" in the list, although it was
    // asked for later.
    Cloud::Show([&] { calls.push_back("first"); });
    Cloud::Show([&] { calls.push_back("second"); });
    EXPECT_EQ(calls, std::vector<std::string>{"second"}) << "the second runs at once";
    EXPECT_EQ(Pages("cloud"), 1);
    Run(0.45);
    EXPECT_FLOAT_EQ(UniTransform::GetX(Cloud::Current().FindChild("yun1")), -250);
    Shot("cloud");
    // This brings the time to 0.55 s after the first Show, by which the waiting callback has run.
    Run(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "first"}));

    Cloud::Free();
    // Free only starts the opening, so the curtain still exists here. A Show in this phase runs
    // its callback and starts no new curtain, or one would still be standing after the 0.9 s
    // below.
    Cloud::Show([&] { calls.push_back("opening"); });
    EXPECT_EQ(calls.back(), "opening") << "while it opens it still counts as up";
    Run(0.9);
    EXPECT_FALSE(Cloud::Current());
    EXPECT_EQ(Pages("cloud"), 0);
    Cloud::Free();  // none: nothing
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(JumpsTest, ACurtainHeldForATalkIsOneBankUntilItOpens) {
    Cloud::Hold();  // none: nothing
    Cloud::Show({});
    Run(0.5);
    engine::Node bank = Cloud::Current().FindChild("bank");
    ASSERT_TRUE(bank);
    EXPECT_FALSE(bank.ActiveSelf()) << "a curtain that only passes shows its halves";
    Cloud::Hold();
    // The bank is switched on by Hold and needs time to fade in; 0.35 s later it must be fully
    // opaque.
    Run(0.35);
    EXPECT_TRUE(bank.ActiveSelf());
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(bank), 1);
    Cloud::Hold();  // again: it stays
    Cloud::Free();
    Run(0.35);
    // Either outcome is accepted, a destroyed bank or a hidden one. Alive is asked first, so the
    // state of a node that is gone is not read.
    EXPECT_FALSE(bank.Alive() && bank.ActiveSelf()) << "it fades as the halves part";
    Run(0.6);
    EXPECT_FALSE(Cloud::Current());
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(JumpsTest, TheSpotlightSettlesOnHalfTheDiagonalAndCloses) {
    engine::Node mask = engine::Node::CreateUI("mask", canvas);
    // Anchors at opposite corners with a size of zero stretch the mask over the whole canvas.
    mask.SetAnchors({0, 0}, {1, 1});
    mask.SetSize({0, 0});
    mask.Add<EventPermeate>();
    auto* round = mask.Add<RoundMask>();
    engine::Node target = engine::Node::CreateUI("btnGo@", canvas);
    target.SetSize({100, 100});
    target.SetPosition({200, 100, 0});
    Frame();
    round->SetTarget(target);
    // The test adds no HoleMask itself; it has to be on the node by the time a target is set.
    auto* hole = mask.Get<engine::HoleMask>();
    EXPECT_GT(hole->radius, 700) << "wide enough for the whole screen at first";
    EXPECT_EQ(mask.Get<EventPermeate>()->target, target);
    Run(1.0);
    // The target is 100 by 100, so its diagonal is about 141.42 and half of it 70.71: the smallest
    // circle that still holds the corners. The centre must land on the target's position, 200 and
    // 100.
    EXPECT_NEAR(hole->radius, 70.71f, 0.5f);
    EXPECT_NEAR(hole->centre.x, 200, 0.5f);
    EXPECT_NEAR(hole->centre.y, 100, 0.5f);
    Shot("roundMask");
    // An empty node ends the spotlight. The hole shrinks to nothing and the EventPermeate target
    // is cleared with it, so the two must be kept in step.
    round->SetTarget({});
    Frame();
    EXPECT_FLOAT_EQ(hole->radius, 0);
    EXPECT_FALSE(mask.Get<EventPermeate>()->target);
}

// The audit in the message runs only when the check fails, because the streamed part of the macro
// is not evaluated on success.
TEST_F(JumpsTest, TheEmptyPageAndTheShellPagesPassTheAudit) {
    for (const char* page : {"PageEmpty", "PageGetItems", "PageHint"})
        EXPECT_TRUE(AuditPage(page).empty())
            << page << ": " << fmt::format("{}", fmt::join(AuditPage(page), "; "));
}

}  // namespace
}  // namespace scripts
