// The back key on the canvas: it presses the front-most closing control that a finger could
// reach, through the real pointer path, and reports when there is none.

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/ui/Build.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Widgets.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/BackKey.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniTransform.h"

namespace scripts {
namespace {

class BackKeyTest : public ::testing::Test {
protected:
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
    // A clickable node of 80 × 60 at a canvas point that notes its clicks.
    engine::Node Control(engine::Node parent, std::string_view name, glm::vec2 at) {
        engine::Node n = engine::build::Image(parent, name, nullptr, {80, 60});
        n.SetPosition({at, 0});
        UniTransform::AddClick(n, [this](const TouchEvent& e) { clicked.push_back(e.sender.Name()); });
        return n;
    }
    // A page: a full-canvas layer that takes every touch, as pages and their veils do.
    engine::Node Layer(std::string_view name) {
        engine::Node n = engine::build::Image(canvas, name, nullptr, {1280, 720});
        return n;
    }
    // Presses the back key's target and lets the press and release arrive.
    bool Back() {
        const bool pressed = BackKey::Press();
        Frame(2);
        engine.Run(0.6);
        return pressed;
    }

    net_test::LogLines log;
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node canvas = engine::Canvas::Create();
    UniBus bus;
    PageServices services;
    std::vector<std::string> clicked;
};

TEST_F(BackKeyTest, ClosingControlsAreKnownByName) {
    struct Row {
        const char* name;
        bool closes;
    };
    for (const Row& row : {Row{"btnClose@", true}, Row{"btnCloseCode@", true}, Row{"_txtCloseResult", true},
                           Row{"btnBack@", true}, Row{"btnCancel", true}, Row{"btnEventCancel@", true},
                           Row{"_btnBackHero@", false}, Row{"btnOK", false}, Row{"btnSkip@", false},
                           Row{"btnBuy@Close", false}, Row{"bg", false}})
        EXPECT_EQ(BackKey::Closes(row.name), row.closes) << row.name;
}

TEST_F(BackKeyTest, ThePanelOnTopClosesFirstThenThePageBelow) {
    engine::Node page = Layer("PageHero");
    Control(page, "btnBack@", {-500, 300});
    Control(page, "btnOther@", {0, 0});
    engine::Node panel = Layer("panel");
    Control(panel, "btnClose@", {300, 200});
    Frame();

    EXPECT_EQ(BackKey::Target().Name(), "btnClose@") << "the page's own back lies under the panel";
    EXPECT_TRUE(Back());
    EXPECT_EQ(clicked, (std::vector<std::string>{"btnClose@"}));

    panel.SetActive(false);
    Frame();
    EXPECT_TRUE(Back());
    EXPECT_EQ(clicked, (std::vector<std::string>{"btnClose@", "btnBack@"}));
}

TEST_F(BackKeyTest, NothingIsPressedThatAFingerCouldNotReach) {
    engine::Node page = Layer("PageHero");
    Control(page, "btnBack@", {-500, 300});
    // A veil with nothing to close on it: the back below it stays out of reach.
    engine::Node veil = Layer("veil");
    Frame();
    EXPECT_FALSE(BackKey::Target());
    EXPECT_FALSE(Back());
    EXPECT_TRUE(clicked.empty());

    // A closing control that is faded out, or off the screen, is not there for the finger either.
    engine::Node faded = Control(veil, "btnClose@", {0, 0});
    faded.GetOrAdd<engine::CanvasGroup>()->SetAlpha(0);
    Control(veil, "btnCloseFar@", {2000, 0});
    Frame();
    EXPECT_FALSE(BackKey::Target());

    faded.Get<engine::CanvasGroup>()->SetAlpha(1);
    Frame();
    EXPECT_EQ(BackKey::Target(), faded);
}

TEST_F(BackKeyTest, AScenesOwnBackIsNotPressedItsPanelsAre) {
    engine::Node scene = Layer("SceneLogin");
    Control(scene, "btnBack@", {-500, 300});
    engine::Node notice = Control(scene, "btnCloseNotify@", {300, 200});
    Frame();
    EXPECT_EQ(BackKey::Target(), notice);
    notice.SetActive(false);
    Frame();
    EXPECT_FALSE(BackKey::Target()) << "going back from a scene logs out or leaves it";
}

}  // namespace
}  // namespace scripts
