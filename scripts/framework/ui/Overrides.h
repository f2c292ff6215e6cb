#pragma once
// Replacements for the operations that pages dispatch by name: click handlers ("ClickBtnBack") and
// receivers of bus events and pushes ("EventUpdateMyInfo", "OnChat"). A hot patch installs them;
// the page framework asks here before it runs one of its own.
//
// A replacement is found by the class name and the operation's name. It runs in place of the
// operation, with the behaviour, the node that was tapped (empty for a receiver) and the original
// operation, which it may call. Without any replacement, a dispatch costs one test of an empty
// table. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Node.h"

namespace scripts {

class UniBehaviour;

class Overrides {
public:
    using Replacement =
        std::function<void(UniBehaviour& self, engine::Node sender, const std::function<void()>& original)>;

    // Replaces the operation `name` of the class `className`; a later replacement of the same
    // operation wins.
    static void Replace(std::string_view className, std::string_view name, Replacement replacement);
    // Takes every replacement away.
    static void Clear();
    static bool Empty();

    // Runs the operation `name` of `self`: its replacement when there is one, else `original`.
    static void Run(UniBehaviour& self, std::string_view name, engine::Node sender,
                    const std::function<void()>& original);

private:
    static std::unordered_map<std::string, Replacement>& Table();
};

}  // namespace scripts
