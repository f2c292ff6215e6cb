#pragma once
// The framework's components that templates may carry, registered with the engine's template
// vocabulary by type name with their settings:
//
//   <image name="wave" image="pages/MapFight/res/wave1">
//     <component type="UniImageMovie" fps="12" loop="false" playedFree="true"
//                sprites="pages/MapFight/res/wave1, pages/MapFight/res/wave2"/>
//   </image>
//
// UniImageMovie and UniSpriteMovie take fps, loop, playedFree and sprites; UniImgNumber takes
// none. Registering again changes nothing. Main thread only.
namespace scripts {

void RegisterTemplateComponents();

}  // namespace scripts
