/*
 * Opens page templates under the canvas, wires their nodes to the page class by name and routes
 * clicks to its handlers. Prepare runs BindTree, which fills members, gives "@" nodes a click
 * closure and records its findings in `report_`. A later click enters Dispatch, which derives the
 * handler with the same HandlerName that binding used. `opening_` ties the static Show, the member
 * Show and RequestFailed together: it marks a page opened transparent that has not been shown yet.
 */
#include "framework/ui/UniPage.h"

#include <cctype>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "framework/ui/Overrides.h"
#include "framework/ui/PageRegistry.h"
#include "framework/ui/UniButton.h"

namespace scripts {

namespace {

// Looks only at the scene's top-level nodes and skips inactive ones of that name; the handle is
// empty when there is no world or no match.
engine::Node Canvas() {
    engine::World* world = engine::World::Current();
    if (!world) return {};
    for (engine::NodeData* top : world->SceneRoot().children) {
        engine::Node node = world->Handle(top);
        if (node.Name() == "Canvas" && node.ActiveSelf()) return node;
    }
    return {};
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "btnBack@" gives "ClickBtnBack", "_tab@2" "ClickTab", "__x" "Click_x"; "" when the part before
// "@" is empty or a lone "_".
std::string HandlerName(std::string_view nodeName) {
    std::string_view first = nodeName.substr(0, nodeName.find('@'));
    if (first.starts_with('_')) first.remove_prefix(1);
    if (first.empty()) return "";
    std::string name(first);
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return "Click" + name;
}

}  // namespace

engine::Node UniPage::Show(std::string_view name, bool hide) {
    const std::string page(name);
    PageServices* services = PageServices::Current();
    if (!services || !services->loadTemplate) {
        engine::Log::Error("页面{}无法加载：没有模板来源", page);
        return {};
    }
    engine::Node node = PageServices::LoadTemplate("pages/" + page + "/" + page, Canvas());
    if (!node) return {};
    UniPage* behaviour = node.Get<UniPage>();
    if (!behaviour) {
        // A template may come without a page component; the class registered under the page's name
        // then supplies one. The cast relies on the `cls->page` test.
        const BehaviourClass* cls = FindBehaviourClass(page);
        if (cls && cls->page && cls->make) {
            behaviour = static_cast<UniPage*>(node.AddComponent(cls->make()));
        } else {
            engine::Log::Error("页面{}没有页面类", page);
        }
    }
    // A node that got no behaviour is made transparent too, but nothing marks it as opening.
    if (hide && node.Alive()) {
        UniTransform::SetOpacity(node, 0);
        if (behaviour) behaviour->opening_ = true;
    }
    // GetPage searches by this name and Release builds the bundle names from it.
    node.SetName(page);
    return node;
}

engine::Node UniPage::GetPage(std::string_view name) {
    return Canvas().Find(name);
}

void UniPage::Show(engine::Node scaleTransform) {
    // Cleared before the opacity test, so a page that is already visible also stops counting as
    // opening.
    opening_ = false;
    engine::Node node = GetNode();
    if (UniTransform::GetOpacity(node) != 0) return;
    UniTransform::Show(node);
    if (scaleTransform) UniTransform::ShowScale(scaleTransform, 0.3f);
}

void UniPage::Hide() {
    UniTransform::SetOpacity(GetNode(), 0);
}

void UniPage::RequestFailed() {
    engine::Node node = GetNode();
    // Both tests matter: a page that was shown and then hidden has opacity 0 as well, but its
    // `opening_` is false, so a later failed request does not close it.
    if (!opening_ || UniTransform::GetOpacity(node) != 0) return;
    engine::Log::Warn("页面{}的请求失败，页面未显示，关闭", GetClass().name);
    Free(0, 0);
}

void UniPage::Prepare() {
    report_ = {};
    BindTree(GetNode(), false);
}

void UniPage::Release() {
    // "PageHero" gives "pages.pagehero.ab" and "pages.pagehero.res.ab".
    const std::string name = Lower(GetNode().Name());
    PageServices::UnloadBundle("pages." + name + ".ab", true);
    PageServices::UnloadBundle("pages." + name + ".res.ab", true);
    PageServices::CollectMemory();
}

void UniPage::Bind(engine::Node parent) {
    BindTree(parent, false);
}

void UniPage::BindTree(engine::Node parent, bool nested) {
    const BehaviourClass& cls = GetClass();
    for (engine::Node child : parent.Children()) {
        if (!child.Alive()) continue;
        // `nested` becomes true only below a node with its own page; that node itself is still
        // judged as part of the outer page.
        if (child.ChildCount() > 0) BindTree(child, nested || child.Get<UniPage>() != nullptr);
        const std::string name = child.Name();
        const std::size_t at = name.find('@');
        std::string suffix;
        if (at != std::string::npos) {
            // Only the text between the first two "@" counts: "_tab@2@x" gives the suffix "2" and
            // the member "_tab2".
            const std::size_t next = name.find('@', at + 1);
            suffix = name.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        }
        if (name.starts_with('_')) {
            const std::string member = at == std::string::npos ? name : name.substr(0, at) + suffix;
            if (const BehaviourClass::Member* m = cls.FindMember(member)) {
                m->set(*this, child);
                report_.boundMembers.insert(member);
            } else if (!nested) {
                engine::Log::Error("scripts.{}中未定义{}", cls.name, name);
                report_.undeclaredNodes.push_back(name);
            }
        }
        if (at != std::string::npos) {
            auto* button = child.GetOrAdd<UniButton>();
            UniTransform::SetData(child, std::string_view(suffix));
            engine::Node page = GetNode();
            // Holds the page's node instead of `this` and looks the component up at each click, so
            // the button does not depend on the page object outliving it.
            button->onClick = [page](const TouchEvent& e) {
                if (auto* p = page.Get<UniPage>()) p->Dispatch(e);
            };
            if (!nested) {
                const std::string handler = HandlerName(name);
                // A name such as "@x" gives an empty handler, which enters both the called and the
                // missing handlers.
                report_.calledHandlers.insert(handler);
                if (handler.empty() || !cls.FindClick(handler))
                    report_.missingHandlers.emplace_back(name, handler);
            }
        }
    }
}

void UniPage::Dispatch(const TouchEvent& e) {
    const std::string handler = HandlerName(e.sender.Name());
    const BehaviourClass::Click* click = handler.empty() ? nullptr : GetClass().FindClick(handler);
    if (!click) {
        engine::Log::Error("按钮{}事件未定义", handler.empty() ? std::string("Click") : handler);
        return;
    }
    Overrides::Run(*this, handler, e.sender, [&] { click->call(*this, e); });
}

}  // namespace scripts
