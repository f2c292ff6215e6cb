#pragma once
// The tutorial's steps: the basic tutorial (0 to 32), the tower's (101 to 103) and the world map's
// (201 to 205), built into the client as one table. The step reached is the player's
// DBUser.guideIndex on the game server.

#include <span>
#include <string_view>

namespace scripts {

enum class GuideKind : int {
    基础引导 = 0,
    镇龙塔引导 = 1,
    世界引导 = 2,
};

// One step. A '$' in the text colours the character after it.
struct Guide {
    int 顺序 = 0;               // the step number
    std::string_view 文本;      // what the guide says; empty: the character is hidden
    std::string_view 目标按钮;  // the full path of the control to tap, from "Canvas"; empty: none
    bool 等待页面 = false;      // shown only after a page posts EventShowGuide
    bool 右侧显示 = false;      // the character stands on the right, mirrored
    int 回退引导 = 0;           // the step a reopened tutorial resumes from; 0: this one
    bool 隐藏小手 = false;      // no pointing hand
};

// Every step, in table order.
std::span<const Guide> GuideTable();
// The step with this number, or null.
const Guide* FindGuide(int index);
// The first step of a sequence, before resuming.
int FirstGuide(GuideKind kind, int guideIndex);
// The step that a tutorial opened at `index` starts from: the step's resume value when it has one.
int ResumedGuide(int index);

}  // namespace scripts
