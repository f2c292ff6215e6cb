// The hero page's roster with 100 and with 1,000 heroes: opening it (the reply drawn, cells made
// and laid out) may take at most twelve times as long with ten times the heroes, and a frame of
// scrolling it, drawn offscreen, at most twice as much.

#include <benchmark/benchmark.h>

#include <memory>

#include "Compare.h"
#include "Stage.h"
#include "engine/platform/Log.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/UniPage.h"
#include "heroes/hero/PageHero.h"

namespace {

// Builds one role with three skills from its id alone, so each run gets the same data. Role 7, for
// example, has an odd id and takes the file name zhaoyun, quality 2 and job 2, and its skills get
// the ids 70, 71 and 72. Since type stays below ten, skill ids never clash between roles.
scripts::Ref<scripts::DBRole> Role(int id) {
    auto role = std::make_shared<scripts::DBRole>();
    role->id = id;
    role->name = "赵云";
    role->fileName = id % 2 ? "zhaoyun" : "guanyu";
    role->quality = id % 5;
    role->job = id % 5;
    role->des = "常山赵子龙。";
    for (int type = 0; type < 3; ++type) {
        auto skill = std::make_shared<scripts::DBSkill>();
        skill->id = id * 10 + type;
        skill->type = type;
        skill->name = "龙胆";
        skill->icon = "slash";
        skill->att = 100;
        skill->des = "造成{0}%伤害。";
        role->skillList.push_back(skill);
    }
    return role;
}

// Heroes share thirty role objects by pointer, so a larger roster adds heroes but no further role
// data. The hero at i = 30 gets id 31 and takes the first role again.
scripts::MsgGetHeros Roster(int count) {
    scripts::MsgGetHeros reply;
    std::vector<scripts::Ref<scripts::DBRole>> roles;
    for (int r = 1; r <= 30; ++r) roles.push_back(Role(r));
    for (int i = 0; i < count; ++i) {
        auto h = std::make_shared<scripts::DBUserHero>();
        h->id = i + 1;
        h->roleData = roles[static_cast<std::size_t>(i % 30)];
        h->roleId = h->roleData->id;
        h->level = 1 + i % 40;
        h->star = 1 + i % 6;
        // The first five heroes take positions 1 to 5, and the others keep 0.
        h->pos = i < 5 ? i + 1 : 0;
        // Spreads the power over 1000 to 5999 out of id order: i = 1 gives 3919, i = 2 gives 1838.
        // As 7919 and 5000 share no factor, no value repeats within 5,000 heroes.
        h->fightPower = 1000 + (i * 7919) % 5000;
        h->state = 1;
        h->skillLevels = "1,1,1";
        reply.heros.push_back(h);
    }
    reply.yokes.SetEmpty();
    reply.userActions.SetEmpty();
    return reply;
}

struct HeroWorld : bench::Stage {
    HeroWorld() {
        engine::Log::SetLevel(engine::LogLevel::Off);
        config.me = std::make_shared<scripts::DBUser>();
        config.me->level = 40;
        config.me->money = 100000;
        config.setup = std::make_shared<scripts::DBSetup>();
        config.setup->userMaxLevel = 100;
        config.setupHero = std::make_shared<scripts::DBSetupHero>();
        config.setupHero->heroStarNeedHeroCount = "1,1,2,2,3";
    }
    // Hands the reply to the page directly, with no server involved. The single step belongs to
    // the opening and is timed with it. Returns null when the page could not be shown, so callers
    // check it.
    scripts::PageHero* Open(const scripts::MsgGetHeros& reply) {
        scripts::PageHero* page = scripts::UniPage::Show<scripts::PageHero>(true);
        if (page) page->ShowRoster(reply);
        engine.Step(1.0 / 60);
        return page;
    }
};

// Only Open is timed. Freeing the page and the frame after it run with the timer paused, so the
// teardown of one page is not charged to the opening of the next.
void OpenRoster(benchmark::State& state, int count) {
    HeroWorld world;
    scripts::MsgGetHeros reply = Roster(count);
    for (auto _ : state) {
        scripts::PageHero* page = world.Open(reply);
        state.PauseTiming();
        if (page) scripts::UniTransform::Free(page->GetNode(), 0, 0);
        world.engine.Step(1.0 / 60);
        state.ResumeTiming();
    }
}
void BM_OpenRoster100(benchmark::State& state) {
    OpenRoster(state, 100);
}
void BM_OpenRoster1000(benchmark::State& state) {
    OpenRoster(state, 1000);
}
BENCHMARK(BM_OpenRoster100)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenRoster1000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// One frame of the roster scrolled a little further, stepped and drawn.
void ScrollRoster(benchmark::State& state, int count) {
    // The painter is built on the world's engine, so it is declared after the world and destroyed
    // before it.
    HeroWorld world;
    bench::OffscreenPainter painter(world.engine);
    if (!painter) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    scripts::PageHero* page = world.Open(Roster(count));
    // Half a game second and a first draw pass before the loop, which keeps the cost of opening
    // out of the scrolling figure.
    world.engine.Run(0.5);
    painter.Draw();
    engine::Node scroll = page ? page->GetNode().Find("_groupHeros/scroll") : engine::Node{};
    auto* view = scroll.Get<engine::ScrollView>();
    float y = 1;
    for (auto _ : state) {
        // Moves down a hundredth per frame and jumps back to 1 near the bottom, so every frame
        // gets a new position. A full pass takes about a hundred frames.
        y = y <= 0.02f ? 1 : y - 0.01f;
        if (view) view->SetVerticalPosition(y);
        world.engine.Step(1.0 / 60);
        painter.Draw();
    }
}
void BM_ScrollRoster100(benchmark::State& state) {
    ScrollRoster(state, 100);
}
void BM_ScrollRoster1000(benchmark::State& state) {
    ScrollRoster(state, 1000);
}
BENCHMARK(BM_ScrollRoster100)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScrollRoster1000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The names must match the benchmark functions above. Growth in step with the roster would give a
// ratio of 10, so 12 leaves a fifth on top.
VELKOR_COMPARE(roster_open, "opening the hero roster: 1,000 heroes against 100", "BM_OpenRoster1000",
               "BM_OpenRoster100", 12);
VELKOR_COMPARE(roster_scroll, "a frame of scrolling the roster: 1,000 heroes against 100",
               "BM_ScrollRoster1000", "BM_ScrollRoster100", 2);

}  // namespace
