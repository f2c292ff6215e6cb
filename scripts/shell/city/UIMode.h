#pragma once
// How the city lays out its controls: only the city mode shows them; the other modes hide them and
// the overlays that follow the city (the chat panel, the timed offer).

namespace scripts {

enum class UIMode : int {
    主城模式 = 0,  // the city
    世界模式 = 1,  // the world map
    战斗模式 = 2,  // a battlefield is open
    结束战斗模式 = 3,
};

}  // namespace scripts
