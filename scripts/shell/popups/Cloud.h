#pragma once
// Cloud: the curtain of every fight. Show slides two cloud halves together over the screen and
// runs its callback 0.5 s later (the callback usually opens the fight page or changes the scene);
// Free slides them apart and removes the curtain 0.5 s later. At most one curtain exists: Show
// while one is up (also while it opens) runs the callback at once. A scene change destroys the
// curtain, and a destroyed one counts as none. Main thread only.

#include <functional>

#include "engine/core/Node.h"

namespace scripts {

class Cloud {
public:
    // The duration of a slide.
    static constexpr float time = 0.4f;

    static void Show(std::function<void()> cb);
    // For a talk held over the closed curtain before it opens: the halves' meeting seam gives way
    // to one whole bank of cloud, which Free fades out again as the halves part. Nothing without
    // a curtain.
    static void Hold();
    static void Free();
    // The curtain that is up; empty when there is none.
    static engine::Node Current();

private:
    static engine::Node _cloud;
};

}  // namespace scripts
