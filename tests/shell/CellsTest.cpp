// The shared cells and drop lists, the reward pop-up and the tooltip page, through their real
// templates.

#include <gtest/gtest.h>

#include "ShellPages.h"
#include "engine/platform/Preferences.h"
#include "records/Records.h"
#include "shell/Manager.h"
#include "shell/cells/Cells.h"
#include "shell/popups/PageGetItems.h"
#include "shell/popups/PageHint.h"

namespace scripts {
namespace {

using shell_test::ChildAt;

// Builds small records in memory, sends them through the Manager's cell makers or the two pop-up
// pages, and checks the nodes that come out: texts, image names, active flags and rectangles. The
// functions up front make the records, and the fixture adds a list node to fill and a Manager
// whose hero callback is recorded. Cells are appended to the list, so tests find them by the order
// in which they were made. Tests that measure or close something let frames pass first with Frame
// or Run, since positions and the freeing of pages depend on them.
Ref<DBProp> Prop(int kind, int quality, int piece = 0) {
    auto p = std::make_shared<DBProp>();
    p->name = "银币";
    p->img = "common/star";
    p->kind = kind;
    p->quality = quality;
    p->piece = piece;
    p->des = "游戏内流通货币";
    return p;
}

Ref<DBRole> Role(int quality) {
    auto r = std::make_shared<DBRole>();
    r->name = "赵云";
    // The hero cell turns this into the picture path imgs/face/face1, which a test below reads
    // back.
    r->fileName = "face1";
    r->quality = quality;
    r->des = "常山赵子龙，一身是胆。";
    return r;
}

// The default level is the one the hero cells are expected to show as "lv.12"; the pop-up test
// passes its own levels to tell two heroes apart.
Ref<DBUserHero> Hero(int star, int level = 12) {
    auto h = std::make_shared<DBUserHero>();
    h->roleData = Role(3);
    h->star = star;
    h->level = level;
    return h;
}

Ref<DBUserEquip> Equip(int strong, int star) {
    auto e = std::make_shared<DBUserEquip>();
    // A piece of equipment is two records: picture, name and text sit in this shared one, while
    // quality, strengthening and stars belong to the player's own piece. It has to exist before
    // the lines below write through it.
    e->equipData = std::make_shared<DBEquip>();
    e->equipData->img = "common/star";
    e->equipData->name = "青釭剑";
    e->equipData->des = "削铁如泥。";
    e->quality = 2;
    e->strong = strong;
    e->star = star;
    return e;
}

Ref<DropItem> Drop(const DropItem& d) {
    auto out = std::make_shared<DropItem>(d);
    // AfterReadOf works on the new copy, so the caller's record stays as it was, and the cells
    // receive a drop that has already been through that call.
    AfterReadOf(*out);
    return out;
}

// Member order matters here: the preferences use folder and the manager uses the preferences, so
// each must be declared after what it needs. The list hangs under the canvas, which the base class
// has ready by then.
class CellsTest : public shell_test::PageFixture {
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path();
    // The process id in the name keeps test processes that run at the same time from sharing one
    // file; the destructor removes it.
    engine::Preferences preferences{folder / ("velkor-cells-" + std::to_string(::getpid()) + ".json")};
    std::vector<int> heroPopUps;
    // The callback stands in for the hero pop-up and notes the hero's level, which is enough to
    // tell which hero was announced and how often.
    Manager manager{preferences,
                    {.getHero = [this](const Ref<DropItem>& d) { heroPopUps.push_back(d->hero->level); }}};
    engine::Node list = [this] {
        engine::Node n = engine::Node::CreateUI("list", canvas);
        n.SetSize({600, 120});
        return n;
    }();

    ~CellsTest() override { std::filesystem::remove(preferences.File()); }

    // An inactive count gives "hidden" rather than its text, so a leftover text in a node that is
    // switched off cannot pass for a shown count.
    static std::string Count(engine::Node cell) {
        engine::Node c = cell.FindChild("count");
        return c.ActiveSelf() ? UniTransform::GetText(c) : "hidden";
    }
    // Counts star1 to star5 and leaves out star0, which is on whatever the star level; each active
    // flag adds 1.
    static int StarsOn(engine::Node cell) {
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += ChildAt(cell, "stars/star" + std::to_string(i)).ActiveSelf();
        return n;
    }
};

TEST_F(CellsTest, ARewardEntryShowsItsLargerCount) {
    // The larger of the two counts is shown, with an "x" in front: 1 and 3 give "x3", 5 and 0 give
    // "x5", and two zeros hide the count.
    struct Row {
        int min, max;
        const char* shown;
    } rows[] = {{1, 3, "x3"}, {5, 0, "x5"}, {0, 0, "hidden"}};
    for (const Row& row : rows) {
        auto entry = std::make_shared<DBItem>();
        entry->propId = 1;
        entry->propData = Prop(2, 1);
        entry->minCount = row.min;
        entry->maxCount = row.max;
        Manager::CreateSysItems(list, Refs<DBItem>{entry}, false);
        // Cells from earlier rows stay in the list, so the one just made is the last child.
        engine::Node cell = list.Child(list.ChildCount() - 1);
        EXPECT_EQ(Count(cell), row.shown) << row.min << "-" << row.max;
        // This compares pointers: the cell must keep the very entry it was made from, not an equal
        // copy.
        EXPECT_EQ(*UniTransform::GetData<Ref<DBItem>>(cell), entry);
        EXPECT_FALSE(cell.FindChild("fristItem").ActiveSelf());
        EXPECT_FALSE(cell.FindChild("hint").ActiveSelf());
    }
    Manager::CreateSysItem(list, Prop(2, 1), 0);
    // The three rows above filled the places 0 to 2, so this cell is number 3.
    EXPECT_EQ(Count(list.Child(3)), "hidden") << "a prop with count 0";
}

TEST_F(CellsTest, ACountKeepsInsideTheFramesWell) {
    // The frame's band is 8 of its 96 units on each side; the count's box lies within the well.
    constexpr float kBand = 100.f * 8 / 96;
    // The same count can fit at one size and not at another: 1000 keeps the template's size but
    // must shrink when 30 is asked for, while 5 fits at 30 as well.
    struct Row {
        int count;
        int asked;  // 0: the template's size
        bool shrinks;
    } rows[] = {{5, 0, false}, {1000, 0, false}, {100000, 0, true}, {1000, 30, true}, {5, 30, false}};
    for (const Row& row : rows) {
        Manager::CreateSysItem(list, Prop(2, 1), row.count);
        engine::Node cell = list.Child(list.ChildCount() - 1);
        Item* item = Item::Of(cell);
        if (row.asked > 0) item->FitCount(row.asked);
        // Shrinking is judged against the size asked for, which is the template's own when the row
        // gives 0.
        const int asked = row.asked > 0 ? row.asked : item->CountSize();
        engine::Node box = cell.FindChild("count");
        auto* label = box.Get<engine::Label>();
        ASSERT_TRUE(label);
        ASSERT_EQ(label->Lines().size(), 1u);
        // The outline is drawn outside the letters on both sides, so twice its width counts
        // towards what must fit in the box.
        EXPECT_LE(label->Lines()[0].width + 2 * label->OutlineWidth(), box.RectSize().x) << row.count;
        EXPECT_EQ(label->FontSize() < asked, row.shrinks) << row.count << " at " << asked;
        const engine::Rect frame = cell.WorldBox(), inner = box.WorldBox();
        // The band comes to 100 * 8 / 96, about 8.33 units on a cell of 100; half a unit is
        // allowed for rounding.
        EXPECT_GE(inner.x - frame.x, kBand - 0.5f);
        EXPECT_LE(inner.x + inner.w, frame.x + frame.w - kBand + 0.5f);
    }
    // A cell shown again with a short count takes the template's size back.
    engine::Node cell = list.Child(2);
    // Child 2 is the cell whose 100000 had to shrink. Fitting must start again from the template's
    // size, or a reused cell would keep small digits for a short count.
    Item::Of(cell)->Show(Prop(2, 1), 7);
    EXPECT_EQ(cell.FindChild("count").Get<engine::Label>()->FontSize(), Item::Of(cell)->CountSize());
}

TEST_F(CellsTest, HeroPiecesAndHeroesAreMirroredOtherPropsAreNot) {
    auto piece = std::make_shared<DBItem>();
    piece->propId = 1;
    piece->propData = Prop(static_cast<int>(ItemKind::武将碎片), 3, 1);
    auto coin = std::make_shared<DBItem>();
    coin->propId = 2;
    coin->propData = Prop(2, 0);
    auto hero = std::make_shared<DBItem>();
    hero->roleId = 5;
    hero->roleData = Role(4);
    auto equip = std::make_shared<DBItem>();
    equip->equipId = 9;
    // Just the shared record is taken from the temporary piece. Its own quality of 2 is lost with
    // it, so the expected frame item_box3 comes from the entry's quality on the next line.
    equip->equipData = Equip(0, 0)->equipData;
    equip->quality = 3;
    Manager::CreateSysItems(list, Refs<DBItem>{piece, coin, hero, equip}, true);
    ASSERT_EQ(list.ChildCount(), 4);
    // A scale of -1 mirrors the picture. The piece and the hero get it, the coin and the equipment
    // do not, in the order in which the entries were listed.
    const float scales[] = {-1, 1, -1, 1};
    const char* frames[] = {"imgs/common/item_box3", "imgs/common/item_box0", "imgs/common/item_box4",
                            "imgs/common/item_box3"};
    for (int i = 0; i < 4; ++i) {
        engine::Node cell = list.Child(i);
        EXPECT_FLOAT_EQ(UniTransform::GetScaleX(cell.FindChild("img")), scales[i]) << i;
        EXPECT_EQ(UniTransform::GetImageName(cell), frames[i]) << i;
        EXPECT_TRUE(cell.FindChild("fristItem").ActiveSelf());
    }
    EXPECT_TRUE(list.Child(0).FindChild("piece").ActiveSelf());
    EXPECT_EQ(UniTransform::GetImageName(list.Child(2).FindChild("img")), "imgs/face/face1");
    EXPECT_FALSE(list.Child(2).FindChild("count").ActiveSelf());
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(CellsTest, StrengthAndStarsOfEquipmentAndHeroes) {
    // Since star0 is not counted, the lit stars are the star level less one, at most five: 1 gives
    // 0, 3 gives 2, 6 gives 5, and 9 still gives 5. A strengthening of 0 hides both the number and
    // its backing.
    struct Row {
        int strong, star, starsOn;
        bool strongShown;
    } rows[] = {{0, 1, 0, false}, {3, 3, 2, true}, {12, 6, 5, true}, {1, 9, 5, true}};
    for (const Row& row : rows) {
        engine::Node cell = Manager::CreateUserEquip(list, Equip(row.strong, row.star));
        EXPECT_EQ(cell.FindChild("strong").ActiveSelf(), row.strongShown);
        EXPECT_EQ(cell.FindChild("bgStrong").ActiveSelf(), row.strongShown);
        if (row.strongShown) {
            EXPECT_EQ(UniTransform::GetText(cell.FindChild("strong")), "+" + std::to_string(row.strong));
        }
        EXPECT_EQ(StarsOn(cell), row.starsOn) << "equipment star " << row.star;
        EXPECT_TRUE(ChildAt(cell, "stars/star0").ActiveSelf()) << "the star that is always on";

        // Each row adds an equipment cell and then a hero cell, so heroes stand at the odd places;
        // the lookups of children 1 and 3 below rely on this.
        engine::Node hero = Manager::CreateUserHero(list, Hero(row.star));
        EXPECT_EQ(StarsOn(hero), row.starsOn) << "hero star " << row.star;
        EXPECT_EQ(UniTransform::GetText(hero.FindChild("level")), "lv.12");
        EXPECT_FALSE(hero.FindChild("fight").ActiveSelf());
    }
    // The level and its pill sit inside the frame's metal band (8 of the cell's 100), clear of it.
    engine::Node hero = list.Child(1);
    Frame();
    glm::vec2 cell[4], pill[4], text[4];
    hero.WorldCorners(cell);
    ChildAt(hero, "levelBack").WorldCorners(pill);
    ChildAt(hero, "level").WorldCorners(text);
    EXPECT_TRUE(ChildAt(hero, "levelBack").ActiveSelf());
    // Corner 0 is the lower left and corner 1 the upper left, so the two checks measure the gaps
    // to the cell's left and top edges.
    for (const glm::vec2* r : {pill, text}) {
        EXPECT_GE(r[0].x - cell[0].x, 8) << "clear of the left band";
        EXPECT_GE(cell[1].y - r[1].y, 8) << "clear of the top band";
    }
    EXPECT_GE(text[0].x, pill[0].x);
    EXPECT_LE(text[2].x, pill[2].x);

    engine::Node bare = list.Child(3);  // a hero cell that showed a hero before
    ASSERT_TRUE(bare.FindChild("level").ActiveSelf());
    // Showing a bare role must switch off what the earlier hero had switched on. A freshly made
    // cell would not prove that, hence the reused one.
    ItemHero::Of(bare)->Show(Role(1));
    EXPECT_FALSE(bare.FindChild("stars").ActiveSelf());
    EXPECT_FALSE(bare.FindChild("level").ActiveSelf());
    EXPECT_FALSE(bare.FindChild("levelBack").ActiveSelf()) << "no empty pill on a bare hero";
}

TEST_F(CellsTest, DropsMakeACellByKindAndNoneForAnUnknownKind) {
    Manager::CreateDropItems(list, {});
    EXPECT_EQ(list.ChildCount(), 0);
    Manager::CreateDropItems(list,
                             Refs<DropItem>{Drop(MakeDrop(*Prop(2, 1), 500)), Drop(MakeDrop(*Equip(2, 2), 1)),
                                            Drop(MakeDrop(*Hero(2), 1))});
    auto odd = std::make_shared<DropItem>();
    // No cell type answers to kind 7, so the list must stay at the three cells of the known kinds.
    odd->kind = 7;
    Manager::CreateDropItem(list, odd);
    ASSERT_EQ(list.ChildCount(), 3);
    EXPECT_EQ(Count(list.Child(0)), "x500");
    EXPECT_NE(list.Child(1).Get<ItemEquip>(), nullptr);
    EXPECT_NE(list.Child(2).Get<ItemHero>(), nullptr);
    EXPECT_EQ(UniTransform::GetData(list.Child(0)), nullptr) << "drops keep no data";
}

TEST_F(CellsTest, APlayerCellShowsFaceLevelAndVip) {
    engine::Node face = Load("components/item/item", canvas);  // any node with the two texts
    engine::Node level = engine::Node::CreateUI("level", face);
    engine::Node::CreateUI("text", level).Add<engine::Label>();
    engine::Node vip = engine::Node::CreateUI("vip", face);
    // This text node gets no Label: the VIP level appears as child nodes, which the last check of
    // the test looks for.
    engine::Node::CreateUI("text", vip);
    auto user = std::make_shared<DBUser>();
    user->level = 33;
    user->vip = 5;
    user->face = 2;
    ItemUser::Of(face)->Show(user);
    EXPECT_EQ(UniTransform::GetText(ChildAt(face, "level/text")), "33");
    EXPECT_EQ(UniTransform::GetImageName(face), "imgs/face/face2");
    EXPECT_GT(ChildAt(face, "vip/text").ChildCount(), 0);
}

// ----- the reward pop-up ------------------------------------------------------------------------

TEST_F(CellsTest, TheRewardBoxGrowsWithTheNumberOfDrops) {
    // Five cells make a row. Up to 5 drops the box is 110 high, up to 10 it is 210, and with 11 it
    // is 260 while the window stays at 400, so the third row is reached by scrolling.
    struct Row {
        int drops;
        float height, window;
    } rows[] = {{0, 110, 300}, {2, 110, 300}, {5, 110, 300}, {6, 210, 400}, {10, 210, 400}, {11, 260, 400}};
    for (const Row& row : rows) {
        Refs<DropItem> drops;
        drops.SetEmpty();
        for (int i = 0; i < row.drops; ++i) drops.push_back(Drop(MakeDrop(*Prop(2, i % 5), 100 + i)));
        // Cleared for each row, so that the check below proves exactly one sound for this page.
        sounds.clear();
        PageGetItems* page = PageGetItems::Open();
        ASSERT_NE(page, nullptr);
        page->Init(drops);
        engine::Node node = page->GetNode();
        EXPECT_FLOAT_EQ(UniTransform::GetUIHeight(node.Find("dialog/scrollView")), row.height) << row.drops;
        EXPECT_FLOAT_EQ(UniTransform::GetUIHeight(node.Find("dialog")), row.window) << row.drops;
        engine::Node cells = ChildAt(node, "dialog/scrollView/content/_listItems");
        EXPECT_EQ(cells.ChildCount(), row.drops);
        // Up to ten drops the box shows every cell whole; beyond, the list scrolls.
        if (row.drops <= 10) {
            EXPECT_LE(UniTransform::GetUIHeight(cells), row.height) << row.drops;
        }
        EXPECT_EQ(sounds, std::vector<std::string>{"get_item"});
        // The first row stands centred in the box, a short one as well as a full one.
        if (row.drops > 0) {
            Run(0.4);
            const engine::Rect box = node.Find("dialog/scrollView").WorldBox();
            const engine::Rect first = cells.Child(0).WorldBox();
            // The first row ends at the fifth cell or at the last drop, whichever comes first:
            // index 1 for 2 drops, index 4 for 11. The midpoint between its outer edges must be
            // the middle of the box.
            const engine::Rect last = cells.Child(std::min(row.drops, 5) - 1).WorldBox();
            EXPECT_NEAR((first.x + last.x + last.w) / 2, box.x + box.w / 2, 1.0f) << row.drops;
        }
        Run(0.4);
        if (row.drops == 11) Shot("PageGetItems");
        // Without this the next row's Open would return the page that is still up instead of a new
        // one.
        UniTransform::Free(node, 0, 0);
    }
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(CellsTest, OnlyTheFirstHeroGetsItsPopUpAndARefillReplacesTheCells) {
    PageGetItems* page = PageGetItems::Open();
    page->Init(Refs<DropItem>{Drop(MakeDrop(*Hero(1, 7), 1)), Drop(MakeDrop(*Hero(1, 8), 1))});
    // Both drops hold heroes, yet a single call is expected, for the first one with level 7.
    EXPECT_EQ(heroPopUps, std::vector<int>{7});
    EXPECT_EQ(PageGetItems::Open(), page) << "open while it is up";
    page->Init(Refs<DropItem>{Drop(MakeDrop(*Prop(2, 1), 1))});
    // A frame passes before the count, so that the cells of the first filling are gone; if they
    // were kept, there would be 3 instead of 1.
    Frame();
    EXPECT_EQ(ChildAt(page->GetNode(), "dialog/scrollView/content/_listItems").ChildCount(), 1);
}

TEST_F(CellsTest, TheBackgroundClosesOnlyAfter100Milliseconds) {
    std::int64_t now = 1'000'000;
    // The clock reads the local variable by reference, so the test moves time forward just by
    // adding to it, independently of the frames that run.
    helper.SetWallClock({[&] { return now; }, [](std::int64_t) { return std::int64_t{0}; }});
    PageGetItems* page = PageGetItems::Open();
    page->Init(Refs<DropItem>{Drop(MakeDrop(*Prop(2, 1), 1))});
    Frame();
    // The node handle is taken while the page exists, because the page pointer must not be used
    // once the page has been freed, whereas the handle can still be asked whether it is alive.
    engine::Node node = page->GetNode();
    now += 50;
    page->ClickBg({});
    EXPECT_FALSE(page->Closing());
    // This brings the time since opening to exactly 100 milliseconds, which already counts as long
    // enough; the click at 50 was ignored.
    now += 50;
    page->ClickBg({});
    EXPECT_TRUE(page->Closing());
    PageGetItems* fresh = PageGetItems::Open();
    EXPECT_NE(fresh, page) << "a page being freed does not count as open";
    Run(0.4);
    EXPECT_FALSE(node.Alive());
    EXPECT_TRUE(fresh->GetNode().Alive());
}

// ----- the tooltip page -------------------------------------------------------------------------

TEST_F(CellsTest, TooltipsStayInsideTheTopLeftAndRightEdges) {
    const float W = UniHelper::GetScreenWidth(), H = UniHelper::GetScreenHeight();
    PageHint* hint = PageHint::Open();
    hint->ShowHintText("银币\n游戏内流通货币\n来源:探险、征战及各种活动。", {W / 2 - 5, 0, 0});
    engine::Node box = ChildAt(hint->GetNode(), "_group_hint");
    const glm::vec2 size = box.RectSize();
    EXPECT_GT(size.y, 80) << "the box follows its three lines";
    // Centred on a tap 5 units from the right edge, the box would leave the screen, so it is
    // pushed back until its right side is 20 units from the edge. X is the box's centre, hence the
    // half width.
    EXPECT_FLOAT_EQ(UniTransform::GetX(box), W / 2 - 20 - size.x / 2);
    // Without a named cell, a square of 112 around the tap stands for it; the box's foot is 4
    // above that square.
    EXPECT_FLOAT_EQ(UniTransform::GetY(box), size.y + 56 + 4);
    // At the top edge there is no room above: the box hangs 4 under the square.
    hint->SetPos({-W / 2, H / 2 - 10, 0}, box);
    EXPECT_FLOAT_EQ(UniTransform::GetX(box), 20 - W / 2 + size.x / 2);
    EXPECT_FLOAT_EQ(UniTransform::GetY(box), H / 2 - 10 - 56 - 4);
    hint->SetPos({100, -300, 0}, box);
    Run(0.4);
    Shot("PageHint-text");
    // The tap may free the page within the frames it runs: look through the node's handle.
    const engine::Node page = hint->GetNode();
    Tap(glm::vec2{-500, -300});
    // Whether the node is alive has to be asked first; fetching the component from a freed node
    // would give nothing to call Closing on.
    EXPECT_TRUE(!page.Alive() || page.Get<PageHint>()->Closing());
}

TEST_F(CellsTest, ATooltipReachesFromItsTapTowardsTheMiddle) {
    PageHint* hint = PageHint::Open();
    hint->ShowHintText("银币", {0, 0, 0});
    engine::Node box = ChildAt(hint->GetNode(), "_group_hint");
    const float half = box.RectSize().x / 2;
    // Left of the middle the box's left edge lies 60 units left of the tap; right of it, mirrored.
    for (const float tap : {-300.f, 300.f}) {
        hint->SetPos({tap, -100, 0}, box);
        // Taps at -300 and 300 put the outer edges at -360 and 360, so the rest of the box lies
        // towards the middle.
        const float x = UniTransform::GetX(box);
        if (tap < 0) {
            EXPECT_FLOAT_EQ(x - half, tap - 60) << tap;
        } else {
            EXPECT_FLOAT_EQ(x + half, tap + 60) << tap;
        }
    }
}

// Canvas rectangle of a node (the canvas's origin is its centre).
engine::Rect CanvasBox(engine::Node node, engine::Node canvas) {
    glm::vec2 c[4];
    node.WorldCorners(c);
    const glm::vec2 o = canvas.WorldPosition();
    // Corners 0 and 2 are the lower left and the upper right. The rectangle therefore starts at
    // its foot and y grows upwards, as the tests for above and below expect.
    return {c[0].x - o.x, c[0].y - o.y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// At its own size, at the bag's and the drop lists' 96 and larger, the equipment cell's
// strengthening level never lies on the piece's picture and stays within the cell's width (so it
// does not reach into the next column), while the picture keeps most of the cell.
TEST_F(CellsTest, TheStrengthLevelNeverCoversThePieceAtAnyCellSize) {
    for (float side : {100.f, 96.f, 120.f}) {
        engine::Node cell = Manager::CreateUserEquip(list, Equip(12, 6));
        cell.SetSize({side, side});
        // The children follow the new cell size during the frame, so measuring before it could
        // give the rectangles of the old size.
        Frame();
        const engine::Rect box = CanvasBox(cell, canvas), img = CanvasBox(ChildAt(cell, "img"), canvas);
        // A hidden backing would make the overlap checks pass without saying anything, so the test
        // stops here if it is not shown.
        ASSERT_TRUE(ChildAt(cell, "bgStrong").ActiveSelf()) << side;
        for (const char* mark : {"bgStrong", "strong"}) {
            const engine::Rect r = CanvasBox(ChildAt(cell, mark), canvas);
            EXPECT_FALSE(r.Overlaps(img)) << mark << " on the piece in a cell of " << side;
            EXPECT_GE(r.x, box.x) << mark << " in a cell of " << side;
            EXPECT_LE(r.x + r.w, box.x + box.w) << mark << " in a cell of " << side;
        }
        EXPECT_GE(img.w, 0.7f * side) << side;
        EXPECT_GE(img.h, 0.7f * side) << side;
        cell.Destroy();
    }
}

// Wherever the tapped cell stands, its tooltip leaves it in sight and stays on the screen: above
// a low cell, below a cell at the top, beside a cell as tall as the screen.
TEST_F(CellsTest, ATooltipLeavesItsCellInSightAndStaysOnTheScreen) {
    const float W = UniHelper::GetScreenWidth(), H = UniHelper::GetScreenHeight();
    // The tall cell leaves 30 units free above and below it, and 20 of those are the margin to the
    // screen's edge, so the box can only go to its side.
    struct Row {
        const char* where;
        glm::vec2 at, size;
        const char* side;
    } rows[] = {
        {"low in the middle", {0, -250}, {100, 100}, "above"},
        {"in a bottom corner", {W / 2 - 60, -H / 2 + 60}, {100, 100}, "above"},
        {"at the top", {-300, H / 2 - 60}, {100, 100}, "below"},
        {"as tall as the screen", {-W / 2 + 200, 0}, {120, H - 60}, "beside"},
    };
    for (const Row& row : rows) {
        engine::Node cell = engine::Node::CreateUI("cell", canvas);
        cell.SetSize(row.size);
        cell.SetPosition({row.at.x, row.at.y, 0});
        Frame();
        PageHint* hint = PageHint::Open();
        // Beside names the cell to keep clear of and returns the page, so it comes before the call
        // that shows the text and places the box.
        hint->Beside(cell)->ShowHintText("银币\n游戏内流通货币\n来源:探险、征战及各种活动。",
                                         {row.at.x, row.at.y, 0});
        engine::Node box = ChildAt(hint->GetNode(), "_group_hint");
        Frame();
        const engine::Rect b = CanvasBox(box, canvas), c = CanvasBox(cell, canvas);
        EXPECT_FALSE(b.Overlaps(c)) << row.where;
        // The margin is 20 units on all four sides; 0.1 is allowed for rounding.
        EXPECT_GE(b.x, -W / 2 + 19.9f) << row.where;
        EXPECT_LE(b.x + b.w, W / 2 - 19.9f) << row.where;
        EXPECT_GE(b.y, -H / 2 + 19.9f) << row.where;
        EXPECT_LE(b.y + b.h, H / 2 - 19.9f) << row.where;
        // The box is known not to overlap the cell, so if it is neither wholly above nor wholly
        // below, it must stand to the left or right.
        const std::string side = b.y >= c.y + c.h ? "above" : b.y + b.h <= c.y ? "below" : "beside";
        EXPECT_EQ(side, row.side) << row.where;
        hint->Close();
        // The closed page needs these frames to go away, so the next row opens a new one; the cell
        // is destroyed after the page that was placed beside it.
        Run(0.4);
        cell.Destroy();
    }
}

// With the piece's box beside a tall cell, on its right, the worn piece's box goes further right
// rather than back over the cell.
TEST_F(CellsTest, AComparedPieceNeverCoversTheTappedCell) {
    const float W = UniHelper::GetScreenWidth(), H = UniHelper::GetScreenHeight();
    engine::Node cell = engine::Node::CreateUI("cell", canvas);
    cell.SetSize({120, H - 60});
    cell.SetPosition({-W / 2 + 200, 0, 0});
    Frame();
    PageHint* hint = PageHint::Open();
    hint->Beside(cell)->ShowEquip(Equip(3, 2), {-W / 2 + 200, 0, 0}, false, Equip(1, 1), {});
    Frame();
    engine::Node box = ChildAt(hint->GetNode(), "_groupEquip");
    engine::Node copy = ChildAt(hint->GetNode(), "groupEquipCompare");
    ASSERT_TRUE(copy);
    // The worn piece goes 340 to the right here, where the plain case tested at the end of the
    // file puts it 340 to the left.
    EXPECT_FLOAT_EQ(UniTransform::GetX(copy), UniTransform::GetX(box) + 340);
    EXPECT_FALSE(CanvasBox(box, canvas).Overlaps(CanvasBox(cell, canvas)));
    EXPECT_FALSE(CanvasBox(copy, canvas).Overlaps(CanvasBox(cell, canvas)));
}

TEST_F(CellsTest, ACellTapOpensItsTooltip) {
    auto entry = std::make_shared<DBItem>();
    entry->propId = 1;
    entry->propData = Prop(2, 2);
    entry->minCount = 500;
    Manager::CreateSysItems(list, Refs<DBItem>{entry}, false);
    Manager::CreateDropItems(list,
                             Refs<DropItem>{Drop(MakeDrop(*Hero(4), 1)), Drop(MakeDrop(*Equip(5, 4), 1))});
    engine.GetWorld().RunLayout();
    // The cells are set 200 units apart by hand after the layout pass, low on the screen, so that
    // each can be tapped alone and has room for a tooltip above it.
    list.Child(0).SetPosition({-200, -200, 0});
    list.Child(1).SetPosition({0, -200, 0});
    list.Child(2).SetPosition({200, -200, 0});
    Frame();
    struct Row {
        int cell;
        const char* box;
        const char* name;
    } rows[] = {{0, "_group_item", "银币"}, {1, "_groupHero", "赵云"}, {2, "_groupEquip", "青釭剑"}};
    for (const Row& row : rows) {
        Tap(list.Child(row.cell));
        engine::Node page = UniPage::GetPage<PageHint>();
        ASSERT_TRUE(page) << row.box;
        engine::Node box = ChildAt(page, row.box);
        EXPECT_TRUE(box.ActiveSelf()) << row.box;
        EXPECT_EQ(UniTransform::GetText(ChildAt(box, "info/txt_name")), row.name);
        EXPECT_FALSE(CanvasBox(box, canvas).Overlaps(CanvasBox(list.Child(row.cell), canvas)))
            << row.box << " covers its cell";
        if (row.cell == 0) {
            EXPECT_EQ(UniTransform::GetText(ChildAt(box, "info/txt_kind")), "银币");
        }
        Shot(std::string("PageHint") + row.box);
        // A tap far from the cells closes the tooltip, and the time after it lets the page go, so
        // that the next row cannot find the old one.
        Tap(glm::vec2{-600, 300});
        Run(0.4);
        EXPECT_FALSE(page.Alive());
    }
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(CellsTest, AComparedPieceStands340UnitsLeftMarkedAsWorn) {
    PageHint* hint = PageHint::Open();
    hint->ShowEquip(Equip(3, 2), {200, -100, 0}, false, Equip(1, 1), {});
    engine::Node box = ChildAt(hint->GetNode(), "_groupEquip");
    engine::Node copy = ChildAt(hint->GetNode(), "groupEquipCompare");
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(UniTransform::GetX(copy), UniTransform::GetX(box) - 340);
    EXPECT_FLOAT_EQ(UniTransform::GetY(copy), UniTransform::GetY(box));
    EXPECT_TRUE(ChildAt(copy, "info/txt_curr").ActiveSelf());
    EXPECT_FALSE(ChildAt(box, "info/txt_curr").ActiveSelf());
    // The worn piece has strengthening 1 and the tapped one 3, so "+1" on the copy shows that the
    // two were not swapped.
    EXPECT_EQ(UniTransform::GetText(ChildAt(copy, "info/item/strong")), "+1");
    Run(0.4);
    Shot("PageHint-compare");
}

}  // namespace
}  // namespace scripts
