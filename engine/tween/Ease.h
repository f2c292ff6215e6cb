#pragma once
// Easing curves: map a time fraction in [0, 1] to a progress fraction, 0 at 0 and 1 at 1.
// OutBack overshoots 1 a little before settling; the elastic and bounce curves wobble.
namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
};

float Evaluate(Ease ease, float t);
// Looks an ease up by its name ("linear", "outQuad", "outBack"...); Linear when unknown.
Ease EaseByName(const char* name, bool* found = nullptr);

}  // namespace engine
