/*
 * Holds the one table from class name to class record. RegisterBehaviourClass fills it and also
 * hands the class's factory to the template engine; the page audit and lookups by name read it.
 * The table stores pointers only: the records are statics inside each class's StaticClass, so
 * nothing here frees them.
 */
#include "framework/ui/PageRegistry.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/platform/Log.h"
#include "engine/template/Template.h"
#include "framework/ui/PageView.h"
#include "framework/ui/TouchWidgets.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniScene.h"

namespace scripts {

namespace {
// Filled during static initialisation, so it is made on first use.
std::map<std::string, const BehaviourClass*, std::less<>>& Classes() {
    // The transparent comparator lets a string_view be looked up without building a string.
    static std::map<std::string, const BehaviourClass*, std::less<>> classes;
    return classes;
}
}  // namespace

// The result points into the members vector, so that list must not change while the pointer is in
// use.
const BehaviourClass::Member* BehaviourClass::FindMember(std::string_view member) const {
    for (const Member& m : members)
        if (m.name == member) return &m;
    return nullptr;
}

const BehaviourClass::Click* BehaviourClass::FindClick(std::string_view handler) const {
    for (const Click& c : clicks)
        if (c.name == handler) return &c;
    return nullptr;
}

bool RegisterBehaviourClass(const BehaviourClass& (*get)()) {
    const BehaviourClass& cls = get();
    auto [it, added] = Classes().emplace(cls.name, &cls);
    if (!added) {
        // Registering the same record twice is harmless and silent; only a different record under
        // a taken name is logged. Either way the first factory stays with the template engine.
        if (it->second != &cls) engine::Log::Error("两个类同名：{}", cls.name);
        return true;
    }
    engine::tmpl::RegisterComponent(cls.name, cls.make);
    return true;
}

const BehaviourClass* FindBehaviourClass(std::string_view name) {
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : it->second;
}

std::vector<const BehaviourClass*> BehaviourClasses() {
    std::vector<const BehaviourClass*> all;
    for (const auto& [name, cls] : Classes()) all.push_back(cls);
    return all;
}

namespace {
template <class T>
void Component(const char* type, const std::vector<std::string>& settings = {}) {
    engine::tmpl::RegisterComponent(
        type, [] { return std::make_unique<T>(); }, settings);
}
}  // namespace

void RegisterUiComponents() {
    Component<UniScene>("UniScene", {"page"});
    Component<UniButton>("UniButton");
    Component<UniDrag>("UniDrag");
    Component<EventPermeate>("EventPermeate");
    Component<ShowHideDialog>("ShowHideDialog", {"show", "free", "dialog", "scale"});
    Component<Confirm>("Confirm");
    Component<ScrollViewItem>("ScrollViewItem");
    Component<UniInput>("UniInput");
    // These names must match the keys that PageView::SetSetting compares, spelling included.
    Component<PageView>("PageView", {"sensitivity", "smooting"});
}

}  // namespace scripts
