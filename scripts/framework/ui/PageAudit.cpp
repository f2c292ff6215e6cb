/*
 * Gathers what does not match between a page's class and its node tree, as lines of text; an empty
 * list means nothing was found. The overload that takes a name opens the page, reads the binding
 * report, runs the starts and then adds the node paths missed by now and the labels that are too
 * wide. AuditPages and SmallTextOfPages repeat such a pass over the registered classes marked as
 * pages. Page instances opened here are freed here too, so one page is measured at a time.
 */
#include "framework/ui/PageAudit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/World.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Label.h"
#include "framework/ui/NodeAt.h"
#include "framework/ui/PageRegistry.h"

namespace scripts {

std::vector<std::string> AuditPage(const UniPage& page) {
    const BehaviourClass& cls = page.GetClass();
    const BindReport& report = page.Report();
    std::vector<std::string> problems;
    // The prefix and the wording for missed paths must stay equal to the line that the overload by
    // name formats, since that one drops repeats by comparing whole strings.
    auto note = [&](std::string text) { problems.push_back(cls.name + ": " + std::move(text)); };
    for (const BehaviourClass::Member& m : cls.members)
        if (!report.boundMembers.contains(m.name)) note("成员" + m.name + "没有节点");
    for (const std::string& node : report.undeclaredNodes) note("节点" + node + "没有成员");
    for (const auto& [node, handler] : report.missingHandlers)
        note("节点" + node + "没有处理" + (handler.empty() ? std::string("Click") : handler));
    for (const BehaviourClass::Click& c : cls.clicks)
        if (!report.calledHandlers.contains(c.name)) note(c.name + "没有按钮");
    for (const std::string& path : MissedNodePaths(cls.name)) note("路径" + path + "没有节点");
    return problems;
}

std::vector<std::string> AuditTextFit(engine::Node root, std::string_view pageName) {
    std::vector<std::string> problems;
    // The widths compared below come from layout, so a pass runs first; without a current world
    // the sizes are taken as they stand.
    if (engine::World* world = engine::World::Current()) world->RunLayout();
    std::function<void(engine::Node, const std::string&)> walk = [&](engine::Node n,
                                                                     const std::string& path) {
        const engine::Label* label = n.Get<engine::Label>();
        const engine::Image* piece = n.Parent().Get<engine::Image>();
        // Different left and right anchors mean the label's width follows the piece it lies on, so
        // the piece limits the text. A label with equal anchors has a width of its own, and a
        // wrapping one can break its line, so both are passed over.
        if (label && !label->Wrap() && !label->Text().empty() && piece &&
            piece->GetType() == engine::Image::Type::Sliced &&
            piece->SpriteName().starts_with("imgs/common/") && n.AnchorMin().x != n.AnchorMax().x) {
            const float need = label->PreferredSize().x;
            const float room = n.RectSize().x;
            // One pixel of excess is tolerated: in a room of 80, a text 80.8 wide passes and one
            // 98 wide is listed.
            if (need > room + 1)
                problems.push_back(fmt::format("{}: 节点{}的文字“{}”宽{}，文字区只有{}", pageName, path,
                                               label->Text(), std::lround(need), std::lround(room)));
        }
        for (engine::Node child : n.Children()) walk(child, path + "/" + std::string(child.Name()));
    };
    walk(root, std::string(root.Name()));
    return problems;
}

std::vector<std::string> AuditSmallText(engine::Node root, std::string_view pageName, float least) {
    std::vector<std::string> small;
    std::function<void(engine::Node, const std::string&, float)> walk =
        [&](engine::Node n, const std::string& path, float scale) {
            // Scales multiply on the way down, starting at 1 with the root's own included; those
            // above the root are not. The absolute value keeps a mirrored node, with a negative
            // scale, at its true height.
            scale *= std::abs(n.Scale().y);
            const engine::Label* label = n.Get<engine::Label>();
            if (label && !label->Text().empty()) {
                const float height = static_cast<float>(label->FontSize()) * scale;
                // The small margin absorbs float error from the multiplied scales. Font size 20
                // under a scale of 0.9 gives 18, which is listed against the default least of
                // 20.48, printed as 20.5.
                if (height < least - 0.01f)
                    small.push_back(fmt::format("{}: 节点{}的文字“{}”字高{:g}，小于{:g}", pageName, path,
                                                label->Text(), std::round(height * 10) / 10,
                                                std::round(least * 10) / 10));
            }
            for (engine::Node child : n.Children())
                walk(child, path + "/" + std::string(child.Name()), scale);
        };
    walk(root, std::string(root.Name()), 1);
    return small;
}

std::vector<std::string> AuditPage(std::string_view name) {
    engine::Node node = UniPage::Show(name, true);
    const UniPage* page = node.Get<UniPage>();
    if (page == nullptr) return {std::string(name) + ": 页面无法打开"};
    const std::string cls = page->GetClass().name;
    std::vector<std::string> problems = AuditPage(*page);
    // The page starts as it would on the next frame, so that the paths its start reads are tried.
    if (engine::World* world = engine::World::Current()) world->RunStarts();
    // The list is read again after the starts and still holds the paths that the first audit
    // reported, so only lines not yet present are added.
    for (const std::string& path : MissedNodePaths(cls)) {
        std::string line = fmt::format("{}: 路径{}没有节点", cls, path);
        if (std::find(problems.begin(), problems.end(), line) == problems.end()) problems.push_back(line);
    }
    for (std::string& line : AuditTextFit(node, name)) problems.push_back(std::move(line));
    UniTransform::Free(node, 0, 0);
    return problems;
}

std::map<std::string, std::vector<std::string>> AuditPages() {
    std::map<std::string, std::vector<std::string>> all;
    for (const BehaviourClass* cls : BehaviourClasses()) {
        if (!cls->page) continue;
        std::vector<std::string> problems = AuditPage(cls->name);
        if (!problems.empty()) all.emplace(cls->name, std::move(problems));
    }
    return all;
}

std::map<std::string, std::vector<std::string>> SmallTextOfPages(const std::function<void()>& settle,
                                                                 float least) {
    std::map<std::string, std::vector<std::string>> all;
    for (const BehaviourClass* cls : BehaviourClasses()) {
        if (!cls->page) continue;
        engine::Node node = UniPage::Show(cls->name, true);
        // A page that does not open is passed over in silence here; AuditPages is the one that
        // reports it.
        if (!node.Get<UniPage>()) continue;
        if (engine::World* world = engine::World::Current()) world->RunStarts();
        // Measured before settling because the node may be gone afterwards; this first result then
        // stands. If the page is still alive, the second measurement replaces it.
        std::vector<std::string> small = AuditSmallText(node, cls->name, least);
        if (settle) settle();
        // A page that closes itself without its data is read as it opened.
        if (node.Alive()) {
            small = AuditSmallText(node, cls->name, least);
            UniTransform::Free(node, 0, 0);
        }
        if (!small.empty()) all.emplace(cls->name, std::move(small));
    }
    return all;
}

}  // namespace scripts
