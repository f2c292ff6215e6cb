// The way back to the city: what a lost player does, pressing whatever closes, goes back,
// cancels, skips or confirms, or the back key, until the city is on screen with nothing above it.
// On the login form they type their own account again, as the script last typed it there.
#include <SDL_keycode.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include <boost/json/object.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "tools/drive/Driver.h"
#include "tools/drive/Inspect.h"

namespace drive {

using engine::Node;

namespace {

constexpr std::string_view kCity = "SceneCity";

// A node's name without its leading "_" and trailing "@", as paths match it.
std::string_view Bare(std::string_view name) {
    if (!name.empty() && name.front() == '_') name.remove_prefix(1);
    if (!name.empty() && name.back() == '@') name.remove_suffix(1);
    return name;
}

// How strongly a button leads away from where the player is: closing and going back first,
// then skipping, then confirming (a question that has only an OK), then entering the game
// again from the login scene, then a page that is itself the button; 0 for any other button.
// `login`: the login scene is on.
int WayBack(Node n, bool login) {
    std::string_view name = Bare(n.Name());
    // On the login scene going back leads away from the game, to the account form or the native
    // login: the way on is entering.
    if (login && name == "btnBack") return 0;
    // Entering asks for the agreement to be ticked: an unticked box comes first.
    if (login && name == "checkAgreement") return n.FindChild("checked").ActiveSelf() ? 0 : 3;
    auto starts = [&](std::string_view p) { return name.substr(0, p.size()) == p; };
    // "btnBack" is matched whole: a "btnBackHero" sends a hero away, it leads nowhere.
    // "Close" anywhere in a name closes: buttons, and the labels and backgrounds of a page that
    // closes when tapped anywhere.
    if (name.find("Close") != std::string_view::npos || name == "btnBack" || name == "back" ||
        name == "btnCancel" || name == "btnEventCancel")
        return 5;
    if (starts("btnSkip") || name == "skip" || name == "btnQuit") return 4;
    if (name == "btnOK" || name == "btnSure" || name == "btnConfirm") return 3;
    if (name == "btnEnter" || name == "btnLogin" || name == "btnCreate") return 2;
    // A page that takes a tap anywhere on itself (a tip) closes with it.
    if (n.Parent() && !n.Parent().Parent() && n.Name().starts_with("Page")) return 1;
    return 0;
}

// The city's own page node: a root-level canvas child of the city's page class.
Node CityPage(Node& canvas) {
    for (Node n : NodesInDrawingOrder())
        if (n.Name() == kCity && n.Parent() && !n.Parent().Parent()) {
            canvas = n.Parent();
            return n;
        }
    return {};
}

}  // namespace

bool Driver::RetypeLogin() {
    bool typed = false;
    for (auto [path, known] : {std::pair{"**/_groupLogin/**/_inputAccount", &account_},
                               std::pair{"**/_groupLogin/**/_inputPasswd", &passwd_}}) {
        if (known->empty()) continue;
        auto p = Path::Parse(path);
        Node n = p ? p->Resolve() : Node{};
        auto* field = n ? n.Get<engine::InputField>() : nullptr;
        glm::vec2 at;
        if (!field || !field->interactable || field->Text() == *known || Opacity(n) < 0.999f ||
            !Aim(n, n.Name(), at).ok)
            continue;
        std::string text = *known;
        typed = Type(*p, text).ok || typed;
    }
    return typed;
}

bool Driver::AtHome(std::string* above) {
    Node canvas;
    Node city = CityPage(canvas);
    if (!city || Opacity(city) < 0.999f) {
        if (above) *above = "the city is not on screen (scene " + engine_.SceneName() + ")";
        return false;
    }
    // Whatever is drawn after the city on its canvas and would take a press is a page above it.
    auto kids = canvas.Children();
    auto at = std::find(kids.begin(), kids.end(), city);
    for (auto it = at + 1; it < kids.end(); ++it) {
        Node page = *it;
        // A page counts even when transparent: what takes the press is in the way all the same.
        if (!page.ActiveSelf()) continue;
        auto part = VisiblePart(page);
        if (!part) continue;
        glm::vec2 centre{part->CentreX(),
                         static_cast<float>(engine::GetScreen().Pixels().y) - part->CentreY()};
        auto hits = engine_.Service<engine::EventSystem>().RaycastAll(centre);
        if (!hits.empty() && (hits.front().node == page || page.IsAncestorOf(hits.front().node))) {
            if (above) *above = page.Name() + " is above the city";
            return false;
        }
    }
    return true;
}

Answer Driver::Home() {
    std::string above;
    // A skip (the tutorial's) asks to be confirmed: after one, OK is the way on, not Cancel.
    bool skipped = false;
    for (int step = 0; step < kHomeSteps; ++step) {
        std::string scene = engine_.SceneName();
        std::transform(scene.begin(), scene.end(), scene.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const bool login = scene.find("login") != std::string::npos;
        // Scenes load and pages fade; a few seconds settle what the last press began.
        if (RunUntil(3, [&] { return AtHome(); })) return Answer::Value(boost::json::object{{"steps", step}});
        if (RetypeLogin()) continue;
        // The topmost control that leads back and that a press would reach.
        Node best;
        int bestRank = 0;
        glm::vec2 bestAt{};
        for (Node n : NodesInDrawingOrder()) {
            int rank = WayBack(n, login);
            if (skipped && rank == 3) rank = 6;
            if (rank == 0 || !Clickable(n) || Opacity(n) < 0.999f || EndsTheGame(n)) continue;
            glm::vec2 at;
            if (!Aim(n, n.Name(), at).ok) continue;
            // Later in drawing order is higher on screen: it wins ties.
            if (rank >= bestRank) {
                best = n;
                bestRank = rank;
                bestAt = at;
            }
        }
        skipped = best && bestRank == 4;
        if (best) {
            Press(bestAt);
            RunFor(kTapHold);
            Release(bestAt);
            RunFor(kAfterTap);
        } else {
            PushKey(SDLK_ESCAPE);
            RunFor(kAfterTap);
        }
    }
    AtHome(&above);
    return Answer::Error(fmt::format("no way back to the city in {} steps: {}", kHomeSteps, above));
}

}  // namespace drive
