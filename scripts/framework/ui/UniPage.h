#pragma once
// UniPage: every screen of the client. A page is a node template loaded by its class name
// ("pages/PageHero/PageHero"), hung under the root node "Canvas" as a child named after the class,
// and wired to its class by the names of its nodes. Scene controllers are pages too.
//
// Opening and closing, in this order (the page decides when it becomes visible):
//   1. The caller opens it with UniPage::Show<PageX>(true): the page is there, bound, on the bus and
//      transparent; or the open page is returned as it is.
//   2. The caller hands over its arguments (page->Init(...)).
//   3. The page fetches what it needs (Request, usually from Start, the frame after) and, when the
//      reply is drawn, calls Show() or Show(_dialog): only now does it fade in.
//   4. A click handler closes it with Free(0.3f): it fades out and is destroyed; its bundles go and
//      everything its subtree owned ends.
// A page whose first request fails while it is still transparent is freed at once.
//
// Binding, run once when the page's node is created, walks the nodes below it (children before
// their parent, inactive ones too) and reads their names:
//   - "_name" (or "_name@suffix"): the member `_name` (with the suffix: `_name` + suffix, so
//     "_tab@0" fills `_tab0`) holds the node; a later node of the same member wins, so of two at
//     different depths the outer one stays. A name the class lacks is logged as
//     "scripts.PageX中未定义" + node name.
//   - any name with "@": the node gets a UniButton whose click calls the page's handler "Click" +
//     the part before "@" without one leading "_", first letter upper-cased ("btnBack@" calls
//     ClickBtnBack, "_tab@2" calls ClickTab), read from the node's name at click time; the part
//     after "@" becomes the node's data (TouchEvent::Data, Index). A missing handler is logged as
//     "按钮Click" + name + "事件未定义" at each click.
//   - other names bind nothing. Nodes made later (list cells) are wired with UniTransform::AddClick.
// Below a node that carries a page of its own (a hero list inside a page), that page binds its
// nodes (later, and so it owns their clicks); the outer page still fills its own members there but
// neither logs nor audits the inner page's names. Binding never renames a node.
//
// A page is found again only as "Canvas/" + class name, active. Opacity, the alpha of the page's
// canvas group, is all that Show and Hide change: a transparent page still takes touches.

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "framework/ui/UniBehaviour.h"
#include "framework/ui/UniTransform.h"

namespace scripts {

// What binding found, for the page audit (PageAudit.h).
struct BindReport {
    std::set<std::string> boundMembers;        // members that a node filled
    std::vector<std::string> undeclaredNodes;  // "_" nodes whose member the class lacks
    // "@" nodes whose handler the class lacks, with that handler's name ("" when the name gives none)
    std::vector<std::pair<std::string, std::string>> missingHandlers;
    std::set<std::string> calledHandlers;  // handler names that "@" nodes call
};

class UniPage : public UniBehaviour {
public:
    // Loads the page template `name` under "Canvas" as its last child (binding it before this
    // returns), with opacity 0 when `hide`, names the node `name` and returns it. Always a new
    // instance. An empty node when the template cannot be loaded (the loader logs why).
    static engine::Node Show(std::string_view name, bool hide);
    // The open page of class T, as it is; else a new one as above. Null when it cannot be loaded.
    template <class T>
    static T* Show(bool hide);
    // The active node "Canvas/" + class name; empty when there is none.
    template <class T>
    static engine::Node GetPage() {
        return GetPage(T::StaticClass().name);
    }
    static engine::Node GetPage(std::string_view name);
    // Fades the open page of class T out over 0.3 s and deactivates it.
    template <class T>
    static void Hide() {
        if (engine::Node page = GetPage<T>()) UniTransform::Hide(page);
    }
    // Makes sure a page class is known by name (Show by name, the audit) even when nothing else
    // in the program refers to it.
    template <class T>
    static void Register() {
        RegisterBehaviourClass(&T::StaticClass);
    }

    // Fades the page in over 0.3 s, popping `scaleTransform` from half size when given, but only
    // when the page is fully transparent; otherwise nothing happens.
    void Show(engine::Node scaleTransform = {});
    // Opacity 0 at once. The page stays alive, on the bus and bound; its timers and tweens go on.
    void Hide();
    // Binds the subtree below `parent` (see the header's description).
    void Bind(engine::Node parent);

    const BindReport& Report() const { return report_; }
    // Opened transparent and not yet shown.
    bool Opening() const { return opening_; }

protected:
    void RequestFailed() override;

private:
    void Prepare() final;
    void Release() final;
    void BindTree(engine::Node parent, bool nested);
    void Dispatch(const TouchEvent& e);

    BindReport report_;
    bool opening_ = false;
};

template <class T>
T* UniPage::Show(bool hide) {
    Register<T>();
    if (engine::Node open = GetPage<T>())
        if (T* page = open.Get<T>()) return page;
    engine::Node node = Show(T::StaticClass().name, hide);
    return node.Get<T>();
}

}  // namespace scripts
