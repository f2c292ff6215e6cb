#pragma once
// `test`: the behaviour of the development scene's own check. On its first frame it builds a
// one-second fade-out of its descendant "obj/Image", removes that node's tweens at once, and frees
// its child "obj" with a 0.3 s fade. `State_Complete` is a skeleton completion handler that no
// code subscribes: after a pass of a non-looping animation it returns the world skeleton of the
// scene object "pt" to "loading", looping.

#include <string_view>

#include "engine/core/Component.h"

// The scene behaviour keeps its name, without a namespace, as templates name it.
class test : public engine::Copyable<test> {  // NOLINT(readability-identifier-naming)
public:
    // `animation` is the one whose pass ended; `looping` whether it loops.
    void State_Complete(std::string_view animation, bool looping);  // NOLINT

    const char* TypeName() const override { return "test"; }

protected:
    void Start() override;
};
