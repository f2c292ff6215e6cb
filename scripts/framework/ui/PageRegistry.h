#pragma once
// The behaviour classes known by name: every page and UniBehaviour whose class holds VELKOR_PAGE or
// VELKOR_BEHAVIOUR (PageClass.h) and is part of the program. UniPage::Show finds page classes here
// by name, the page audit walks them, and templates make them as components by the same name.

#include <string_view>
#include <vector>

#include "framework/ui/PageClass.h"

namespace scripts {

// The class of that name; null when none is known.
const BehaviourClass* FindBehaviourClass(std::string_view name);
// Every known class, pages and others, sorted by name.
std::vector<const BehaviourClass*> BehaviourClasses();

// Makes the framework's own components known to templates by name, with their settings: UniScene,
// UniButton, UniDrag, EventPermeate, ShowHideDialog, Confirm, ScrollViewItem, UniInput, PageView.
// The program and the asset build call it once before reading templates.
void RegisterUiComponents();

}  // namespace scripts
