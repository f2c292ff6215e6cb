// The result page on its real template: the win with stars, experience and a level rise, the
// arena rank, the loss, the damage breakdown, and a close that happens once.

#include "BattlePages.h"
#include "battle/PageFightResult.h"
#include "battle/rules/ResultLayout.h"
#include "engine/platform/Preferences.h"
#include "framework/bus/Owner.h"
#include "framework/ui/PageAudit.h"
#include "shell/Manager.h"
#include "shell/notice/PageFlyNotify.h"

#include <optional>

namespace scripts::battle_test {
namespace {

// The id follows the kind, so drops of different kinds are different props, but all share one
// name. Tests can check that a name is shown, not whose it is.
Ref<DropItem> Prop(int kind, int count) {
    DBProp prop;
    prop.id = 100 + kind;
    prop.kind = kind;
    prop.name = "主公经验";
    return std::make_shared<DropItem>(MakeDrop(prop, count));
}

// Two friends deal 1200.5 and 800, together 2000.5, and one foe deals nothing. Hero 1 exists on
// both sides, so a report that went by id alone would merge the two and the row counts in the
// breakdown would come out wrong.
DamageReport Tally() {
    DamageReport r;
    auto hero = [](int id, const char* name) {
        auto h = std::make_shared<DBUserHero>();
        h->id = id;
        h->pos = 1;
        h->roleData = std::make_shared<DBRole>();
        h->roleData->name = name;
        h->roleData->fileName = "liubei";
        return h;
    };
    r.Add(battle::RoleGroup::友方, hero(1, "刘备"), 1200.5f);
    r.Add(battle::RoleGroup::友方, hero(2, "关羽"), 800);
    r.Add(battle::RoleGroup::敌方, hero(1, "山贼"), 0);
    return r;
}

class PageFightResultTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        UniBus::On<BusEventType::EventQuitFight>(life, [this] { ++quits; });
        manager.emplace(prefs);
        // Records the level-up as text instead of opening the pop-up. The hook captures this
        // fixture, and the manager is released in TearDown before the base fixture is taken down.
        Manager::GetHooks().levelUp = [this](int from, int to) {
            levelUps.push_back(fmt::format("{}→{}", from, to));
        };
    }
    void TearDown() override {
        manager.reset();
        PageFixture::TearDown();
    }
    // A won fight from level 3 (50 of 100) to level 4.
    PageFightResult* Won(const Refs<DropItem>& items, int star, bool rose) {
        // The old record is copied before config.me is changed. The page is handed this copy and
        // compares it with the current record, so sharing one object would hide any rise.
        auto old = std::make_shared<DBUser>(*config.me);
        old->level = 3, old->exp = 50, old->nextLevelExp = 100;
        config.me->level = rose ? 4 : 3;
        config.me->exp = 10;
        config.me->nextLevelExp = 120;
        PageFightResult* page = UniPage::Show<PageFightResult>(true);
        page->ShowWin(items, Tally(), star, old);
        return page;
    }
    engine::Node Win(PageFightResult* page, std::string_view path) {
        return page->GetNode().Find(std::string("_groupWin/") + std::string(path));
    }

    // Declared before the manager that is built on it, so it is constructed first and destroyed
    // last.
    engine::Preferences prefs{std::filesystem::temp_directory_path() / "velkor-result-test.prefs"};
    std::optional<Manager> manager;
    Lifetime life;
    int quits = 0;
    std::vector<std::string> levelUps;
};

TEST(LordExp, TheLastPropDropOfKindZeroCounts) {
    // Of 30 and 70 the later one counts; they are not added up to 100. The 500 and the 9 belong to
    // other kinds and are passed over.
    EXPECT_EQ(LordExpOf({Prop(2, 500), Prop(0, 30), Prop(0, 70), Prop(1, 9)}), 70);
    EXPECT_EQ(LordExpOf({Prop(2, 500)}), 0);
    EXPECT_EQ(LordExpOf({}), 0);
}

TEST(WinLayout, RowsFollowOneAnotherAndThePanelHugsWhatItShowsFromOneDropToMany) {
    struct Case {
        const char* name;
        bool stars;
        int drops;
        bool tail;
    } const cases[] = {
        {"the money trial's single drop", false, 1, false},
        {"a campaign round", true, 4, true},
        {"stars and no drops", true, 0, false},
        {"six named drops", false, 6, true},
        {"eight drops in one row", true, 8, true},
        {"many drops", false, 13, false},
    };
    constexpr float kBannerFoot = 96, kHighest = 262;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const battle::WinLayout l = battle::LayOutWin(c.stars, c.drops, c.tail);
        // Each shown row's extent, top down.
        std::vector<std::pair<float, float>> rows;
        // Each pair is a row's top and foot, the layout's middle line plus and minus half the
        // row's height. The tray is the exception, as the layout gives its top and height
        // directly. Rows that are not shown are left out, so the gap checks run between true
        // neighbours.
        if (c.stars) rows.emplace_back(l.starsY - 42, l.starsY + 42);
        rows.emplace_back(l.damageY - 24, l.damageY + 24);
        if (c.drops > 0) rows.emplace_back(l.trayTop, l.trayTop + l.trayHeight);
        if (c.tail) rows.emplace_back(l.tailY - 20, l.tailY + 20);
        rows.emplace_back(l.ruleY - 10, l.ruleY + 10);
        rows.emplace_back(l.closeY - 16, l.closeY + 16);
        EXPECT_GE(rows.front().first, kBannerFoot) << "under the banner";
        // The gaps have two bounds: at least 8 here so rows never touch, and at most 40 further
        // down so a hidden row leaves no hole.
        for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i].first, rows[i - 1].second + 8) << i;
        EXPECT_GE(l.height - rows.back().second, 20) << "a foot under the hint";
        EXPECT_LE(l.height - rows.back().second, 40) << "no empty band";
        for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i].first - rows[i - 1].second, 40) << i;

        EXPECT_EQ(l.columns, std::min(c.drops, battle::kDropsPerRow));
        // Names appear only while the drops fit the smaller limit for named cells, and not at all
        // without drops.
        EXPECT_EQ(l.names, c.drops > 0 && c.drops <= battle::kNamedPerRow);
        if (c.drops > 0) {
            // Division rounded up: with 8 columns, 13 drops give (13 + 7) / 8 = 2 rows. The check
            // for drops above matters, since no drops means no columns to divide by.
            const int rowsOfDrops = (c.drops + l.columns - 1) / l.columns;
            const float gap = l.names ? battle::kDropGapNamed : battle::kDropGap;
            // Every cell brings a gap except the last, hence one gap is taken off again; 40 is the
            // least padding for both edges together.
            EXPECT_GE(l.trayWidth, static_cast<float>(l.columns) * (battle::kDropCell + gap) - gap + 40);
            EXPECT_GE(l.trayHeight, static_cast<float>(rowsOfDrops) * battle::kDropCell +
                                        (l.names ? battle::kDropNameHeight : 0) + 40);
            EXPECT_GE(l.width, l.trayWidth + 60);
        }
        EXPECT_LE(l.width, 1280 - 80) << "on the canvas with room beside";
        // Two directions meet here. The layout measures downwards from the panel's top, while top
        // is a height above the canvas's middle, so the foot lies at top - height and the canvas
        // ends at -360.
        const float top = battle::ResultTop(l, kHighest);
        EXPECT_LE(top, kHighest);
        // Only a single row of drops is held to the canvas's foot; a result with more rows is not
        // checked for it.
        if (c.drops <= battle::kDropsPerRow) {
            EXPECT_GE(top - l.height, -360) << "the foot stays on the canvas";
        }
        if (c.drops > 0) {
            // The canvas's middle, `top` under the result's top, lies clear of the button and the cells.
            EXPECT_GE(top, l.damageY + 24) << "under the damage row";
            EXPECT_LT(top, l.trayTop + 46) << "over the cells, which begin 46 under the tray's top";
        }
    }
    EXPECT_LT(battle::LayOutWin(false, 1, false).width, battle::LayOutWin(false, 6, false).width)
        << "the panel narrows to a few drops";
    battle::WinLayout bare = battle::LayOutWin(false, 0, false);
    // A limit of 1000 is too high to matter, so only the centring shows: half the height lies
    // above the middle and half below.
    EXPECT_FLOAT_EQ(battle::ResultTop(bare, 1000), bare.height / 2) << "without drops, centred";
}

TEST_F(PageFightResultTest, TheTemplateBindsEverything) {
    ExpectAudited(*Open<PageFightResult>());
}

TEST_F(PageFightResultTest, ThreeStarsComeOneAfterAnotherAndTheLevelRiseIsShown) {
    PageFightResult* page = Won({Prop(2, 500), Prop(0, 80)}, 3, true);
    // The friends' 2000.5 is shown without its fraction, and the foe's share is not part of it.
    EXPECT_EQ(Text(page->GetNode(), "_groupWin/_txtDamage1"), "总伤害 2000");
    EXPECT_TRUE(Win(page, "_groupExp").ActiveSelf());
    // The old level stands first and changes to the new one only later; the last check reads it
    // again after 2.45 s in all.
    EXPECT_EQ(Text(page->GetNode(), "_groupWin/_groupExp/level"), "LV. 3");
    // Only the drop of kind 0 is experience; the 500 of the other kind appears among the items but
    // not here.
    EXPECT_EQ(Text(page->GetNode(), "_groupWin/_groupExp/exp"), "+80");
    EXPECT_EQ(Win(page, "_tray/_listItems").ChildCount(), 2);
    const engine::Node names = Win(page, "_tray/_listNames");
    ASSERT_EQ(names.ChildCount(), 2);
    EXPECT_EQ(UniTransform::GetText(names.Child(0)), "主公经验") << "each drop named under its cell";
    // The stars are caught in mid-sequence: at 0.35 s the first is out and the second is not, and
    // by 0.95 s the third has come.
    engine.Run(0.35);
    EXPECT_TRUE(Win(page, "_groupStar/star1").ActiveSelf());
    EXPECT_FALSE(Win(page, "_groupStar/star2").ActiveSelf());
    engine.Run(0.6);
    EXPECT_TRUE(Win(page, "_groupStar/star3").ActiveSelf());
    engine.Run(1.5);
    EXPECT_EQ(Text(page->GetNode(), "_groupWin/_groupExp/level"), "LV. 4");
    Shot("result_win.png");
}

TEST_F(PageFightResultTest, AQuickCloseAfterALevelRiseStillOpensTheLevelUpAndClosesOnce) {
    PageFightResult* page = Won({Prop(0, 80)}, 2, true);
    EXPECT_FALSE(page->GetNode().FindChild("_groupWin").FindChild("txtClose@").ActiveSelf())
        << "until it can close";
    // Calls the handler itself, at a moment when no time has passed and the close hint is still
    // hidden, so it is the page's own waiting time that has to turn the click away.
    page->GetClass().FindClick("ClickBg")->call(*page, TouchEvent{});
    EXPECT_TRUE(levelUps.empty()) << "not before 1 s";
    engine.Run(1.1);  // between 1 s and 2 s
    // Three different ways to close, one straight after the other. One guard has to cover them
    // all, or the level-up would be recorded more than once.
    Tap(page, "ClickBg");
    Tap(page, "ClickTxtClose");
    Tap(page, "ClickBtnGoHero");
    EXPECT_EQ(levelUps, std::vector<std::string>{"3→4"});
    EXPECT_EQ(quits, 0) << "the level-up pop-up posts it";
}

TEST_F(PageFightResultTest, AWinWithoutARiseQuitsOnceAndShowsNoExperienceWithoutIt) {
    // Without a drop of kind 0 the experience group stays hidden, and with no stars not even the
    // first one lights.
    PageFightResult* page = Won({Prop(2, 500)}, 0, false);
    EXPECT_FALSE(Win(page, "_groupExp").ActiveSelf());
    EXPECT_FALSE(Win(page, "_groupStar/star1").ActiveSelf());
    engine.Run(1.1);
    Tap(page, "ClickTxtClose");
    Tap(page, "ClickBg");
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(levelUps.empty());
}

TEST_F(PageFightResultTest, TheArenaRankReadsItsChange) {
    struct Row {
        int rank, changed;
        const char* text;
        bool arrow;
    };
    // A change of 0 is put into words and has no arrow; a rise of 33 is written with its sign and
    // has one.
    for (const Row& r : {Row{120, 0, "120(未变化)", false}, Row{87, 33, "87(+33)", true}}) {
        PageFightResult* page = Won({}, 0, false);
        page->ShowRank(r.rank, r.changed);
        EXPECT_EQ(Text(page->GetNode(), "_groupWin/_groupRank/rank"), r.text);
        EXPECT_EQ(
            page->GetNode().FindChild("_groupWin").FindChild("_groupRank").FindChild("arrow").ActiveSelf(),
            r.arrow);
        EXPECT_FALSE(Win(page, "_groupExp").ActiveSelf());
    }
}

TEST_F(PageFightResultTest, ALossClosesAtOnceAndTheBreakdownSplitsTheSides) {
    PageFightResult* page = UniPage::Show<PageFightResult>(true);
    page->ShowLose(Tally());
    // Well under the second that a win must wait, so this shows that a loss is not held back in
    // the same way.
    engine.Run(0.4);
    EXPECT_TRUE(page->CanClose());
    EXPECT_EQ(Text(page->GetNode(), "_groupLose/_txtDamage2"), "总伤害 2000");
    Shot("result_lose.png");
    Tap(page, "ClickBtnDamage");
    engine.Run(0.5);
    const engine::Node breakdown = page->GetNode().FindChild("_groupDamage@");
    EXPECT_EQ(breakdown.Find("left/content/_listDamageLeft").ChildCount(), 2);
    EXPECT_EQ(breakdown.Find("right/content/_listDamageRight").ChildCount(), 1);
    EXPECT_EQ(Text(breakdown, "_totalDiamage2"), "0");
    const engine::Node enemy = breakdown.Find("right/content/_listDamageRight").Child(0);
    // The foe's side has a total of 0, so its share would be 0 / 0. The bar has to read empty and
    // not an undefined value.
    EXPECT_FLOAT_EQ(UniTransform::GetProgress(enemy.FindChild("progress")), 0)
        << "nothing dealt, an empty bar";
    EXPECT_EQ(UniTransform::GetImageName(enemy.Find("progress/bar/img")),
              "pages/PageFightResult/res/bar_me_3");
    const engine::Node first = breakdown.Find("left/content/_listDamageLeft").Child(0);
    // A bar shows the hero's share of his own side's total: 1200.5 of 2000.5, about 0.6.
    EXPECT_NEAR(UniTransform::GetProgress(first.FindChild("progress")), 1200.5f / 2000.5f, 1e-4);
    EXPECT_EQ(AuditSmallText(first, "row", 21), std::vector<std::string>{})
        << "a row draws its hero's cell at full size, so its level and name stay readable";
    Shot("result_damage.png");
    // Two taps, but only one quit: the tap on the breakdown must not end the fight as well.
    Tap(page, "ClickGroupDamage");
    Tap(page, "ClickBg");
    EXPECT_EQ(quits, 1);
}

TEST_F(PageFightResultTest, TheShorterSideHasATrayUnderItsRowsDownToTheColumnFoot) {
    struct Case {
        int mine, theirs;
        bool leftTray, rightTray, rightArt;
    };
    // The counts run from even sides, where neither gets a tray, to a side with no rows at all,
    // where the tray takes the whole column. The roundel is drawn only if the strip is high
    // enough, as with 5 against 2 but not with 5 against 4.
    const Case cases[] = {
        {5, 2, false, true, true},   // two enemies leave most of their column
        {5, 4, false, true, false},  // a strip too low for the roundel
        {5, 5, false, false, false}, {2, 0, true, true, true},
        {7, 1, false, true, true},  // a long side scrolls, the short one still fills its column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} against {}", c.mine, c.theirs));
        DamageReport r;
        for (int i = 0; i < c.mine + c.theirs; ++i) {
            auto h = std::make_shared<DBUserHero>();
            // The ids run on across both sides, so no two fighters share a row. Equal damage keeps
            // the row counts the only thing that differs between the cases.
            h->id = i + 1;
            h->roleData = std::make_shared<DBRole>();
            h->roleData->name = "兵";
            h->roleData->fileName = "liubei";
            r.Add(i < c.mine ? battle::RoleGroup::友方 : battle::RoleGroup::敌方, h, 100);
        }
        PageFightResult* page = UniPage::Show<PageFightResult>(true);
        page->ShowLose(r);
        Tap(page, "ClickBtnDamage");
        engine.Run(0.5);
        const engine::Node breakdown = page->GetNode().FindChild("_groupDamage@");
        // Checks one column. A failed ASSERT leaves only this lambda, so the other side and the
        // cases after it are still checked.
        const auto side = [&](const char* rest, const char* scroll, const char* list, bool tray) {
            const engine::Node tr = breakdown.FindChild(rest);
            ASSERT_EQ(tr.ActiveSelf(), tray) << rest;
            if (!tray) return;
            const engine::Rect box = tr.WorldBox();
            const engine::Rect column = breakdown.FindChild(scroll).WorldBox();
            // y is the lower edge of a box, so equal values mean that tray and column end at the
            // same foot.
            EXPECT_NEAR(box.y, column.y, 1) << "down to the column's foot";
            EXPECT_NEAR(box.x, column.x, 1);
            EXPECT_NEAR(box.w, column.w, 1);
            const engine::Node rows = breakdown.Find(std::string(scroll) + "/content/" + list);
            for (engine::Node row : rows.Children())
                EXPECT_FALSE(row.WorldBox().Overlaps(box)) << "the tray lies under the rows, not over one";
            // With no rows above it the tray must reach the column's top too, which together with
            // the foot makes it as tall as the column.
            if (rows.ChildCount() == 0) {
                EXPECT_NEAR(box.y + box.h, column.y + column.h, 1) << "an empty side, whole";
            }
        };
        side("restLeft", "left", "_listDamageLeft", c.leftTray);
        side("restRight", "right", "_listDamageRight", c.rightTray);
        if (c.rightTray) {
            const engine::Node art = breakdown.Find("restRight/art");
            EXPECT_EQ(art.ActiveSelf(), c.rightArt);
            // The art is measured only when it should be drawn; otherwise it is enough that it is
            // switched off.
            if (c.rightArt) {
                const engine::Rect a = art.WorldBox(), tray = breakdown.FindChild("restRight").WorldBox();
                EXPECT_GE(a.y, tray.y);
                EXPECT_LE(a.y + a.h, tray.y + tray.h) << "the roundel stays inside its tray";
            }
        }
    }
}

// The notice ticker may come up over a result at any time; it must leave the banner that says
// how the fight went, won or lost, readable.
TEST_F(PageFightResultTest, TheNoticeTickerLeavesTheBannerClear) {
    // Turns the four corners into a lowest and a highest point, whatever order they come in.
    const auto box = [](engine::Node n) {
        glm::vec2 c[4];
        n.WorldCorners(c);
        glm::vec2 lo = c[0], hi = c[0];
        for (const glm::vec2& p : c) lo = glm::min(lo, p), hi = glm::max(hi, p);
        return std::pair{lo, hi};
    };
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        PageFightResult* page = won ? Won({}, 1, false) : UniPage::Show<PageFightResult>(true);
        if (!won) page->ShowLose(Tally());
        PageFlyNotify::Notify("欢迎各位主公来到墨战三国");
        engine.Run(0.5);
        ASSERT_NE(PageFlyNotify::instance, nullptr);
        const auto [slo, shi] = box(PageFlyNotify::instance->GetNode().FindChild("strip"));
        const auto [blo, bhi] = box(page->GetNode().Find(won ? "_groupWin/title" : "_groupLose/title"));
        // The strip's lower edge has to lie above the banner's upper edge, so the two do not even
        // touch.
        EXPECT_GT(slo.y, bhi.y) << "the strip crosses the banner";
        EXPECT_LT(shi.y, 360) << "the strip stands on the canvas";
        page->GetNode().Destroy();
        PageFlyNotify::instance->GetNode().Destroy();
        // The static pointer outlives the node it points to. It is cleared by hand so that the
        // check for null in the second pass really tells whether a new notice came up, and the
        // short run afterwards lets both removals take effect.
        PageFlyNotify::instance = nullptr;
        engine.Run(0.1);
    }
}

}  // namespace
}  // namespace scripts::battle_test
