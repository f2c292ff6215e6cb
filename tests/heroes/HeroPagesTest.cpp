// The hero pages on their real templates: every node and handler binds, and the summon page runs
// one reveal at a time however results and pop-up closes arrive.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <filesystem>

#include "../framework/NetTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Scene.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/Owner.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniPage.h"
#include "heroes/call/PageCall.h"
#include "heroes/gethero/PageGetHero.h"
#include "heroes/hero/PageHero.h"
#include "heroes/team/PageTeam.h"
#include "shell/Config.h"

namespace scripts {
namespace {

std::filesystem::path PackedAssets() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
}

class HeroPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.loadTemplate = [](std::string_view path, engine::Node parent) {
            return UniAsset::LoadPrefab(path, parent);
        };
        config.me = std::make_shared<DBUser>();
        config.me->level = 10;
    }
    // A call-info reply with both pools and no free draw due.
    static MsgGetCallInfo Info() {
        MsgGetCallInfo info;
        for (int kind : {0, 1}) {
            auto pool = std::make_shared<DBCall>();
            pool->kind = kind;
            pool->freeCount = 5;
            pool->price = 200;
            info.calls.push_back(pool);
        }
        info.userCall = std::make_shared<DBUserCall>();
        info.normalLessTime = 600;
        info.richLessTime = 600;
        return info;
    }
    static Refs<DropItem> Props(int count) {
        Refs<DropItem> drops;
        for (int i = 0; i < count; ++i) {
            auto prop = std::make_shared<DBProp>();
            prop->name = "技能石";
            prop->img = "item/item_hero_point";
            auto drop = std::make_shared<DropItem>();
            drop->kind = 0;
            drop->count = 1;
            drop->prop = prop;
            drops.push_back(drop);
        }
        return drops;
    }
    int Revealed(PageCall* page) {
        int n = 0;
        engine::Node cards = page->GetNode().Find("_groupResult/_groupCards");
        for (engine::Node card : cards.Children()) n += card.FindChild("info").ActiveSelf() ? 1 : 0;
        return n;
    }

    net_test::LogLines log;
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node canvas = engine::Canvas::Create();
    UniBus bus;
    Lifetime life;
    PageServices services;
    UniAssetState assets{UniAssetSettings{.dataFolder = PackedAssets()}};
    Config config;
};

TEST_F(HeroPagesTest, EveryTemplateBindsEverything) {
    for (UniPage* page : {static_cast<UniPage*>(UniPage::Show<PageHero>(true)),
                          static_cast<UniPage*>(UniPage::Show<PageTeam>(true)),
                          static_cast<UniPage*>(UniPage::Show<PageGetHero>(true)),
                          static_cast<UniPage*>(UniPage::Show<PageCall>(true))}) {
        ASSERT_NE(page, nullptr);
        const auto faults = AuditPage(*page);
        EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
    }
}

TEST_F(HeroPagesTest, NewResultsEndTheEarlierRevealAndACloseResumesOnlyAPausedOne) {
    PageCall* page = UniPage::Show<PageCall>(true);
    ASSERT_NE(page, nullptr);
    page->ShowInfo(Info());
    page->ShowResults(Props(3));
    engine.Run(0.3);  // the first reveal is waiting to turn its first card
    page->ShowResults(Props(3));
    // A pop-up closing while nothing waits for it starts no second reveal.
    UniBus::Post<BusEventType::EventHideHeroGet>();
    engine.Run(0.9);  // an earlier reveal would have shown a card's face by now
    EXPECT_EQ(Revealed(page), 0);
    engine.Run(0.2);  // 0.7 s wait and half a turn after the new results
    EXPECT_EQ(Revealed(page), 1);
    engine.Run(1.3);
    EXPECT_EQ(Revealed(page), 2);
    engine.Run(1.3);
    EXPECT_EQ(Revealed(page), 3);
    EXPECT_FALSE(page->Revealing());
}

}  // namespace
}  // namespace scripts
